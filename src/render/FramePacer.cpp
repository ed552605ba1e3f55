#include "render/FramePacer.h"

#include <algorithm>

namespace fc {

namespace {
// How early the loop wakes when presenting waits for the display anyway: enough to make the frame
// before the refresh it is meant for.
constexpr auto kVsyncLead = std::chrono::microseconds(2000);
}  // namespace

FramePacer::FramePacer(int maxFps, bool vsync)
    : interval_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1, maxFps)))),
      vsync_(vsync) {}

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now) {
  if (!started_) {
    started_ = true;
    due_ = now;
  }
  due_ += interval_;
  // More than a frame behind: start the beat again from now rather than hurry.
  if (due_ + interval_ < now) due_ = now;
  Clock::time_point wake = vsync_ ? due_ - kVsyncLead : due_;
  return std::max(wake, now);
}

}  // namespace fc
