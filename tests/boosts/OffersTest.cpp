/*
 * Plays an offer from its appearance to its end and checks the clips heard on the way. Each case
 * starts a new engine, waits for the present, opens a chosen popup through the event button and
 * presses one button in it. The recorded clips only grow, so each step notes their count first and
 * compares what was added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Button.h"
#include "platform/Scene.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

std::vector<std::string> Clips(const RecordingAudio& audio) {
  std::vector<std::string> out;
  for (const auto& p : audio.PlayedClips()) out.push_back(p.clip);
  return out;
}

// The present rings when it appears; a boost claim ticks, a cash claim rings the till, and a close
// is silent.
TEST(OffersTest, EachOfferMomentHasItsSound) {
  struct Case {
    // The first forced draw; 0, 1 and 2 open the acceleration, improve and income popups.
    int kind;
    const char* press;  // below the popup's "Popup_Common/Popup/"
    const char* popup;
    std::vector<std::string> after;  // clips played by the press
  } cases[] = {
      {0, "ADButtonAcceleration/GetFreeButton", "AccelerationCanvas", {"ticktock"}},
      {1, "ADButtonImprove/GetFreeButton", "ImproveCanvas", {"ticktock"}},
      {2, "ADButtonIncome/GetFreeButton", "IncomeCanvas", {"cash"}},
      {0, "CloseButton", "AccelerationCanvas", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.popup) + "/" + c.press);
    TestEngine t(RegisterGameTypes, GameAssets());
    // Stored before the scene loads, so that the start-up finds a game already under way with its
    // first pump built.
    t.store().SetInt("tutorialStarted", 1);
    t.store().SetInt("FirstBuildIsActive", 1);
    t.store().SetInt("Pump_0_Lvl", 1);
    t.Load("MainField");
    // Stops just short of 45 seconds; the next 0.2 cross it, and exactly one clip may be added in
    // that step.
    t.Seconds(44.9);
    const std::size_t before = t.audio().PlayedClips().size();
    t.Seconds(0.2);
    std::vector<std::string> clips = Clips(t.audio());
    ASSERT_EQ(clips.size(), before + 1);
    EXPECT_EQ(clips.back(), "present");

    // Must come before the press, which uses the draws to pick the offer.
    t.random().ChooseNextDraws({c.kind, 0});
    ASSERT_TRUE(t.scene().FindPath("HUD/EventButton")->Get<Button>()->Press());
    t.Frames(1);
    SceneObject* popup = t.scene().FindPath(c.popup);
    ASSERT_TRUE(popup->ActiveSelf());
    // Counted once the popup is open, so that sounds from opening it are not taken for the press's
    // own.
    const std::size_t shown = t.audio().PlayedClips().size();
    ASSERT_TRUE(popup->Find(std::string("Popup_Common/Popup/") + c.press)->Get<Button>()->Press());
    clips = Clips(t.audio());
    EXPECT_EQ(std::vector<std::string>(clips.begin() + static_cast<long>(shown), clips.end()), c.after);
    // Claiming and closing both put the popup away.
    EXPECT_FALSE(popup->ActiveSelf());
  }
}

}  // namespace
}  // namespace fc::test
