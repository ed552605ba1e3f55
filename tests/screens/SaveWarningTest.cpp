#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The game's own scene: the warning shows while the store cannot write, and no save claims success.
TEST(SaveWarning, ShowsWhileTheStoreCannotWriteAndNoSaveClaimsSuccess) {
  TestEngine t(RegisterGameTypes, GameAssets());
  t.Load("MainField");
  t.Frames(1);
  SceneObject* warning = t.scene().FindPath("HUD/SaveWarning");
  ASSERT_NE(warning, nullptr);
  EXPECT_FALSE(warning->ActiveSelf());

  t.store().SimulateSaveProblem("the disk is full");
  t.Seconds(31);
  EXPECT_TRUE(warning->ActiveSelf());
  EXPECT_EQ(warning->Get<Text>()->text, "The game cannot be saved: the disk is full");
  EXPECT_TRUE(t.log().Contains("Player data not saved: the disk is full"));
  EXPECT_FALSE(t.log().Contains("Player data saved"));

  t.store().SimulateSaveProblem("");
  t.Seconds(30);
  EXPECT_FALSE(warning->ActiveSelf());
  EXPECT_TRUE(t.log().Contains("Player data saved"));
}

}  // namespace
}  // namespace fc::test
