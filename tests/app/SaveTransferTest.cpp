/*
 * Checks the saved game's JSON form in both directions. One test sends a set of values through
 * ToJson and FromJson and expects them back equal; the other feeds FromJson one faulty text after
 * another and expects an ImportError with the right line and reason. The faulty texts mostly come
 * from one small builder whose fixed layout makes the expected line numbers countable.
 */
#include "app/SaveTransfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/icu/IcuLocale.h"

namespace fc::save_transfer {
namespace {

using ::testing::HasSubstr;

std::string File(const std::string& values,
                 const std::string& head = "\"format\": \"Forecourt saved game\",\n  \"version\": 1,\n") {
  return "{\n  " + head + "  \"values\": {\n" + values + "\n  }\n}\n";
}

TEST(SaveTransfer, WhatIsExportedReadsBackTheSame) {
  // Covers what a writer could lose: quotes, a backslash, a line break and non-Latin text, an
  // empty text, and the lowest int. That one is written as a subtraction because 2147483648 does
  // not fit an int literal.
  const Values values = {{"CurrentMoney", std::string("1,62 k")},
                         {"DiamondsCount", 55},
                         {"LanguageCode", std::string("zh \"quoted\" \\ \n 北京")},
                         {"LastActive", std::string("22.12.2026, 10:00:00")},
                         {"Pump_3_Lvl", -2147483647 - 1},
                         {"SaveLocale", std::string("de-DE")},
                         {"CurrentProfitPerMinute", std::string("")}};
  auto en = MakeIcuLocale("en-US");  // the file's own locale is the one that reads it
  EXPECT_EQ(FromJson(ToJson(values), *en), values);
}

// Refused with the line of the offending key and the reason.
TEST(SaveTransfer, AnythingTheGameWouldMisreadIsRefusedWithItsLine) {
  // The reader's locale counts only where the file names none: the US date alone is refused as
  // de-DE, while the German date after a SaveLocale of en-US is refused as en-US.
  auto de = MakeIcuLocale("de-DE");
  struct Case {
    std::string text;
    std::size_t line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {File("    \"DiamondsCount\": 55,\n    \"Diamonds\": 5"), 6,
       "\"Diamonds\" is not a key of the saved game"},
      {File("    \"DiamondsCount\": \"55\""), 5,
       "\"DiamondsCount\" holds a text; a whole number is expected"},
      {File("    \"CurrentMoney\": 1500"), 5, "\"CurrentMoney\" holds a number; a text is expected"},
      {File("    \"DiamondsCount\": 5.5"), 5, "holds a number with decimals"},
      {File("    \"DiamondsCount\": 4294967296"), 5, "out of range"},
      {File("    \"SoundStatus\": true"), 5, "holds true or false"},
      {File("    \"CurrentMoney\": \"1,5 kk\""), 5, "\"kk\" is no suffix"},
      {File("    \"CurrentMoney\": \"5 k k\""), 5, "words follow its suffix"},
      {File("    \"CurrentMoney\": \"1,5,0 k\""), 5, "is not a number in the notation of the save"},
      {File("    \"CurrentMoney\": \"1500\""), 5, "it has no suffix field"},
      {File("    \"TotalMoney\": \"\""), 5, "an amount is expected"},
      {File("    \"LastActive\": \"12/22/2026, 10:00:00 AM\""), 5,
       "is not a date and time in the notation of de-DE"},
      {File("    \"ProcessingTimeInSeconds\": \"eins\""), 5, "is not a number"},
      {File("    \"SaveLocale\": \"en-US\",\n    \"LastActive\": \"22.12.2026, 10:00:00\""), 6,
       "in the notation of en-US"},
      {File("    \"DiamondsCount\": 1,\n    \"DiamondsCount\": 2"), 6, "\"DiamondsCount\" is there twice"},
      {File("    \"DiamondsCount\": 1,\n    \"Pump_0_Lvl\": 2,\n  "), 8, "not JSON"},
      {File("    \"DiamondsCount\": 1", "\"format\": \"Forecourt saved game\",\n  \"version\": 2,\n"), 3,
       "version 2"},
      {File("    \"DiamondsCount\": 1", "\"version\": 1,\n"), 1, "not an exported saved game"},
      {File("", "\"format\": \"Forecourt saved game\",\n  \"version\": 1,\n  \"extra\": 1,\n"), 4,
       "\"extra\" is not part"},
      {"[1, 2]", 1, "not an exported saved game"},
      {"", 1, "not JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Reaching ADD_FAILURE means the text was accepted. An exception of another type is not caught
    // here and fails the test as well.
    try {
      FromJson(c.text, *de);
      ADD_FAILURE() << "accepted";
    } catch (const ImportError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.reason));
    }
  }
}

}  // namespace
}  // namespace fc::save_transfer
