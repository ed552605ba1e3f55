#pragma once
// The game's real MainField scene in a headless engine, and a frame drawn by the software renderer.
#include <memory>

#include "app/GameSetup.h"
#include "game/GameTypes.h"
#include "platform/Scene.h"
#include "render/OffscreenFrame.h"
#include "support/TestEngine.h"

namespace fc::test {

class MainFieldFrame {
 public:
  explicit MainFieldFrame(int w = 540, int h = 960) : engine_(RegisterGameTypes, FindAssets()), frame_(w, h) {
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
