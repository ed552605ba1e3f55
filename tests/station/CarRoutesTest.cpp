// The car controllers made from the station layout: every state the cars ask for, at the places of
// the scene, with the drive times the profit estimate assumes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTypes.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "station/CarRoutes.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

class CarRoutesTest : public ::testing::Test {
 protected:
  CarRoutesTest() : t(RegisterGameTypes, std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets") {
    t.Load("MainField");
    customer = t.engine().Controller(CarRoutes::kCustomerController);
  }
  const AnimState& State(const std::string& name) {
    const AnimState* s = customer->State(name);
    if (!s) throw std::runtime_error("no state " + name);
    return *s;
  }
  // Where a state leaves the car, in world space (cars are children of their spawner).
  Vec3 End(const AnimState& s, const char* spawner = "RightCarSpawner") {
    return t.scene().FindAny(spawner)->GetTransform().TransformPoint(s.position.back().value);
  }
  Vec3 World(const std::string& path) { return t.scene().FindPath(path)->GetTransform().Position(); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static bool HasEvent(const AnimState& s, const std::string& op) {
    for (const AnimEvent& e : s.events)
      if (e.op == op && e.time == s.length) return true;
    return false;
  }

  TestEngine t;
  std::shared_ptr<const AnimController> customer;
};

TEST_F(CarRoutesTest, APumpVisitDrivesFiveSecondsToTheSpaceAndAway) {
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 2; ++s) {
      std::string id = std::to_string(p) + "_" + std::to_string(s);
      const AnimState& in = State("MoveToPump" + id);
      const AnimState& out = State("LeaveFromPump" + id);
      EXPECT_FLOAT_EQ(in.length + out.length, 5.0f) << id;
      // The space is held from the entrance on: the entrance and the drive in take the same 5 s.
      EXPECT_FLOAT_EQ(State("Entrance").length + in.length, 5.0f);
      std::string space = "Pumps/Fuel_Pump_" + std::to_string(p + 1) + "/Space_" + std::to_string(s);
      EXPECT_LT(Distance(End(in), World(space)), 1e-3f) << id;
      EXPECT_TRUE(HasEvent(in, "SetMovingToPumpFinishedTrue")) << id;
      EXPECT_EQ(in.speedParam, "Speed");
      EXPECT_TRUE(in.faceTravel);
    }
  }
}

TEST_F(CarRoutesTest, ABuildingVisitTakesItsAnimationTimePlusTwoAndAHalfSeconds) {
  const char* names[] = {"Cafe", "Carwash", "Hotdog", "Autoservice", "Pizza", "Ramen"};
  const char* kinds[] = {"cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"};
  const float animation[] = {1, 3.75f, 5.8f, 10, 11, 13.75f};
  for (int b = 0; b < 6; ++b) {
    for (int s = 0; s < 6; ++s) {
      std::string id = std::string(names[b]) + "_" + std::to_string(s);
      const AnimState& in = State("MoveTo" + id);
      const AnimState& out = State("LeaveFrom" + id);
      EXPECT_FLOAT_EQ(in.length + out.length, animation[b] + 2.5f) << id;
      std::string building = std::string("Buildings/Building_") + kinds[b];
      EXPECT_LT(Distance(End(in), World(building + "/Space_" + std::to_string(s))), 1e-3f) << id;
      // Backing out, the car joins the lane on the building's side (the lanes run along z).
      float x = World(building).x, west = World("Road/Junction").x, east = World("Road/EastLaneTop").x;
      EXPECT_NEAR(End(out).x, std::abs(x - west) < std::abs(x - east) ? west : east, 1e-3f) << id;
      // It leaves by the right lane, westwards, and is removed at the end of the road.
      const AnimState& away = State("Depart" + id);
      EXPECT_TRUE(HasEvent(away, "DestroyCar")) << id;
      EXPECT_LT(Distance(End(away), World("Road/RightLaneEnd")), 1e-3f) << id;
    }
  }
}

TEST_F(CarRoutesTest, TheEntranceHoldsTheDriveInAndLeadsPastWhenNoPumpIsFree) {
  const AnimState& in = State("Entrance");
  EXPECT_EQ(customer->defaultState, "Entrance");
  EXPECT_TRUE(in.holdUntilEnd);
  EXPECT_EQ(in.hooks, (std::vector<std::string>{"SetEntranceFinished"}));
  EXPECT_LT(Distance(End(in), World("Road/Entrance")), 1e-3f);
  int byPass = 0, finalLeave = 0;
  for (const AnimTransition& tr : customer->transitions) {
    if (tr.from == "Entrance" && tr.to == "DriveBy") {
      ++byPass;
      ASSERT_EQ(tr.conditions.size(), 1u);
      EXPECT_EQ(tr.conditions[0].param, "PumpNum");
      EXPECT_EQ(tr.conditions[0].value, -2);
    }
    if (tr.to == "FinalLeave") ++finalLeave;
  }
  EXPECT_EQ(byPass, 1);
  EXPECT_EQ(finalLeave, 8);  // from each pump space
  EXPECT_TRUE(HasEvent(State("DriveBy"), "DestroyCar"));
  EXPECT_TRUE(HasEvent(State("FinalLeave"), "DestroyCar"));

  auto passing = t.engine().Controller(CarRoutes::kPassingController);
  ASSERT_EQ(passing->states.size(), 1u);
  const AnimState& pass = passing->states[0];
  EXPECT_TRUE(HasEvent(pass, "DestroyCar"));
  EXPECT_LT(Distance(End(pass, "LeftCarSpawner"), World("Road/LeftLaneEnd")), 1e-3f);
}

// Cars keep their distance by claiming the road of the drive they are in; the switch to the next drive
// must not move or turn them, or a car would land on another unasked.
TEST_F(CarRoutesTest, EachDriveStartsWhereAndHowTheOneBeforeItLeftTheCar) {
  std::vector<std::pair<std::string, std::string>> follows = {{"Entrance", "DriveBy"}};
  const char* names[] = {"Cafe", "Carwash", "Hotdog", "Autoservice", "Pizza", "Ramen"};
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 2; ++s) {
      std::string id = std::to_string(p) + "_" + std::to_string(s);
      follows.push_back({"Entrance", "MoveToPump" + id});
      follows.push_back({"MoveToPump" + id, "LeaveFromPump" + id});
      follows.push_back({"LeaveFromPump" + id, "FinalLeave"});
      for (const char* b : names)
        for (int k = 0; k < 6; ++k)
          follows.push_back({"LeaveFromPump" + id, std::string("MoveTo") + b + "_" + std::to_string(k)});
    }
  }
  for (const char* b : names) {
    for (int k = 0; k < 6; ++k) {
      std::string id = std::string(b) + "_" + std::to_string(k);
      follows.push_back({"MoveTo" + id, "LeaveFrom" + id});
      follows.push_back({"LeaveFrom" + id, "Depart" + id});
    }
  }
  for (const auto& [before, after] : follows) {
    const AnimState& a = State(before);
    const AnimState& b = State(after);
    EXPECT_LT(Distance(a.position.back().value, b.position.front().value), 1e-3f)
        << before << " to " << after;
    Vec3 ha = a.headings.back().Rotate({0, 0, 1}), hb = b.headings.front().Rotate({0, 0, 1});
    EXPECT_GT(ha.x * hb.x + ha.z * hb.z, 0.999f)
        << before << " leaves the car facing otherwise than " << after;
  }
}

// A car drives the lanes it shares with others at the cruising speed, so that none catches up with
// the one ahead, and spends the time its visit has to spare standing in the space.
TEST_F(CarRoutesTest, SharedLanesAreDrivenAtOneSpeedAndTheSpareTimeIsSpentInTheSpace) {
  auto speedAt = [](const AnimState& s, std::size_t k) {
    float dt = s.position[k + 1].time - s.position[k].time;
    return dt > 0 ? (s.position[k + 1].value - s.position[k].value).Length() / dt : 0.0f;
  };
  for (const char* name : {"MoveToPump3_1", "MoveToPump0_0", "MoveToCafe_0", "MoveToRamen_5"}) {
    const AnimState& s = State(name);
    // The first stretches, on the lanes, at the cruising speed; the car stands still at the end.
    EXPECT_NEAR(speedAt(s, 1), CarRoutes::kCruise, 1e-2f) << name;
    EXPECT_EQ(speedAt(s, s.position.size() - 2), 0.0f) << name;
  }
  for (const char* name : {"LeaveFromPump0_0", "LeaveFromCafe_0"}) {
    const AnimState& s = State(name);
    EXPECT_EQ(speedAt(s, 0), 0.0f) << name << " stands in its space before it leaves";
    EXPECT_NEAR(speedAt(s, s.position.size() - 2), CarRoutes::kCruise, 1e-2f) << name;
  }
}

}  // namespace
}  // namespace fc::test
