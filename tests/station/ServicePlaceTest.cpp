// Fuel pumps and service buildings: creation from the object's name and the store, parking spaces,
// serving and paying, upgrades, the speed and income boosts and joining boosts that already run.
#include <gtest/gtest.h>

#include "station/StationFixture.h"

namespace fc::test {
namespace {

// Runs pumps and buildings on a test engine whose clock, store and log each test controls. Build
// activates a place's object; it then reads its stored values and joins the boosts whose timers
// are showing, so keys, timers and labels must be set before Build. For a car, a space is reserved
// first, the place waits out its processing time, then pays into the manager's wallet and frees
// the space. Amounts are texts with a decimal comma and a suffix such as k or M. Boosts rewrite
// the live profit and time, while defaultMoney and defaultProcessingTime keep the plain values.
class ServicePlaceTest : public ::testing::Test, public StationFixture {
 protected:
  std::string Money() const { return manager->wallet.CurrentMoney; }
};

// A component that runs a serving routine the way a car does, and can be removed meanwhile.
class Driver final : public Component {
 public:
  // The coroutine holds the place by reference, so the place must outlive the visit; the space
  // number is copied into it.
  Routine Visit(ServicePlace& place, int space) { co_await place.Serve(space); }
};

// With no keys in the store, the amounts match the manager lists that the fixture fills with 125
// and 100, and the cafe's 5 seconds match BuildingsProcessingTime.
TEST_F(ServicePlaceTest, PlacesWithoutStoredKeysStartFromTheDefaults) {
  FuelPump& pump = Build<FuelPump>("Fuel_Pump_1");
  EXPECT_EQ(pump.level, 1);
  EXPECT_EQ(pump.money, "125 ");
  EXPECT_EQ(pump.defaultMoney, "125 ");
  EXPECT_EQ(pump.startMoney, "125 ");
  EXPECT_EQ(pump.upgradePrice, "100 ");
  EXPECT_EQ(pump.processingTime, DecimalNumber::FromInt(1));
  EXPECT_EQ(pump.parkingSpaces, std::vector<bool>(2, false));
  Building& cafe = Build<Building>("Building_cafe");
  EXPECT_EQ(cafe.level, 1);
  EXPECT_EQ(cafe.money, "125 ");
  EXPECT_EQ(cafe.upgradePrice, "100 ");
  EXPECT_EQ(cafe.processingTime, DecimalNumber::FromInt(5));
  EXPECT_EQ(cafe.parkingSpaces, std::vector<bool>(6, false));
  // The whole log is compared, so an extra line or a changed order fails here too.
  EXPECT_EQ(t.log().Lines(),
            (std::vector<std::string>{"Pump initiate start", "Pump initiated", "Building initiated"}));
  // The menu row shows the profit, the upgrade price and the level.
  EXPECT_EQ(MenuText(pump, "Text_Info/actualProfitString/Text_Info"), "125 ");
  EXPECT_EQ(MenuText(pump, "Button_Send/Text_Send"), "100 ");
  EXPECT_EQ(MenuText(pump, "Lvl/Text"), "1");
}

// Ids count from 0 while pump names count from 1, so Fuel_Pump_3 reads the keys that start with
// Pump_2.
TEST_F(ServicePlaceTest, StoredKeysAreReadUnderThePlacesIdFromTheName) {
  t.store().SetString("Pump_2_PumpMoneyByCycle", "1,5 k");
  t.store().SetString("Pump_2_StartPumpMoneyByCycle", "540 ");
  t.store().SetString("Pump_2_UpgradePrice", "2,5 k");
  t.store().SetInt("Pump_2_Lvl", 7);
  // This key carries no pump id, unlike the building's time below, which is a whole number stored
  // under its own prefix. The text uses the decimal comma of the device's locale.
  t.store().SetString("ProcessingTimeInSeconds", "0,5");
  t.store().SetInt("Building_4_ProcessingTime", 9);
  t.store().SetInt("Building_4_Lvl", 3);
  FuelPump& pump = Build<FuelPump>("Fuel_Pump_3");
  EXPECT_EQ(pump.id, 2);
  EXPECT_EQ(pump.keyPrefix, "Pump_2");
  EXPECT_EQ(pump.level, 7);
  EXPECT_EQ(pump.money, "1,5 k");
  EXPECT_EQ(pump.startMoney, "540 ");
  EXPECT_EQ(pump.upgradePrice, "2,5 k");
  EXPECT_EQ(pump.processingTime.ToString(t.device().CurrentLocale().Numbers()), "0,5");
  Building& pizza = Build<Building>("Building_pizza");
  EXPECT_EQ(pizza.level, 3);
  EXPECT_EQ(pizza.processingTime, DecimalNumber::FromInt(9));
}

TEST_F(ServicePlaceTest, BuildingKindsComeFromTheSecondPartOfTheName) {
  const std::pair<const char*, int> kinds[] = {{"Building_cafe", 0},   {"Building_carwash", 1},
                                               {"Building_hotdog", 2}, {"Building_autoservice", 3},
                                               {"Building_pizza", 4},  {"Building_ramen", 5}};
  for (auto [name, id] : kinds) {
    Building& b = Build<Building>(name);
    EXPECT_EQ(b.id, id) << name;
    // The first letter is left out because the place upper-cases it: "Building_" has 9 characters,
    // so substr(10) of Building_cafe gives "afe", the same as "Cafe" without its C.
    EXPECT_EQ(b.BuildingName.substr(1), std::string(name).substr(10)) << name;
    EXPECT_TRUE(b.InService()) << name;
  }
}

TEST_F(ServicePlaceTest, ANameWithoutAPumpNumberOrBuildingKindIsLoggedAndServesNoCar) {
  // In turn: not a number, past the four pumps of the station, below the first pump, no
  // separators, and an empty number.
  const char* pumps[] = {"Fuel_Pump_X", "Fuel_Pump_9", "Fuel_Pump_0", "FuelPump1", "Fuel_Pump_"};
  for (const char* name : pumps) {
    FuelPump& p = Build<FuelPump>(name);
    EXPECT_FALSE(p.InService()) << name;
    EXPECT_EQ(p.GetFreeParkingSpace(), -1) << name;
    EXPECT_TRUE(t.log().Contains(std::string("Pump object '") + name + "'")) << name;
  }
  // carWash is upper-cased to CarWash, which is not a kind name.
  Building& b = Build<Building>("Building_carWash");
  EXPECT_FALSE(b.InService());
  EXPECT_EQ(b.GetFreeParkingSpace(), -1);
  EXPECT_TRUE(t.log().Contains("Building object 'Building_carWash'"));
  EXPECT_FALSE(t.log().Contains("Building initiated"));
  // The rest of the station goes on.
  EXPECT_TRUE(Build<FuelPump>("Fuel_Pump_2").InService());
}

// GetFreeParkingSpace both picks and reserves: it marks the space as taken before it returns, and
// gives -1 once all are taken. Whoever gets a number has to see that the space is freed again.
TEST_F(ServicePlaceTest, FreeSpacesAreReservedUntilNoneIsLeft) {
  Building& b = Build<Building>("Building_ramen");
  std::vector<int> given;
  given.reserve(6);
  for (int i = 0; i < 6; ++i) given.push_back(b.GetFreeParkingSpace());
  // Spaces are handed out in random order, so only the sorted set can be compared.
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(b.GetFreeParkingSpace(), -1);
  EXPECT_EQ(b.parkingSpaces, std::vector<bool>(6, true));
  b.parkingSpaces[3] = false;
  EXPECT_EQ(b.GetFreeParkingSpace(), 3);

  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  p.parkingSpaces[1] = true;
  EXPECT_EQ(p.GetFreeParkingSpace(), 0);
  EXPECT_EQ(p.GetFreeParkingSpace(), -1);
  EXPECT_EQ(p.parkingSpaces, std::vector<bool>(2, true));
}

// Clearing the spaces after each draw makes every draw start from an empty place. The tolerances
// are about five standard deviations wide: 1500 give or take 150 for a pump space, where one
// deviation is about 27, and 500 give or take 100 for a building space, where it is about 20. An
// even choice therefore hardly ever fails by chance.
TEST_F(ServicePlaceTest, TheFirstSpaceOfAnEmptyPlaceIsUniformlyRandom) {
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  Building& b = Build<Building>("Building_cafe");
  int pumpFirst[2] = {0, 0};
  int buildingFirst[6] = {};
  const int runs = 3000;
  for (int i = 0; i < runs; ++i) {
    ++pumpFirst[p.GetFreeParkingSpace()];
    p.parkingSpaces.assign(2, false);
    ++buildingFirst[b.GetFreeParkingSpace()];
    b.parkingSpaces.assign(6, false);
  }
  EXPECT_NEAR(pumpFirst[0], runs / 2.0, runs / 20.0);
  for (int n : buildingFirst) EXPECT_NEAR(n, runs / 6.0, runs / 30.0);
}

TEST_F(ServicePlaceTest, ACarIsServedForTheProcessingTimeThenPaidForAndItsSpaceFreed) {
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  t.Frames(1);  // the manager's start-up
  std::string before = Money();
  int space = p.GetFreeParkingSpace();
  SceneObject& car = t.scene().CreateRoot("Car");
  Driver& d = car.Add<Driver>();
  t.scene().MakeLive(car);
  RoutineHandle visit = d.StartRoutine(d.Visit(p, space));
  // The clock runs at 60 frames a second, so 59 frames leave the one-second service a single frame
  // short. Payment, release and the end of the visit must all fall in the next frame.
  t.Seconds(59.0 / 60);
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(p.parkingSpaces[static_cast<std::size_t>(space)]);
  t.Frames(1);
  // 1,5 k plus 125 is 1,625 k, which the wallet keeps as 1,62 k.
  EXPECT_EQ(Money(), "1,62 k");
  EXPECT_FALSE(p.parkingSpaces[static_cast<std::size_t>(space)]);
  EXPECT_FALSE(visit.IsRunning());
}

// The car goes after 1 of the cafe's 5 seconds, and the remaining 4.1 carry the clock just past
// the end. If serving stopped together with the visitor's routine, the space would stay taken for
// good and the money would be lost.
TEST_F(ServicePlaceTest, PaymentAndReleaseHappenEvenWhenTheCarIsGone) {
  Building& b = Build<Building>("Building_cafe");
  t.Frames(1);
  int space = b.GetFreeParkingSpace();
  SceneObject& car = t.scene().CreateRoot("Car");
  Driver& d = car.Add<Driver>();
  t.scene().MakeLive(car);
  d.StartRoutine(d.Visit(b, space));
  t.Seconds(1);
  t.engine().Remove(&car);
  t.Seconds(4.1);
  EXPECT_EQ(t.scene().FindAny("Car"), nullptr);
  EXPECT_EQ(Money(), "1,62 k");
  EXPECT_EQ(b.parkingSpaces, std::vector<bool>(6, false));
}

// A multiplier of 0 still pays once. With 3, the profit is added in three separate payments, each
// rounded to two decimals: 1,5 to 1,62 to 1,74 to 1,86 k. A single payment of 375 would give 1,875
// k and so could not end in 86.
TEST_F(ServicePlaceTest, TheGlobalMoneyMultiplierPaysThatManyTimes) {
  const std::pair<int, const char*> cases[] = {{0, "1,62 k"}, {1, "1,62 k"}, {3, "1,86 k"}};
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  t.Frames(1);
  for (auto [multiplier, money] : cases) {
    manager->wallet.CurrentMoney = "1,5 k ";
    manager->globalMoneyMultiplier = multiplier;
    // Each case runs its service to the end, which frees the space again for the next case.
    p.StartRoutine(p.FuelingProcess(p.GetFreeParkingSpace()));
    t.Seconds(1);
    EXPECT_EQ(Money(), money) << multiplier;
  }
}

// The profit grows by a fixed step, the starting profit of 125, while the price is multiplied by
// 1.09.
TEST_F(ServicePlaceTest, UpgradeRaisesLevelAndProfitByTheIncrementAndThePriceByNinePercent) {
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  p.UpgradePump();
  EXPECT_EQ(p.level, 2);
  EXPECT_EQ(p.money, "250 ");
  EXPECT_EQ(p.defaultMoney, "250 ");
  EXPECT_EQ(t.store().GetInt("Pump_0_Lvl", 0), 2);
  EXPECT_EQ(t.store().GetString("Pump_0_PumpMoneyByCycle", ""), "250 ");
  EXPECT_EQ(t.store().GetString("Pump_0_UpgradePrice", ""), p.upgradePrice);
  EXPECT_EQ(MenuText(p, "Lvl/Text"), "2");
  EXPECT_EQ(MenuText(p, "Text_Info/actualProfitString/Text_Info"), "250 ");
  EXPECT_EQ(MenuText(p, "Button_Send/Text_Send"), p.upgradePrice);

  // The new price moves to the next suffix when it passes a thousand: 990 x 1.09 = 1079.1 becomes
  // 1,08 k, and 999,99 k x 1.09 = 1089.99 k becomes 1,09 M.
  const std::pair<const char*, const char*> prices[] = {
      {"100 ", "109,00 "}, {"990 ", "1,08 k"}, {"999,99 k", "1,09 M"}};
  Building& b = Build<Building>("Building_hotdog");
  for (auto [before, after] : prices) {
    b.upgradePrice = before;
    b.UpgradeBuilding();
    EXPECT_EQ(b.upgradePrice, after) << before;
    EXPECT_EQ(t.store().GetString("Building_2_UpgradePrice", ""), after);
  }
  // Three upgrades from level 1 give level 4, and a profit of 125 + 3 x 125 = 500.
  EXPECT_EQ(b.level, 4);
  EXPECT_EQ(t.store().GetInt("Building_2_Lvl", 0), 4);
  EXPECT_EQ(t.store().GetString("Building_2_BuildingMoneyByCycle", ""), "500 ");
}

// The processing time is read when a service starts, so a boost changes later services only. The
// boost divides the live time by its multiplier and multiplies it back at the end.
TEST_F(ServicePlaceTest, ASpeedBoostShortensServicesThatStartDuringIt) {
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  t.Frames(1);
  // A service that began before the boost keeps its full second.
  p.StartRoutine(p.FuelingProcess(p.GetFreeParkingSpace()));
  t.Seconds(0.5);
  p.ImproveProcessingByTime(10, 2);
  EXPECT_EQ(p.processingTime.ToString(t.device().CurrentLocale().Numbers()), "0,5");
  EXPECT_EQ(p.defaultProcessingTime, DecimalNumber::FromInt(1));
  // This reaches 0.95 s, just before the first service ends; the next 0.1 s takes it past the full
  // second.
  t.Seconds(0.45);
  EXPECT_EQ(Money(), "1,5 k ");
  t.Seconds(0.1);
  EXPECT_EQ(Money(), "1,62 k");
  p.StartRoutine(p.FuelingProcess(p.GetFreeParkingSpace()));
  t.Seconds(0.5);
  EXPECT_EQ(Money(), "1,74 k");
  // The boost started at 0.5 s and lasts 10, so it ends at 10.5 s; the clock now stands at 10.55
  // s.
  t.Seconds(9);
  EXPECT_EQ(p.processingTime, DecimalNumber::FromInt(1));

  // Two overlapping speed boosts come back to the plain time in either order.
  Building& b = Build<Building>("Building_cafe");
  // The cafe's 5 s become 1 s with the x5 boost and 0.5 s with the x2 boost. The x2 ends first and
  // gives 0.5 x 2 = 1 s; the x5 ends at 4 s and gives 1 x 5 = 5 s. As each end only multiplies by
  // its own factor, the order does not matter.
  b.ImproveProcessingByTime(4, 5);
  EXPECT_EQ(b.processingTime, DecimalNumber::FromInt(1));
  b.ImproveProcessingByTime(2, 2);
  t.Seconds(3);
  EXPECT_EQ(b.processingTime, DecimalNumber::FromInt(1));
  t.Seconds(2);
  EXPECT_EQ(b.processingTime, DecimalNumber::FromInt(5));
}

TEST_F(ServicePlaceTest, AnIncomeBoostMultipliesTheLiveProfitAndUndoesItFromItsKeptValues) {
  struct Case {
    const char* profit;
    int multiplier;
    const char* during;
    const char* after;
  };
  const Case cases[] = {
      {"300 ", 5, "1,5 k", "300,0 "},    // 1500 / 1000; 1.5 / 5 = 0.3 steps back to the empty suffix
      {"600 ", 2, "1,2 k", "600,0 "},    // 1.2 / 2 = 0.6 is 1 or less: back to the empty suffix
      {"1 k", 2, "2 k", "1000 "},        // 2 / 2 = 1 is 1 or less too
      {"999 ", 5, "5,00 k", "999,00 "},  // held as 4.995 k, shown rounded; undone from the unrounded number
  };
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  for (const Case& c : cases) {
    // Both values are set again because the undone profit may be spelled differently from the one
    // before the boost, such as "300,0 " for "300 ".
    p.money = c.profit;
    p.defaultMoney = c.profit;
    p.ImproveMoneyByTime(5, c.multiplier);
    EXPECT_EQ(p.money, c.during) << c.profit;
    EXPECT_EQ(MenuText(p, "Text_Info/actualProfitString/Text_Info"), c.during);
    EXPECT_EQ(p.defaultMoney, c.profit);
    t.Seconds(5);
    EXPECT_EQ(p.money, c.after) << c.profit;
    EXPECT_EQ(MenuText(p, "Text_Info/actualProfitString/Text_Info"), c.after);
  }
  EXPECT_EQ(p.startMoney, "125 ");
}

// Unlike the processing time, the profit is not undone from its current value. Each boost divides
// the amount it kept when it started, so whichever ends last decides the final profit, here 200
// although the profit was 100 before both.
TEST_F(ServicePlaceTest, OverlappingIncomeBoostsEachUndoWhatTheyDid) {
  Building& b = Build<Building>("Building_cafe");
  b.money = "100 ";
  b.ImproveMoneyByTime(2, 2);  // 200
  b.ImproveMoneyByTime(4, 5);  // 1 k, kept by the x5 boost
  EXPECT_EQ(b.money, "1 k");
  t.Seconds(2);
  EXPECT_EQ(b.money, "100 ");  // the x2 boost writes back 200 / 2
  t.Seconds(2);
  EXPECT_EQ(b.money, "200,0 ");  // and the x5 boost 1 k / 5
  EXPECT_EQ(b.defaultMoney, "125 ");
}

// The boost doubles both the profit and the increment of a building, from 125 to 250. The upgrade
// then adds 250 to the live profit, giving 500, but only 125 to the default one, giving 250. The
// store receives the default value, so a boosted amount is not saved.
TEST_F(ServicePlaceTest, AnUpgradeDuringAnIncomeBoostAddsTheBoostedIncrementToTheLiveProfitOnly) {
  Building& b = Build<Building>("Building_carwash");
  b.ImproveMoneyByTime(10, 2);
  EXPECT_EQ(b.money, "250 ");
  EXPECT_EQ(b.startMoney, "250 ");
  b.UpgradeBuilding();
  EXPECT_EQ(b.money, "500 ");
  EXPECT_EQ(b.defaultMoney, "250 ");
  EXPECT_EQ(t.store().GetString("Building_1_BuildingMoneyByCycle", ""), "250 ");
  t.Seconds(10);
  // The end of the boost writes back the profit from before the upgrade.
  EXPECT_EQ(b.money, "125 ");
}

// The labels give 270 s for speed x2, 10 s for income x5 and 60 s for the x4 offer. The pump's
// second becomes 1 / 2 / 4 = 0.125 s, and each boost then ends by itself: the income at 10 s, the
// offer at 60 s, leaving 0.5 s, and the speed at 270 s.
TEST_F(ServicePlaceTest, APlaceBuiltDuringBoostsJoinsThemForTheTimeTheirLabelsShow) {
  ShowTimer(manager->SpeedBonusTimerX2, "04:30");
  ShowTimer(manager->IncomeBonusTimerX5, "00:10");
  manager->globalTimerMultiplier = 4;
  ShowTimer(manager->GlobalBonusTimerAcceleration, "01:00");
  FuelPump& p = Build<FuelPump>("Fuel_Pump_1");
  EXPECT_TRUE(t.log().Contains("timeInSeconds 60"));
  EXPECT_EQ(p.processingTime.ToString(t.device().CurrentLocale().Numbers()), "0,125");
  EXPECT_EQ(p.money, "625 ");
  t.Seconds(10);
  EXPECT_EQ(p.money, "125 ");
  t.Seconds(50);
  EXPECT_EQ(p.processingTime, DecimalNumber::FromParts(5, 1, false));
  t.Seconds(210);
  EXPECT_EQ(p.processingTime, DecimalNumber::FromInt(1));
  // A building joins the same boosts but writes no line for the offer boost.
  t.log().Clear();
  // The acceleration timer stays shown, so the cafe still gets 5 / 4 = 1.25 s, while the improve
  // timer shown below gives 4 x 125 = 500.
  for (SceneObject* timer : {manager->SpeedBonusTimerX2, manager->IncomeBonusTimerX5})
    timer->SetActive(false);
  ShowTimer(manager->GlobalBonusTimerImprove, "00:30");
  Building& b = Build<Building>("Building_cafe");
  EXPECT_FALSE(t.log().Contains("timeInSeconds"));
  EXPECT_EQ(b.money, "500 ");
  EXPECT_EQ(b.processingTime.ToString(t.device().CurrentLocale().Numbers()), "1,25");
}

// Minutes need two digits, so "4:30" is refused. Only that boost is skipped: the x2 income still
// applies, giving 250, and the pump finishes its start.
TEST_F(ServicePlaceTest, ATimerLabelThatIsNotMinutesAndSecondsIsLoggedAndSkipped) {
  ShowTimer(manager->SpeedBonusTimerX5, "4:30");
  ShowTimer(manager->IncomeBonusTimerX2, "00:20");
  FuelPump& p = Build<FuelPump>("Fuel_Pump_4");
  EXPECT_TRUE(t.log().Contains("Fuel_Pump_4: the boost timer SpeedBonusTimerX5 shows '4:30'"));
  EXPECT_EQ(p.processingTime, DecimalNumber::FromInt(1));
  EXPECT_EQ(p.money, "250 ");
  EXPECT_TRUE(t.log().Contains("Pump initiated"));
}

}  // namespace
}  // namespace fc::test
