#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The game's own MainField scene, headless.
class ConstructionTest : public ::testing::Test {
 protected:
  ConstructionTest() : t(RegisterGameTypes, GameAssets()) {
    t.store().SetString("CurrentMoney", "999 Vg");
    t.Load("MainField");
    t.Frames(1);
    m = t.scene().FindComponent<MainField>();
  }
  TestEngine t;
  MainField* m;
};

TEST_F(ConstructionTest, BuildingAndUpgradingPlayTheConstructionSoundFromATenthOfASecond) {
  m->UpgradePump(0);
  t.Seconds(4);
  m->UpgradePump(0);
  auto played = t.audio().PlayedClips();
  ASSERT_EQ(played.size(), 2u);
  for (const auto& p : played) {
    EXPECT_EQ(p.clip, "construction");
    EXPECT_FLOAT_EQ(p.from, 0.1f);
  }
  EXPECT_EQ(t.store().GetInt("Pump_0_Lvl", 0), 2);
}

TEST_F(ConstructionTest, ARequestTheMoneyDoesNotCoverPlaysNothing) {
  m->wallet.CurrentMoney = "1 ";
  m->UpgradeBuilding(0);
  t.Seconds(4);
  EXPECT_TRUE(t.audio().PlayedClips().empty());
  EXPECT_EQ(t.store().GetInt("Building_0_Lvl", 0), 0);
  EXPECT_EQ(m->wallet.CurrentMoney, "1 ");
}

}  // namespace
}  // namespace fc::test
