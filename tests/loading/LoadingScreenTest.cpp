// The loading screen: the wait before the game scene is asked for, the spinner's turn, and a game scene
// that cannot be loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "loading/LoadingScreenManager.h"
#include "loading/LoadingTypes.h"
#include "platform/Text.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

void Register(Registry& r) {
  RegisterProbe(r);
  RegisterLoadingTypes(r);
}

constexpr float kPerFrame = 100.0f / 60;  // rotationSpeed at the fixed step

// How far the spinner has turned about z, in degrees, read back from its rotation.
float Turned(TestEngine& t) {
  Quat q = t.scene().FindPath("Canvas/Spinner")->GetTransform().LocalRotation();
  return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}
// The difference of two angles, between -180 and 180 degrees.
float Off(float a, float b) {
  return std::remainder(a - b, 360.0f);
}

TEST(LoadingScreen, TheGameSceneIsAskedForOnlyAfterTheWaitWhileTheSpinnerTurnsAtItsSpeed) {
  TestEngine t(Register);
  t.Load("Loading");
  auto* manager = t.scene().FindComponent<LoadingScreenManager>();
  t.Seconds(1);
  EXPECT_NEAR(Off(Turned(t), 100), 0, kPerFrame + 0.01f);  // give or take a frame
  t.Seconds(1.9);
  EXPECT_EQ(manager->Load(), nullptr) << "asked for before logoDuration";
  EXPECT_NEAR(Off(Turned(t), 290), 0, kPerFrame + 0.01f);
  // The game scene loads on another thread while the spinner goes on turning, and replaces this one. A
  // scene as small as this test's can be done a frame or two after it was asked for, and then the manager
  // is gone with its scene: it is read only while its scene stands.
  bool asked = false;
  for (int i = 0; i < 12 && !asked; ++i) {
    t.Frames(1);
    asked = t.scene().Name() != "Loading" || manager->Load() != nullptr;
  }
  ASSERT_TRUE(asked) << "not asked for 0.2 s after logoDuration";
  for (int i = 0; i < 5000 && t.scene().Name() == "Loading"; ++i) {
    float before = Turned(t);
    t.Frames(1);
    if (t.scene().Name() == "Loading") {
      EXPECT_NEAR(Off(Turned(t), before), kPerFrame, 0.01f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(t.scene().Name(), "Empty");
}

TEST(LoadingScreen, AGameSceneThatCannotBeLoadedStopsTheSpinnerAndSaysWhyOnTheScreen) {
  struct Case {
    const char* scene;
    const char* reason;
  };
  for (Case c :
       {Case{"NoSuchScene", "no scenes asset named 'NoSuchScene'"}, Case{"Broken", "Broken.json: line 4"}}) {
    SCOPED_TRACE(c.scene);
    TestEngine t(Register);
    t.engine().SetWaitForBackgroundLoads(true);
    t.engine().AddSceneSetup([&](Scene& s) {
      if (auto* m = s.FindComponent<LoadingScreenManager>(true)) m->targetScene = c.scene;
    });
    t.Load("Loading");
    t.Seconds(3.1);
    ASSERT_EQ(t.scene().Name(), "Loading");
    EXPECT_FALSE(t.scene().FindPath("Canvas/Spinner")->ActiveSelf());
    SceneObject* error = t.scene().FindPath("Canvas/Error");
    EXPECT_TRUE(error->ActiveSelf());
    const std::string& shown = error->Get<Text>()->text;
    EXPECT_EQ(shown.rfind(std::string(LoadingScreenManager::kFailedText) + "\n", 0), 0u) << shown;
    EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    EXPECT_TRUE(t.log().Contains(std::string("Scene ") + c.scene + " could not be loaded: "));
    t.Seconds(1);  // and the screen runs on
    EXPECT_EQ(t.scene().Name(), "Loading");
  }
}

}  // namespace
}  // namespace fc::test
