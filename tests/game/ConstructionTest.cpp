#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "station/PlaceKinds.h"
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

// The table of place kinds and the scene describe the same places: every list the manager walks for a
// kind holds one entry per place, so a count or a list that changes alone is caught here rather than by
// a construction that fails on the last place.
TEST_F(ConstructionTest, TheSceneHoldsEveryListOfEachPlaceKindOncePerPlace) {
  for (const PlaceKind* kind : {&kPumpKind, &kBuildingKind}) {
    SCOPED_TRACE(std::string(kind->name));
    EXPECT_EQ((m->*kind->places).size(), kind->count);
    EXPECT_EQ((m->*kind->placeholders).size(), kind->count);
    EXPECT_EQ((m->*kind->menuRows).size(), kind->count);
    EXPECT_EQ((m->*kind->lockedRows).size(), kind->count - 1);  // the first row is never locked
    EXPECT_EQ((m->*kind->profits).size(), kind->count);
    EXPECT_EQ((m->*kind->buildPrices).size(), kind->count);
    if (kind->processingTimes) {
      EXPECT_EQ((m->*kind->processingTimes).size(), kind->count);
    }
    for (std::size_t n = 0; n < kind->count; ++n) {
      ASSERT_NE((m->*kind->places)[n], nullptr);
      EXPECT_NE(kind->placeOn(*(m->*kind->places)[n]), nullptr) << n;
      EXPECT_NO_THROW(kind->cameraTarget(*m, n));
      EXPECT_NO_THROW(kind->cloudPosition(*m, n));
    }
  }
}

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
