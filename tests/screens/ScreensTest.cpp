#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/UiLayout.h"
#include "screens/UIController.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The game's own MainField scene, headless.
class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() : t(RegisterGameTypes, GameAssets()) {}
  void Start() {
    t.Load("MainField");
    t.Frames(1);
    m = t.scene().FindComponent<MainField>();
    ui = m->FindUIController();
    ASSERT_NE(ui, nullptr);
  }
  TestEngine t;
  MainField* m = nullptr;
  UIController* ui = nullptr;
};

TEST_F(ScreensTest, EveryCanvasOverTheWorldBlocksTheCamera) {
  Start();
  int covering = 0;
  for (const auto& root : t.scene().Roots()) {
    if (!root->Get<Canvas>() || root->Name() == "HUD") continue;
    SCOPED_TRACE(root->Name());
    EXPECT_EQ(root->Tag(), "UI");
    ++covering;
  }
  EXPECT_GE(covering, 4);  // the menu, settings, languages and the rating prompt at least
}

// Every button of every canvas, hidden ones too, lies inside the window whatever its shape, so that
// no screen opens with its close button out of reach: a short or wide desktop window, a tall phone.
TEST_F(ScreensTest, EveryButtonIsInsideTheWindowOfAnyShape) {
  Start();
  struct Shape {
    int w, h;
  } shapes[] = {{540, 960}, {760, 560}, {1366, 740}, {540, 700}, {1080, 2400}, {1280, 1024}};
  for (Shape s : shapes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
      if (o.Get<Button>()) {
        ScreenRect r = UiLayout::RectOf(o, s.w, s.h);
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= static_cast<float>(s.w) + 0.5f &&
                    r.y + r.h <= static_cast<float>(s.h) + 0.5f)
            << o.Path() << " at " << r.x << "," << r.y << " size " << r.w << "x" << r.h;
      }
      for (const auto& c : o.Children()) check(*c);
    };
    for (const auto& root : t.scene().Roots())
      if (root->Get<Canvas>()) check(*root);
  }
}

TEST_F(ScreensTest, TheSavedSoundChoiceIsAppliedFromTheFirstFrame) {
  struct Case {
    int stored;
    float volume;
    bool offButtonShown;
  } cases[] = {{0, 0.0f, false}, {1, 1.0f, true}, {2, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    t.audio().SetListenerVolume(0.5f);
    t.store().SetInt("SoundStatus", c.stored);
    Start();
    EXPECT_EQ(t.audio().ListenerVolume(), c.volume);
    EXPECT_EQ(ui->offButton->ActiveSelf(), c.offButtonShown);
    EXPECT_EQ(ui->onButton->ActiveSelf(), !c.offButtonShown);
    // The start-up writes the choice back as a flag.
    EXPECT_EQ(t.store().GetInt("SoundStatus", -1), c.volume > 0 ? 1 : 0);
  }
}

TEST_F(ScreensTest, TheSoundSwitchSetsTheListenerAndIsStoredAtOnce) {
  Start();
  ui->offSound();
  EXPECT_EQ(t.audio().ListenerVolume(), 0.0f);
  EXPECT_FALSE(m->soundStatus);
  EXPECT_EQ(t.store().GetInt("SoundStatus", -1), 0);
  ui->onSound();
  EXPECT_EQ(t.audio().ListenerVolume(), 1.0f);
  EXPECT_TRUE(m->soundStatus);
  EXPECT_EQ(t.store().GetInt("SoundStatus", -1), 1);
}

TEST_F(ScreensTest, TheRatingButtonOpensTheStorePageOfTheSettings) {
  Start();
  m->OpenGameURL();
  ASSERT_EQ(t.device().OpenedUrls().size(), 1u);
  EXPECT_EQ(t.device().OpenedUrls()[0], Settings().GetString("storePageUrl"));
}

}  // namespace
}  // namespace fc::test
