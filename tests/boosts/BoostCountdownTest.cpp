/*
 * Pins the text form of a boost's remaining time, "MM:SS", from both sides: Write turns seconds
 * into a label, and Read turns such a label back into seconds or gives nothullopt for any other
 * text tried here.
 */
#include <gtest/gtest.h>

#include "boosts/BoostCountdown.h"

namespace fc::test {
namespace {

TEST(BoostCountdown, WritesMinutesAndSecondsCutTowardZero) {
  struct Case {
    float seconds;
    const char* shown;
    const char* why;
  } cases[] = {
      {900, "15:00", "the longest boost at its first step"},
      {899.983f, "14:59", "one frame later the seconds are cut, not rounded"},
      {270, "04:30", "two digits each"},
      {0.5f, "00:00", "below a second"},
      {3599.9f, "59:59", "the last that fits"},
      {3600, "00:00", "hours are not shown"},
      {-3, "00:00", "nothing negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Starts out longer than any result, so text left over from an earlier label would show.
    std::string label = "previous text that is longer";
    countdown::Write(label, c.seconds);
    EXPECT_EQ(label, c.shown);
  }
}

TEST(BoostCountdown, ReadsOnlyWhatItWrites) {
  // "04:30" is 4 * 60 + 30 = 270. Near misses such as a single digit, a sign, 60 seconds or a
  // trailing blank give no value rather than a guess.
  struct Case {
    const char* label;
    std::optional<int> seconds;
  } cases[] = {
      {"04:30", 270},           {"00:01", 1},
      {"59:59", 3599},          {"4:30", std::nullopt},
      {"04:3", std::nullopt},   {"-1:30", std::nullopt},
      {"04:60", std::nullopt},  {"04-30", std::nullopt},
      {"04:30 ", std::nullopt}, {"", std::nullopt},
      {"+4:30", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(countdown::Read(c.label), c.seconds);
  }
}

}  // namespace
}  // namespace fc::test
