#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Text.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

TEST(StartUp, AFailingStepIsLoggedTheRestIsSkippedAndTheGameRunsOn) {
  TestEngine t(RegisterGameTypes);
  t.Load("ManagerWithoutLists");  // no price or profit lists: seeding the unbuilt pumps fails
  t.Frames(1);
  auto* m = t.scene().FindComponent<MainField>();
  ASSERT_NE(m, nullptr);
  auto lines = t.log().Lines();
  auto failed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("START POCESS FAILED BECAUSE ", 0) == 0;
  });
  ASSERT_NE(failed, lines.end());
  // The loading step before it ran; the money label of the last step did not.
  EXPECT_EQ(m->wallet.CurrentMoney, "1,5 k ");
  EXPECT_EQ(t.scene().FindPath("Coins")->Get<Text>()->text, "");
  // Step 12 runs all the same: the time stamp of the last run (none) is logged after the failure.
  ASSERT_NE(failed + 1, lines.end());
  EXPECT_EQ(*(failed + 1), "");
  EXPECT_TRUE(m->startProcessFinished);
  // The failure came before the save cycle, so no periodic save happens.
  t.Seconds(61);
  EXPECT_FALSE(t.log().Contains("Player data saved"));
}

// The game scene of the shipped assets on an empty store, through its first frame.
class GameStartUp : public ::testing::Test {
 protected:
  GameStartUp() : t(RegisterGameTypes, std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets") {}
  void Start() {
    t.Load("MainField");
    t.Frames(1);
  }
  int Loads() {
    auto lines = t.log().Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("SpeedBonusTimerX2RemainingTime:", 0) == 0;
    }));
  }
  TestEngine t;
};

TEST_F(GameStartUp, TheSaveCycleFlushesTheStoreEveryThirtySecondsAfterTheStart) {
  Start();
  EXPECT_EQ(t.store().FlushCount(), 0u);
  t.Seconds(29.9);
  EXPECT_EQ(t.store().FlushCount(), 0u);
  t.Seconds(0.2);
  EXPECT_EQ(t.store().FlushCount(), 1u);
  t.Seconds(30);
  EXPECT_EQ(t.store().FlushCount(), 2u);
}

TEST_F(GameStartUp, AReturningPlayerAsksForTheReloadOnComingBackNotOnGoingAway) {
  t.store().SetInt("tutorialStarted", 1);
  Start();
  ASSERT_EQ(Loads(), 1);
  // No frame runs in the background, so only the engine shows what the next frame would load.
  t.engine().SetPaused(true);
  EXPECT_EQ(t.engine().PendingSceneLoad(), "");
  t.engine().SetPaused(false);
  EXPECT_EQ(t.engine().PendingSceneLoad(), "MainField");
  t.Frames(1);
  EXPECT_EQ(t.engine().PendingSceneLoad(), "");
  EXPECT_EQ(Loads(), 2);  // the new scene's start-up loaded the saved game again
}

}  // namespace
}  // namespace fc::test
