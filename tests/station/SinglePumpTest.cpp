// The single-pump scene's pump: buying levels and taking payments within 32-bit integers.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Text.h"
#include "station/prototype/Fueling.h"
#include "station/prototype/PrototypeTypes.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// Checks the buying of levels and the taking of payments at the edges of a 32-bit integer, the
// largest value being 2147483647. The money lives in the store, while the level, price and money
// per car are fields of the pump, so each case sets both sides before its call. Results are then
// read back from the store, the returned values and the label.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();

class SinglePumpTest : public ::testing::Test {
 protected:
  SinglePumpTest() : t(RegisterPrototypeTypes) {
    t.Load("Pump");
    t.Frames(1);
    pump = t.scene().FindPath("Plane")->Get<Fueling>();
  }
  std::string Label() { return t.scene().FindPath("Label")->Get<Text>()->text; }
  TestEngine t;
  // Points into the loaded scene, so it can be used only as long as the engine above exists.
  Fueling* pump = nullptr;
};

TEST_F(SinglePumpTest, ALevelIsBoughtOnlyWithMoreMoneyThanItsPriceAndWhenItsValuesFit) {
  struct Case {
    const char* why;
    int money, level, price, perCar;
    bool bought;
  };
  // A purchase triples the price and doubles the money per car. In the last two cases the money is
  // ample, so only the size of the new values can refuse: 1291401630 x 3 is past the limit, and
  // 1073741824 x 2 is 2147483648, one too many.
  for (Case c : {
           Case{"money equal to the price is not enough", 10, 1, 10, 5, false},
           Case{"one more is", 11, 1, 10, 5, true},
           Case{"level 18 still fits: its price is 10 x 3^17", 500000000, 17, 430467210, 327680, true},
           Case{"level 19's price, 10 x 3^18, does not", kMax, 18, 1291401630, 655360, false},
           Case{"nor does a money per car past the largest value", kMax, 3, 90, 1073741824, false},
       }) {
    SCOPED_TRACE(c.why);
    t.store().SetInt("Money", c.money);
    pump->TRKLevel = c.level;
    pump->UpgradePrice = c.price;
    pump->MoneyByCar = c.perCar;
    TRKLevels after = pump->IncreaseTRKLevel();
    if (c.bought) {
      EXPECT_EQ(after.level, c.level + 1);
      EXPECT_EQ(after.upgradePrice, c.price * 3);
      EXPECT_EQ(after.moneyByCar, c.perCar * 2);
      EXPECT_EQ(t.store().GetInt("Money", -1), c.money - c.price);
      EXPECT_EQ(t.store().GetInt("TRKLevel", -1), c.level + 1);
      EXPECT_EQ(Label(), std::to_string(c.money - c.price));
    } else {
      // A refused purchase returns the old values and takes no money.
      EXPECT_EQ(after.level, c.level);
      EXPECT_EQ(after.upgradePrice, c.price);
      EXPECT_EQ(after.moneyByCar, c.perCar);
      EXPECT_EQ(t.store().GetInt("Money", -1), c.money);
    }
  }
}

TEST_F(SinglePumpTest, APaymentThatWouldPassTheLargestValueLeavesTheMoneyThere) {
  pump->MoneyByCar = 655360;
  // The first amount reaches the limit exactly, the second would pass it, and the third is already
  // there.
  for (int money : {kMax - 655360, kMax - 100, kMax}) {
    SCOPED_TRACE(money);
    t.store().SetInt("Money", money);
    pump->AddMoney();
    EXPECT_EQ(t.store().GetInt("Money", 0), kMax);
    EXPECT_EQ(Label(), std::to_string(kMax));
  }
}

}  // namespace
}  // namespace fc::test
