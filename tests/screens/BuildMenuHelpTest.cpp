// How long a dimmed price takes to earn, and how the menu writes that time.
#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "screens/BuildMenuHelp.h"

namespace fc::test {
namespace {

TEST(WaitText, SecondsThenMinutesThenHoursEachRoundedUp) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0.2, "in 1 s"},      {40, "in 40 s"},  {59.5, "in 60 s"}, {60, "in 1 min"},     {61, "in 2 min"},
      {7199, "in 120 min"}, {7200, "in 2 h"}, {7201, "in 3 h"},  {1e12, "in 9999+ h"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WaitText(c.seconds, "in # s", "in # min", "in # h"), c.text) << c.seconds;
  // The number goes where the language puts it.
  EXPECT_EQ(WaitText(150, "#秒後", "#分後", "#時間後"), "3分後");
}

TEST(SecondsToAfford, WhatIsMissingOverTheProfitAcrossSuffixes) {
  const NumberSymbols de{",", ".", "-"};
  EXPECT_DOUBLE_EQ(SecondsToAfford("8 k", "1,55 k", "200 ", de), 6450 / 200.0 * 60);
  EXPECT_DOUBLE_EQ(SecondsToAfford("2 M", "500 k", "1 M", de), 90);
  // Covered already: no wait; no profit or a text that is no amount: it cannot be said.
  EXPECT_DOUBLE_EQ(SecondsToAfford("1 k", "2 k", "10 ", de), 0);
  EXPECT_LT(SecondsToAfford("1 k", "500 ", "0 ", de), 0);
  EXPECT_LT(SecondsToAfford("1 k", "500 ", "", de), 0);
  EXPECT_LT(SecondsToAfford("soon", "500 ", "10 ", de), 0);
}

}  // namespace
}  // namespace fc::test
