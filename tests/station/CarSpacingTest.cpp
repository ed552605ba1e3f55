// Cars keep their distance: on the full station, frame by frame, no car's box overlaps another car's or
// a pump island, however busy the road, and every customer still gets where it is going.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Visual.h"
#include "station/Car.h"
#include "station/LeftCar.h"
#include "support/Rectangles.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// A rectangle on the ground: centre, unit direction of its length, half length and half width.
struct Footprint {
  Vec2 centre, along;
  float halfLength, halfWidth;
  const SceneObject* object;
};

bool Overlap(const Footprint& a, const Footprint& b) {
  return test::RectanglesOverlap(a, b, 1e-4f);
}

// The box of an object's collider or visual on the ground, in the world.
Footprint FootprintOf(const SceneObject& o, Vec3 size) {
  const Transform& t = o.GetTransform();
  Vec3 scale = t.LossyScale();
  Vec3 f = t.Rotation().Rotate({0, 0, 1});
  Vec2 along{f.x, f.z};
  along = along * (1 / along.Length());
  Vec3 p = t.Position();
  return {{p.x, p.z}, along, std::fabs(size.z * scale.z) / 2, std::fabs(size.x * scale.x) / 2, &o};
}

// A car as a failure message names it: where it is and what it is doing.
std::string Describe(const SceneObject& o) {
  const Animator* anim = o.Get<Animator>();
  Vec3 p = o.GetTransform().Position();
  return o.Name() + " #" + std::to_string(o.Id()) + " (" + anim->CurrentStateName() + " at " +
         std::to_string(anim->CurrentStateTime()) + " s, at x " + std::to_string(p.x) + ", z " +
         std::to_string(p.z) + (anim->Held() ? ", waiting" : "") + ")";
}

class CarSpacingTest : public ::testing::Test {
 protected:
  CarSpacingTest() : t(RegisterGameTypes, std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets") {
    for (int n = 0; n < 4; ++n) t.store().SetInt("Pump_" + std::to_string(n) + "_Lvl", 1);
    for (int n = 0; n < 6; ++n) t.store().SetInt("Building_" + std::to_string(n) + "_Lvl", 1);
    t.Load("MainField");
    t.Frames(1);
    manager = t.scene().FindComponent<MainField>();
    for (SceneObject* pump : manager->Pumps) islands.push_back(FootprintOf(*pump, pump->Get<Visual>()->size));
  }

  // Every car on the road now, by its collider.
  std::vector<Footprint> Cars() {
    std::vector<Footprint> out;
    for (const BoxCollider* box : t.scene().FindComponents<BoxCollider>(false)) {
      const SceneObject& o = box->Object();
      if (o.Get<Car>() || o.Get<LeftCar>()) out.push_back(FootprintOf(o, box->Size()));
    }
    return out;
  }

  // Runs `seconds` and fails at the first frame in which two boxes overlap, or when a customer car has
  // been on the road for longer than any visit takes (cars stuck waiting for one another).
  void DriveWithoutTouching(double seconds) {
    const long frames = static_cast<long>(seconds * 60);
    std::map<std::uint64_t, long> since;
    for (long f = 0; f < frames; ++f) {
      t.Frames(1);
      std::map<std::uint64_t, long> now;
      for (const Car* car : t.scene().FindComponents<Car>(false)) {
        std::uint64_t id = car->Object().Id();
        long born = since.contains(id) ? since[id] : f;
        now[id] = born;
        ASSERT_LT(f - born, 60 * 60) << Describe(car->Object()) << " has been on the road for a minute";
      }
      since = std::move(now);
      std::vector<Footprint> cars = Cars();
      for (std::size_t i = 0; i < cars.size(); ++i) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) {
          if ((cars[i].centre - cars[j].centre).Length() > 2.2f) continue;
          ASSERT_FALSE(Overlap(cars[i], cars[j]))
              << Describe(*cars[i].object) << " and " << Describe(*cars[j].object) << " touch after "
              << static_cast<double>(f) / 60 << " s";
        }
        for (const Footprint& island : islands)
          ASSERT_FALSE(Overlap(cars[i], island))
              << Describe(*cars[i].object) << " is on the island of " << island.object->Name() << " after "
              << static_cast<double>(f) / 60 << " s";
      }
    }
  }

  TestEngine t;
  MainField* manager = nullptr;
  std::vector<Footprint> islands;
};

TEST_F(CarSpacingTest, NoCarTouchesAnotherOrAnIslandInAnHourOfTheFullStation) {
  std::string money = manager->wallet.TotalMoney;
  DriveWithoutTouching(3600);
  EXPECT_NE(manager->wallet.TotalMoney, money);
}

TEST_F(CarSpacingTest, NorInASpeedBoostOfTenWhereACarDrivesSeveralUnitsAFrame) {
  manager->StartRoutine(manager->IncreaseCarsSpeed(100000, 10));
  DriveWithoutTouching(600);
}

}  // namespace
}  // namespace fc::test
