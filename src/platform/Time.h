#pragma once
// Game time and wall-clock time.
//
// Game time is counted in whole ticks so that "after 1 s" or "after 30 s" hold exactly at the fixed
// step: a tick is 1/600000 s, which divides the 1/60 s frame, a millisecond and a second evenly.
#include <chrono>
#include <cstdint>

namespace fc {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 600000;
inline constexpr Ticks kFixedStepTicks = kTicksPerSecond / 60;

// Seconds to ticks, rounded to the nearest tick.
constexpr Ticks SecondsToTicks(double seconds) {
  double t = seconds * static_cast<double>(kTicksPerSecond);
  return static_cast<Ticks>(t < 0 ? t - 0.5 : t + 0.5);
}
constexpr double TicksToSeconds(Ticks t) {
  return static_cast<double>(t) / static_cast<double>(kTicksPerSecond);
}

// A point in UTC, microsecond resolution.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

}  // namespace fc
static_assert(fc::kTicksPerSecond * 5 / 3 == 1000000, "SettableClock converts ticks to microseconds as 5/3");
