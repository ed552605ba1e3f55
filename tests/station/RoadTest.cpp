// Cars on the real station: the spawners' pauses, the customer's journey through its animation
// states, the forward ray on the service road, the speed factor and the removal of cars that left.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "station/Building.h"
#include "station/Car.h"
#include "station/CarRoutes.h"
#include "station/FuelPump.h"
#include "station/LeftCar.h"
#include "station/LeftCarSpawner.h"
#include "station/RightCarSpawner.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

class RoadTest : public ::testing::Test {
 protected:
  RoadTest() : t(RegisterGameTypes, std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets") {}

  void Start(std::initializer_list<int> pumps, std::initializer_list<int> buildings) {
    for (int n : pumps) t.store().SetInt("Pump_" + std::to_string(n) + "_Lvl", 1);
    for (int n : buildings) t.store().SetInt("Building_" + std::to_string(n) + "_Lvl", 1);
    t.Load("MainField");
    t.Frames(1);
    manager = t.scene().FindComponent<MainField>();
  }
  Car* FirstCar() {
    auto cars = t.scene().FindComponents<Car>(true);
    return cars.empty() ? nullptr : cars.front();
  }
  // The next customer car, in the frame it appears. (The car made as the scene loads comes before the
  // start-up has shown the built places, so it always drives by.)
  Car* NextCar() {
    std::set<std::uint64_t> seen;
    for (Car* c : t.scene().FindComponents<Car>(true)) seen.insert(c->Object().Id());
    for (int frame = 0; frame < 60; ++frame) {
      t.Frames(1);
      for (Car* c : t.scene().FindComponents<Car>(true))
        if (!seen.contains(c->Object().Id())) return c;
    }
    return nullptr;
  }
  SceneObject* Alive(std::uint64_t id) { return t.scene().ById(id); }
  // Frames between the cars a spawner makes, over `seconds`.
  std::map<long, int> Pauses(SceneObject& spawner, double seconds) {
    std::set<std::uint64_t> seen;
    for (const auto& c : spawner.Children()) seen.insert(c->Id());
    std::map<long, int> pauses;
    long last = -1;
    for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
      t.Frames(1);
      for (const auto& c : spawner.Children()) {
        if (!seen.insert(c->Id()).second) continue;
        if (last >= 0) ++pauses[frame - last];
        last = frame;
      }
    }
    return pauses;
  }

  TestEngine t;
  MainField* manager = nullptr;
};

TEST_F(RoadTest, SpawnPausesAreATenthOfThreeToSevenSecondsDividedByTheSpeedFactor) {
  Start({}, {});
  for (const char* lane : {"RightCarSpawner", "LeftCarSpawner"}) {
    SceneObject& spawner = *t.scene().FindAny(lane);
    auto plain = Pauses(spawner, 300);
    int total = 0;
    for (auto [frames, n] : plain) total += n;
    ASSERT_EQ(plain.size(), 5u) << lane;
    for (long frames : {18, 24, 30, 36, 42})
      EXPECT_NEAR(plain[frames], total / 5.0, total / 15.0) << lane << " " << frames;
  }
  manager->StartRoutine(manager->IncreaseCarsSpeed(1000, 2));
  // A pause already begun runs out unchanged; the ones after it are halved.
  t.Seconds(0.7);
  auto fast = Pauses(*t.scene().FindAny("RightCarSpawner"), 100);
  std::set<long> lengths;
  for (auto [frames, n] : fast) lengths.insert(frames);
  EXPECT_EQ(lengths, (std::set<long>{9, 12, 15, 18, 21}));
}

TEST_F(RoadTest, TheSpawnersAreMadeBeforeTheStartUpSoABoostItRestoresMultipliesTheirOne) {
  t.Load("MainField");
  auto* right = t.scene().FindComponent<RightCarSpawner>();
  auto* left = t.scene().FindComponent<LeftCarSpawner>();
  MainField* m = t.scene().FindComponent<MainField>();
  ASSERT_TRUE(right && left && m);
  EXPECT_TRUE(right->Created() && left->Created());
  EXPECT_FALSE(m->Started());
  EXPECT_EQ(m->rightCarSpawner, right);
  EXPECT_EQ(m->leftCarSpawner, left);
  EXPECT_EQ(right->speedMultiplier, 1);
  // The first customer is already on its way as the scene loads.
  EXPECT_EQ(t.scene().FindComponents<Car>(true).size(), 1u);
}

TEST_F(RoadTest, WithoutAPumpEveryCarDrivesByAndIsRemovedAtTheEndOfTheRoad) {
  Start({}, {});
  Car* car = FirstCar();
  ASSERT_NE(car, nullptr);
  Animator& anim = *car->animationController;
  EXPECT_EQ(anim.GetInteger("PumpNum"), -2);
  EXPECT_EQ(anim.GetInteger("PumpSpaceNum"), -2);
  std::uint64_t id = car->Object().Id();
  t.Seconds(CarRoutes::kEntrance + 0.1);
  EXPECT_EQ(anim.CurrentStateName(), "DriveBy");
  t.Seconds(10);
  EXPECT_EQ(Alive(id), nullptr);
  // Cars come and go; the scene does not grow.
  std::size_t objects = t.scene().ObjectCount();
  t.Seconds(120);
  EXPECT_LE(t.scene().ObjectCount(), objects + 10);
}

TEST_F(RoadTest, ACarRefuelsAtTheOnlyPumpAndLeavesWhenNoServiceIsBuilt) {
  Start({0}, {});
  Car* car = NextCar();
  ASSERT_NE(car, nullptr);
  std::uint64_t id = car->Object().Id();
  Animator& anim = *car->animationController;
  FuelPump& pump = *manager->Pumps[0]->Get<FuelPump>();
  EXPECT_EQ(car->pumpId, 0);
  EXPECT_EQ(std::count(pump.parkingSpaces.begin(), pump.parkingSpaces.end(), true), 1);
  EXPECT_EQ(anim.CurrentStateName(), "Entrance");  // the drive to the pump waits for the entrance
  t.Seconds(CarRoutes::kEntrance + 0.1);
  EXPECT_EQ(anim.CurrentStateName().rfind("MoveToPump0_", 0), 0u);
  EXPECT_FALSE(car->movingToPumpFinished);
  t.Seconds(CarRoutes::kToPump);
  EXPECT_TRUE(car->movingToPumpFinished);
  std::string before = manager->wallet.CurrentMoney;
  t.Seconds(0.8);  // fuelling takes the pump's 1 s from the arrival
  EXPECT_EQ(manager->wallet.CurrentMoney, before);
  t.Seconds(0.3);
  EXPECT_NE(manager->wallet.CurrentMoney, before);
  EXPECT_EQ(anim.CurrentStateName().rfind("LeaveFromPump0_", 0), 0u);
  t.Seconds(CarRoutes::kFromPump);
  EXPECT_EQ(anim.GetInteger("ServiceNum"), -2);
  t.Frames(1);
  EXPECT_EQ(anim.CurrentStateName(), "FinalLeave");
  t.Seconds(6);
  EXPECT_EQ(Alive(id), nullptr);
}

// Keeps a box three units ahead of a car on the service road, frame by frame, as a car ahead would be:
// ahead of where the service road begins until the car is on it, then along its heading.
struct Blocker {
  SceneObject* box;
  Vec3 start;
  void Follow(Car& car) {
    Transform& c = car.Object().GetTransform();
    bool onServiceRoad = car.animationController->CurrentStateName().rfind("MoveTo", 0) == 0 &&
                         car.animationController->CurrentStateName().rfind("MoveToPump", 0) != 0;
    box->GetTransform().SetPosition(onServiceRoad ? c.Position() + c.Forward() * 3.0f
                                                  : start + Vec3{3, 0, 0});
  }
};

TEST_F(RoadTest, ACarHeldBackOnTheServiceRoadStartsItsServiceAFullStateLengthAfterTheWayClears) {
  Start({0}, {0});
  Car* car = NextCar();
  ASSERT_NE(car, nullptr);
  SceneObject& box = t.scene().CreateRoot("Blocker");
  box.Add<BoxCollider>();
  t.scene().MakeLive(box);
  // The service road begins where the pump exit lane ends, heading east.
  Blocker blocker{&box, t.scene().FindPath("Road/PumpExitEnd")->GetTransform().Position()};
  // The car comes to the junction 8.5 s after it appears; the way clears at 12 s.
  const Ticks clearAt = t.engine().Now() + SecondsToTicks(12);
  while (t.engine().Now() < clearAt) {
    blocker.Follow(*car);
    t.Frames(1);
  }
  Building& cafe = *manager->Buildings[0]->Get<Building>();
  ASSERT_EQ(car->buildingName, "Cafe");
  auto space = static_cast<std::size_t>(car->parkingSpaceId);
  const double toCafe = CarRoutes::kBuildingAnimation[0] + CarRoutes::kFromBuilding;
  box.SetActive(false);
  // Unhindered, the car would have been served 8.5 + 2.25 + 5 s after it appeared.
  t.Seconds(toCafe + 5 - 0.2);
  EXPECT_TRUE(cafe.parkingSpaces[space]);
  t.Seconds(0.4);
  EXPECT_FALSE(cafe.parkingSpaces[space]);
}

TEST_F(RoadTest, EveryCarFollowsTheCarSpeedFactorInTheFrameAfterItChanges) {
  Start({0, 1}, {0});
  t.Seconds(5);
  manager->StartRoutine(manager->IncreaseCarsSpeed(10, 2));
  t.Frames(1);
  auto speeds = [&] {
    std::set<float> s;
    for (RoadCar* c : t.scene().FindComponents<Car>(false))
      s.insert(c->animationController->GetFloat("Speed"));
    for (RoadCar* c : t.scene().FindComponents<LeftCar>(false))
      s.insert(c->animationController->GetFloat("Speed"));
    return s;
  };
  EXPECT_EQ(speeds(), (std::set<float>{2}));
  t.Seconds(5);  // cars made during the boost as well
  EXPECT_EQ(speeds(), (std::set<float>{2}));
  t.Seconds(6);
  EXPECT_EQ(speeds(), (std::set<float>{1}));
}

TEST_F(RoadTest, TheEntranceHookReportsTheStateAndMarksTheEntranceFinished) {
  Start({0}, {});
  Car* car = NextCar();
  ASSERT_NE(car, nullptr);
  Animator& anim = *car->animationController;
  EXPECT_FALSE(anim.GetBool("CarEntranceAnimFinished"));
  EXPECT_TRUE(t.log().Contains("Anim state:" + std::to_string(AnimPathHash("Base Layer.Entrance"))));
  t.Seconds(CarRoutes::kEntrance + 0.1);
  EXPECT_TRUE(anim.GetBool("CarEntranceAnimFinished"));
  EXPECT_TRUE(t.log().Contains("Anim state:AnimatorStateInfo(name: Entrance, fullPathHash: "));
}

TEST_F(RoadTest, AFullStationAtSpeedTenKeepsItsSizeAsCarsComeAndGo) {
  Start({0, 1, 2, 3}, {0, 1, 2, 3, 4, 5});
  manager->StartRoutine(manager->IncreaseCarsSpeed(100000, 10));
  t.Seconds(120);
  std::size_t objects = t.scene().ObjectCount();
  std::size_t routines = t.engine().GetScheduler().LiveCount();
  std::string money = manager->wallet.CurrentMoney;
  t.Seconds(480);
  EXPECT_NE(manager->wallet.CurrentMoney, money);
  EXPECT_LT(t.scene().ObjectCount(), objects + 40);
  EXPECT_LT(t.engine().GetScheduler().LiveCount(), routines + 40);
}

}  // namespace
}  // namespace fc::test
