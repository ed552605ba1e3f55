#pragma once
// When the window's next frame starts: at most `maxFps` frames a second, on a steady beat that does
// not drift, and after a stall (the machine busy, the window dragged) no burst of frames to catch up.
// Where presenting waits for the display's refresh, the wait is left to it: the pacer only wakes the
// loop a little before the frame is due, so that a display slower than `maxFps` sets the beat.
#include <chrono>

namespace fc {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer(int maxFps, bool vsync);
  // The first frame starts at `now`.
  void Begin(Clock::time_point now) {
    due_ = now;
    started_ = true;
  }
  // Called when a frame has been presented at `now`: the moment to sleep until before the next one
  // (`now` itself when it is due already).
  Clock::time_point Next(Clock::time_point now);
  Clock::duration Interval() const { return interval_; }

 private:
  Clock::duration interval_;
  bool vsync_;
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace fc
