#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fc::test
