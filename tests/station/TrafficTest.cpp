// Choosing a pump or a service for a car, and the car speed boost of the game manager.
#include <gtest/gtest.h>

#include "station/LeftCarSpawner.h"
#include "station/RightCarSpawner.h"
#include "station/StationFixture.h"

namespace fc::test {
namespace {

// Checks how the manager picks a place for a car and how its car speed boost changes the road. The
// helpers fill the manager's lists with inactive places and then activate the chosen ones, since
// only an active place has parking spaces. A choice returns the place's object with a space
// already reserved in it, or a null object and -1. The tests free that space themselves when they
// need it again, because no car is served here.
class TrafficTest : public ::testing::Test, public StationFixture {
 protected:
  // Pumps (or buildings) 0 .. count-1 in the manager's list; those in `built` are built.
  std::vector<FuelPump*> Pumps(std::initializer_list<int> built) {
    std::vector<FuelPump*> out;
    for (int n = 0; n < 4; ++n) {
      FuelPump& p = Add<FuelPump>("Fuel_Pump_" + std::to_string(n + 1));
      manager->Pumps[static_cast<std::size_t>(n)] = &p.Object();
      out.push_back(&p);
    }
    // Activation comes after the whole list is filled. The position in the list equals the place's
    // id, one less than the number in a pump's name.
    for (int n : built) out[static_cast<std::size_t>(n)]->Object().SetActive(true);
    return out;
  }
  std::vector<Building*> Buildings(std::initializer_list<int> built) {
    const char* kinds[] = {"cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"};
    std::vector<Building*> out;
    for (int n = 0; n < 6; ++n) {
      Building& b = Add<Building>(std::string("Building_") + kinds[n]);
      manager->Buildings[static_cast<std::size_t>(n)] = &b.Object();
      out.push_back(&b);
    }
    for (int n : built) out[static_cast<std::size_t>(n)]->Object().SetActive(true);
    return out;
  }
};

// The lists hold real objects that are all inactive, so it is the inactive state, not a null
// entry, that rules them out.
TEST_F(TrafficTest, NoBuiltPlaceGivesNothingAndAsksNoUnbuiltPlace) {
  auto pumps = Pumps({});
  auto buildings = Buildings({});
  EXPECT_EQ(manager->ChoosePump(), (std::pair<SceneObject*, int>{nullptr, -1}));
  EXPECT_EQ(manager->ChooseService(), (std::pair<SceneObject*, int>{nullptr, -1}));
  // An unbuilt place was never created, so nothing was reserved in it.
  for (FuelPump* p : pumps) EXPECT_TRUE(p->parkingSpaces.empty());
  for (Building* b : buildings) EXPECT_TRUE(b->parkingSpaces.empty());
}

TEST_F(TrafficTest, TheOnlyFreeSpaceIsGivenUntilItIsTaken) {
  auto pumps = Pumps({2});
  // With space 0 taken, space 1 is the only possible answer, whatever the random choice. Asking
  // also reserves it, so the second call finds nothing.
  pumps[2]->parkingSpaces[0] = true;
  EXPECT_EQ(manager->ChoosePump(), (std::pair<SceneObject*, int>{&pumps[2]->Object(), 1}));
  EXPECT_EQ(manager->ChoosePump(), (std::pair<SceneObject*, int>{nullptr, -1}));

  auto buildings = Buildings({4});
  for (int s = 0; s < 5; ++s) buildings[4]->parkingSpaces[static_cast<std::size_t>(s)] = true;
  EXPECT_EQ(manager->ChooseService(), (std::pair<SceneObject*, int>{&buildings[4]->Object(), 5}));
  EXPECT_EQ(manager->ChooseService(), (std::pair<SceneObject*, int>{nullptr, -1}));
  EXPECT_EQ(buildings[4]->parkingSpaces, std::vector<bool>(6, true));
}

TEST_F(TrafficTest, AFullStationReservesNothing) {
  auto pumps = Pumps({0, 1, 2, 3});
  for (FuelPump* p : pumps) p->parkingSpaces.assign(2, true);
  EXPECT_EQ(manager->ChoosePump().second, -1);
  for (FuelPump* p : pumps) EXPECT_EQ(p->parkingSpaces, std::vector<bool>(2, true));
}

// The wide tolerances, 1000 give or take 200 for a pump and about 667 give or take 160 for a
// building, keep an even random choice from failing by chance.
TEST_F(TrafficTest, EachCallReservesOneSpaceAtARandomlyChosenBuiltPlace) {
  auto pumps = Pumps({0, 1, 2, 3});
  auto buildings = Buildings({0, 1, 2, 3, 4, 5});
  int pumpChosen[4] = {};
  int buildingChosen[6] = {};
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) {
    auto [pump, space] = manager->ChoosePump();
    ASSERT_NE(pump, nullptr);
    FuelPump* p = pump->Get<FuelPump>();
    ++pumpChosen[p->id];
    int reserved = 0;
    // Counting over all the pumps also catches a space reserved at a pump that was asked but not
    // returned. The count stays at 1 only because each round frees its space.
    for (FuelPump* q : pumps)
      reserved += static_cast<int>(std::count(q->parkingSpaces.begin(), q->parkingSpaces.end(), true));
    ASSERT_EQ(reserved, 1);
    p->parkingSpaces[static_cast<std::size_t>(space)] = false;

    auto [building, bspace] = manager->ChooseService();
    ASSERT_NE(building, nullptr);
    Building* b = building->Get<Building>();
    ++buildingChosen[b->id];
    b->parkingSpaces[static_cast<std::size_t>(bspace)] = false;
  }
  for (int n : pumpChosen) EXPECT_NEAR(n, runs / 4.0, runs / 20.0);
  for (int n : buildingChosen) EXPECT_NEAR(n, runs / 6.0, runs / 25.0);
}

// Boosts stack by multiplication, 1 x 2 x 5 = 10, and each end takes out its own factor, so the
// shorter x5 boost leaves the x2 in force.
TEST_F(TrafficTest, SpeedBoostsMultiplyTheRoadFactorsAndUndoThemOneSecondLater) {
  SceneObject& road = t.scene().CreateRoot("Road");
  SceneObject& right = road.CreateChild("RightCarSpawner", false);
  SceneObject& left = road.CreateChild("LeftCarSpawner", false);
  manager->rightCarSpawner = &right.Add<RightCarSpawner>();
  manager->leftCarSpawner = &left.Add<LeftCarSpawner>();
  t.scene().MakeLive(road);
  t.Frames(1);  // the manager's start-up sets the car factor to 1
  // The manager and both spawners hold their own copy of the factor, and the three must stay
  // equal.
  auto factors = [&] {
    return std::vector<int>{manager->GetSpeedMultiplier(), manager->rightCarSpawner->speedMultiplier,
                            manager->leftCarSpawner->speedMultiplier};
  };
  manager->StartRoutine(manager->IncreaseCarsSpeed(420, 2));
  EXPECT_TRUE(t.log().Contains("Start IncreaseCarsSpeed with time: 420 and multiplier: 2"));
  EXPECT_EQ(factors(), (std::vector<int>{2, 2, 2}));
  t.Seconds(10);
  manager->StartRoutine(manager->IncreaseCarsSpeed(60, 5));
  EXPECT_EQ(factors(), (std::vector<int>{10, 10, 10}));
  // The x5 boost began at 10 s and holds for 60 + 1 s, so it is over at 71 s, the time subtracted
  // below.
  t.Seconds(61);
  EXPECT_EQ(factors(), (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(t.log().Contains("Finish IncreaseCarsSpeed with time: 60 and multiplier: 5"));
  // 420 s of boost keep the road fast for 421 s.
  t.Seconds(420 - 71 + 0.5);
  EXPECT_EQ(factors(), (std::vector<int>{2, 2, 2}));
  // The clock goes from 420.5 s to 421.5 s, across the end of the first boost at 421 s.
  t.Seconds(1);
  EXPECT_EQ(factors(), (std::vector<int>{1, 1, 1}));
}

TEST_F(TrafficTest, AMissingCarTemplateIsLoggedOnceAndTheLaneGoesOn) {
  // The test assets have no car templates at all.
  SceneObject& o = t.scene().CreateRoot("RightCarSpawner");
  RightCarSpawner& spawner = o.Add<RightCarSpawner>();
  t.scene().MakeLive(o);
  t.Seconds(60);
  auto lines = t.log().Lines();
  int car7 = 0, any = 0;
  for (const std::string& l : lines) {
    // A result of 0 from this search means that the line starts with the prefix; other lines are
    // passed over.
    if (l.rfind("RightCarSpawner: car template '", 0) != 0) continue;
    ++any;
    // The quotes are part of the search, so a longer name that begins with Car_7 does not count.
    if (l.find("'Car_7'") != std::string::npos) ++car7;
  }
  EXPECT_EQ(car7, 1);
  // More than ten lines show that the spawner kept trying other templates after the first one was
  // missing.
  EXPECT_GT(any, 10);
  EXPECT_LE(any, 22);
  EXPECT_EQ(spawner.speedMultiplier, 1);
}

}  // namespace
}  // namespace fc::test
