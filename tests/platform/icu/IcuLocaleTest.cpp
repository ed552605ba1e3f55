#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>

#include "platform/icu/IcuLocale.h"

namespace fc {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

UtcTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return UtcTime(sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss));
}

const char* const kGameLocales[] = {"de-DE", "en-US", "fr-FR", "ja-JP", "ko-KR",
                                    "ru-RU", "pt-BR", "es-ES", "zh-CN"};

TEST(IcuLocale, NumberSymbolsAreIcusAsItGivesThem) {
  struct Case {
    const char* tag;
    NumberSymbols expected;
  };
  const Case cases[] = {
      {"de-DE", {",", ".", "-"}},           {"en-US", {".", ",", "-"}},
      {"fr-FR", {",", "\u202F", "-"}},       // narrow no-break space
      {"ru-RU", {",", "\u00A0", "-"}},       // no-break space
      {"sv-SE", {",", "\u00A0", "\u2212"}},  // a real minus sign
  };
  for (const auto& c : cases) {
    auto locale = MakeIcuLocale(c.tag);
    EXPECT_EQ(locale->Tag(), c.tag);
    EXPECT_EQ(locale->Numbers().decimalSeparator, c.expected.decimalSeparator) << c.tag;
    EXPECT_EQ(locale->Numbers().groupSeparator, c.expected.groupSeparator) << c.tag;
    EXPECT_EQ(locale->Numbers().minusSign, c.expected.minusSign) << c.tag;
  }
}

TEST(IcuLocale, FormatsTheGeneralDateAndTimeInUtc) {
  struct Case {
    const char* tag;
    UtcTime t;
    const char* text;
  };
  const Case cases[] = {
      {"de-DE", At(2026, 12, 22, 10, 0, 0), "22.12.2026, 10:00:00"},
      {"de-DE", At(2026, 3, 5, 7, 8, 9), "5.3.2026, 07:08:09"},
      {"en-US", At(2026, 12, 22, 10, 0, 0), "12/22/2026, 10:00:00\u202FAM"},
      {"en-US", At(2026, 12, 22, 13, 5, 9), "12/22/2026, 1:05:09\u202FPM"},
  };
  for (const auto& c : cases) {
    auto locale = MakeIcuLocale(c.tag);
    // Below a second is dropped, not rounded.
    EXPECT_EQ(locale->FormatDateTime(c.t + 999ms), c.text) << c.tag;
    EXPECT_EQ(locale->ParseDateTime(c.text), c.t) << c.tag;
  }
}

TEST(IcuLocale, DateTimeRoundTripsToTheSecondInEveryGameLocale) {
  const UtcTime instants[] = {
      At(2026, 12, 22, 10, 0, 0), At(2026, 12, 22, 23, 59, 59), At(2000, 2, 29, 12, 0, 1),
      At(1970, 1, 1, 0, 0, 0),    At(2038, 1, 19, 3, 14, 8),    At(2099, 7, 4, 18, 30, 45),
  };
  for (const char* tag : kGameLocales) {
    auto locale = MakeIcuLocale(tag);
    for (UtcTime t : instants) {
      const std::string text = locale->FormatDateTime(t + 250ms);
      auto back = locale->ParseDateTime(text);
      ASSERT_TRUE(back.has_value()) << tag << ": \"" << text << "\" did not parse";
      EXPECT_EQ(*back, t) << tag << ": \"" << text << "\"";
    }
  }
}

TEST(IcuLocale, ParseReadsNothingFromTextItDidNotWrite) {
  auto de = MakeIcuLocale("de-DE");
  auto en = MakeIcuLocale("en-US");
  for (const char* text : {"", "   ", "garbage", "22.12.2026", "22.12.2026, 10:00:00 und mehr",
                           "x22.12.2026, 10:00:00", "32.12.2026, 10:00:00", "22.12.2026, 25:00:00"})
    EXPECT_FALSE(de->ParseDateTime(text).has_value()) << "\"" << text << "\"";
  // Another locale's form of the same instant.
  EXPECT_FALSE(en->ParseDateTime(de->FormatDateTime(At(2026, 12, 22, 10, 0, 0))).has_value());
  EXPECT_FALSE(de->ParseDateTime("\xff\xfe").has_value());
}

TEST(IcuLocale, FormatFloatIsTheShortestTextInTheLocalesSymbols) {
  struct Case {
    const char* tag;
    float value;
    const char* text;
  };
  const Case cases[] = {
      {"de-DE", 3.5f, "3,5"},   {"de-DE", 3.0f, "3"},
      {"en-US", 3.5f, "3.5"},   {"de-DE", -0.25f, "-0,25"},
      {"de-DE", 0.1f, "0,1"},   {"de-DE", 1234567.0f, "1234567"},
      {"fr-FR", 2.75f, "2,75"}, {"sv-SE", -2.5f, "\u22122,5"},
      {"ja-JP", 0.3f, "0.3"},   {"de-DE", 16777216.0f, "16777216"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeIcuLocale(c.tag)->FormatFloat(c.value), c.text) << c.tag;

  // Shortest, yet it reads back to the very same float.
  auto en = MakeIcuLocale("en-US");
  for (float v : {1.0f / 3.0f, 123.456f, 5.8f, 13.75f, FLT_MIN, FLT_MAX, -FLT_EPSILON}) {
    const std::string text = en->FormatFloat(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

TEST(IcuLocale, UnknownOrMalformedTagsBehaveAsEnUsAndKeepTheirText) {
  auto enUs = MakeIcuLocale("en-US");
  const UtcTime t = At(2026, 12, 22, 13, 5, 9);
  for (const char* tag : {"xx-YY", "!!", "", "en-US-x-", "qq"}) {
    auto locale = MakeIcuLocale(tag);
    EXPECT_EQ(locale->Tag(), tag);
    EXPECT_EQ(locale->Numbers().decimalSeparator, ".") << tag;
    EXPECT_EQ(locale->Numbers().groupSeparator, ",") << tag;
    EXPECT_EQ(locale->FormatDateTime(t), enUs->FormatDateTime(t)) << tag;
    EXPECT_EQ(locale->ParseDateTime(locale->FormatDateTime(t)), t) << tag;
    EXPECT_EQ(locale->FormatFloat(-1.5f), "-1.5") << tag;
  }
  // A region ICU does not know still gets its language; POSIX-style underscores are read too.
  for (const char* tag : {"de-XX", "de_DE"}) {
    auto locale = MakeIcuLocale(tag);
    EXPECT_EQ(locale->Numbers().decimalSeparator, ",") << tag;
    EXPECT_EQ(locale->FormatDateTime(At(2026, 12, 22, 10, 0, 0)), "22.12.2026, 10:00:00") << tag;
  }
}

}  // namespace
}  // namespace fc
