#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "screens/EyeCatcher.h"

namespace fc::test {
namespace {

// The hop's time is brought back into its period every frame: exactly as std::fmod does it, bits and
// all, or the element would drift from where it was.
TEST(EyeCatcherTest, TheTimeWrapsIntoItsPeriodExactlyAsFmodDoesIt) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* why;
    float time, period;
  } cases[] = {
      {"inside the period", 0.5f, 0.9f},
      {"at its start", 0, 0.9f},
      {"a negative zero keeps its sign", -0.0f, 0.9f},
      {"at its end", 0.9f, 0.9f},
      {"a frame past its end", 0.9f + 1 / 60.f, 0.9f},
      {"just short of two periods", std::nextafter(1.8f, 0.f), 0.9f},
      {"two periods exactly, where taking one off would leave a whole one", 1.8f, 0.9f},
      {"several periods, after a long frame", 5.3f, 0.9f},
      {"before its start", -0.3f, 0.9f},
      {"a period of one ulp", 1e-30f, 1e-45f},
      {"the largest times", std::numeric_limits<float>::max(), std::numeric_limits<float>::max() / 1.5f},
      {"an endless period", 3, kInf},
      {"no number", kNan, 0.9f},
      {"no period", 0.5f, kNan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    float want = std::fmod(c.time, c.period), got = EyeCatcher::Wrap(c.time, c.period);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << got << " " << want;
    }
  }
}

}  // namespace
}  // namespace fc::test
