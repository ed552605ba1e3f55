/*
 * Measures how long the way from program start to the game scene takes and prints each figure
 * once, as soon as it is known. FrameDrawn notes drawn frames; StepEnded follows the scene changes
 * and the load. For a given frame FrameDrawn has to come before StepEnded, because the step that
 * finds gameDrawn_ set closes the count of load frames. The flags are not reset, so one object
 * serves one start.
 */
#include "app/SceneFlowTimings.h"

#include "loading/LoadingScreenManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace fc {

namespace {
// Taken while the program's objects are made, before main.
const SceneFlowTimings::Clock::time_point kProgramStart = SceneFlowTimings::Clock::now();
}  // namespace

SceneFlowTimings::Clock::time_point SceneFlowTimings::ProgramStart() {
  return kProgramStart;
}

void SceneFlowTimings::FrameDrawn(const Scene& scene, Clock::time_point at) {
  if (!firstDrawn_) {
    firstDrawn_ = true;
    std::fprintf(out_, "timing: first frame of %s drawn %.1f ms after the program began\n",
                 scene.Name().c_str(), Ms(at - start_));
  }
  if (scene.Name() == "MainField" && faded_ && !gameDrawn_) {
    gameDrawn_ = true;
    double ms = Ms(at - fadeEnd_);
    // With a logoDuration of 2 s and 2350 ms measured, the line shows 2 s + 350.0 ms, the part
    // beyond the logo's own time.
    std::fprintf(
        out_,
        "timing: first frame of MainField drawn %.1f ms after the end of the fade (logoDuration %g s + "
        "%.1f ms)\n",
        ms, static_cast<double>(logoDuration_), ms - 1000.0 * static_cast<double>(logoDuration_));
  }
  std::fflush(out_);
}

void SceneFlowTimings::StepEnded(const Scene* scene, Clock::time_point at) {
  std::string name = scene ? scene->Name() : std::string();
  if (!faded_ && lastScene_ == "Splash" && name == "LoadingScene") {
    faded_ = true;
    fadeEnd_ = at;
  }
  lastScene_ = name;
  if (scene && name == "LoadingScene") {
    if (auto* manager = scene->FindComponent<LoadingScreenManager>()) {
      logoDuration_ = manager->logoDuration;
      const SceneLoad* load = manager->Load();
      // A failed load ends the measuring of load frames, and finished_ keeps the message from
      // being printed again at the next step.
      if (load && load->Failed() && !finished_) {
        std::fprintf(out_, "timing: the game scene could not be loaded: %s\n", load->Error().c_str());
        finished_ = true;
      }
      loading_ = loading_ || load != nullptr;
    }
  }
  // The frame that asked for the load, the one that made the game scene live and its first frame count.
  if (loading_ && stepped_ && !finished_) {
    // Measured from the end of the previous step, which is why lastStep_ is updated only at the
    // end.
    longestMs_ = std::max(longestMs_, Ms(at - lastStep_));
    ++loadFrames_;
  }
  if (gameDrawn_ && !finished_) {
    std::fprintf(out_, "timing: longest frame while MainField loaded: %.1f ms (of %d frames)\n", longestMs_,
                 loadFrames_);
    finished_ = true;
  }
  std::fflush(out_);
  lastStep_ = at;
  stepped_ = true;
}

}  // namespace fc
