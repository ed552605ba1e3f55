#include "platform/Clock.h"

namespace fc {

UtcTime SystemClock::Now() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

UtcTime SettableClock::Now() const {
  // Game ticks converted once from their running total, so frame steps never accumulate rounding.
  return base_ + std::chrono::microseconds(gameTicks_ * 5 / 3);
}

}  // namespace fc
