#pragma once
// What `forecourt play --timings` measures of the way into the game, printed as each figure is known:
// the first drawn frame after the program began, the time from the end of the splash's fade (the
// change to the loading scene) to the first drawn frame of the game scene, and the longest frame from
// the moment the loading screen asks for the game scene to that first frame.
#include <chrono>
#include <cstdio>
#include <string>

namespace fc {

class Scene;

class SceneFlowTimings {
 public:
  using Clock = std::chrono::steady_clock;
  SceneFlowTimings(Clock::time_point programStart, std::FILE* out) : start_(programStart), out_(out) {}

  // A frame of `scene` has just been drawn.
  void FrameDrawn(const Scene& scene, Clock::time_point at);
  // A step of the window has ended (its frame presented); `scene` is the scene now loaded.
  void StepEnded(const Scene* scene, Clock::time_point at);
  // Everything has been printed.
  bool Finished() const { return finished_; }

  // When the program began: set before main runs.
  static Clock::time_point ProgramStart();

 private:
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  Clock::time_point start_;
  std::FILE* out_;
  bool firstDrawn_ = false;
  std::string lastScene_;
  bool faded_ = false;
  Clock::time_point fadeEnd_;
  bool loading_ = false;
  float logoDuration_ = 0;
  Clock::time_point lastStep_;
  bool stepped_ = false;
  double longestMs_ = 0;
  int loadFrames_ = 0;
  bool gameDrawn_ = false;
  bool finished_ = false;
};

}  // namespace fc
