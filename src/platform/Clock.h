#pragma once
// The UTC clock the game reads for time stamps and time away.
#include "platform/Time.h"

namespace fc {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual UtcTime Now() const = 0;
  // Called by the frame loop with the game time of each frame. A settable clock runs with it so that
  // a scripted run sees time pass; the system clock ignores it.
  virtual void AdvanceWithGame(Ticks) {}
};

class SystemClock final : public Clock {
 public:
  UtcTime Now() const override;
};

// A clock under the test's control. It also runs with game time, without drift: it keeps the game
// ticks it was advanced by and converts them once.
class SettableClock final : public Clock {
 public:
  explicit SettableClock(UtcTime start) : base_(start) {}
  UtcTime Now() const override;
  void AdvanceWithGame(Ticks t) override { gameTicks_ += t; }
  void Set(UtcTime t) {
    base_ = t;
    gameTicks_ = 0;
  }
  void Move(std::chrono::microseconds by) { base_ += by; }

 private:
  UtcTime base_;
  Ticks gameTicks_ = 0;
};

}  // namespace fc
