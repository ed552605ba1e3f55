#pragma once
// The game's real MainField scene in a headless engine, and a frame drawn by the software renderer.
#include <functional>
#include <memory>

#include "app/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/Scene.h"
#include "render/OffscreenFrame.h"
#include "support/TestEngine.h"

namespace fc::test {

class MainFieldFrame {
 public:
  // A player past the first run, unless `firstRun`: the tutorial would cover the main screen and lock
  // its buttons.
  // `before` sets up the store before the scene loads.
  explicit MainFieldFrame(int w = 540, int h = 960, bool firstRun = false,
                          const std::function<void(TestEngine&)>& before = {})
      : engine_(RegisterGameTypes, FindAssets()), frame_(w, h) {
    if (!firstRun) engine_.store().SetInt("tutorialStarted", 1);
    if (before) before(engine_);
    engine_.engine().GetInput().SetScreenSize(w, h);
    engine_.Load("MainField");
    engine_.Frames(2);
  }
  TestEngine& Engine() { return engine_; }
  Scene& GetScene() { return engine_.scene(); }
  OffscreenFrame& Frame() { return frame_; }
  void Draw() { frame_.Draw(GetScene()); }

 private:
  TestEngine engine_;
  OffscreenFrame frame_;
};

}  // namespace fc::test
