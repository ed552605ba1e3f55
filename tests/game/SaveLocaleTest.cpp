#include "game/SaveLocale.h"

#include <gtest/gtest.h>

#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/icu/IcuLocale.h"

namespace fc::save_locale {
namespace {

struct Save {
  MemoryStore store;
  MemoryLog log;
  FakeDevice device;
  explicit Save(std::string_view tag) : device(MakeIcuLocale(tag), MakeIcuLocale) {}
  void Start() { BringIntoCurrentLocale(store, device, log); }
};

TEST(SaveLocale, TextsOfAnotherLocaleAreRewrittenOnceAndOtherKeysAreLeftAlone) {
  struct Case {
    const char* from;
    const char* to;
    const char* written;
    const char* read;
  };
  // The figures of a player whose locale changed: before, "1,63 k" read as 163 k under en-US.
  const Case cases[] = {
      {"de-DE", "en-US", "1,63 k", "1.63 k"},          {"en-US", "de-DE", "15.30 k", "15,30 k"},
      {"de-DE", "sv-SE", "-0,004 M", "\u22120,004 M"},  // Swedish writes the minus as U+2212
      {"de-DE", "de-AT", "1,63 k", "1,63 k"},           // the same symbols: nothing to rewrite
      {"en-US", "de-DE", "1,500.25 ", "1500,25 "},      // a group separator is read, not kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + ": " + c.written);
    Save s(c.to);
    s.store.SetString(kKey, c.from);
    s.store.SetString("CurrentMoney", c.written);
    s.store.SetString("Building_5_UpgradePrice", c.written);
    s.store.SetString("LanguageCode", "de");  // not a number: never touched
    s.Start();
    EXPECT_EQ(s.store.GetString("CurrentMoney", ""), c.read);
    EXPECT_EQ(s.store.GetString("Building_5_UpgradePrice", ""), c.read);
    EXPECT_EQ(s.store.GetString("LanguageCode", ""), "de");
    EXPECT_EQ(s.store.GetString(kKey, ""), c.to);
    EXPECT_FALSE(s.store.HasKey(kConversionKey));
    s.Start();  // a second start under the same locale changes nothing more
    EXPECT_EQ(s.store.GetString("CurrentMoney", ""), c.read);
  }
}

TEST(SaveLocale, TheTimeStampIsReadInTheWritersLocale) {
  // en-GB shares en-US's number symbols but writes the day first: 12 January, not 1 December.
  Save s("en-GB");
  s.store.SetString(kKey, "en-US");
  s.store.SetString("LastActive", "1/12/2026, 9:05:00\u202fAM");
  s.Start();
  EXPECT_EQ(s.store.GetString("LastActive", ""), "12/01/2026, 09:05:00");
}

TEST(SaveLocale, ASaveThatRecordsNoLocaleIsReadAsItIs) {
  Save s("en-US");
  s.store.SetString("CurrentMoney", "1,63 k");
  s.Start();
  EXPECT_EQ(s.store.GetString("CurrentMoney", ""), "1,63 k");
  EXPECT_EQ(s.store.GetString(kKey, ""), "en-US");
}

TEST(SaveLocale, ATextTheWritersLocaleCannotReadIsLeftAndLogged) {
  Save s("en-US");
  s.store.SetString(kKey, "de-DE");
  s.store.SetString("CurrentMoney", "lots");
  s.store.SetString("TotalMoney", "2,5 M");
  s.Start();
  EXPECT_EQ(s.store.GetString("CurrentMoney", ""), "lots");
  EXPECT_EQ(s.store.GetString("TotalMoney", ""), "2.5 M");
  EXPECT_TRUE(s.log.Contains("CurrentMoney 'lots' cannot be read in the notation of de-DE"));
}

TEST(SaveLocale, AConversionCutShortIsFinishedAndNeverAppliedTwice) {
  // Killed after the record and the first rewrite: CurrentMoney is already in en-US's notation, the
  // recorded locale is still de-DE. Converting again from de-DE would make 1.63 k into 163 k.
  Save s("en-US");
  s.store.SetString(kKey, "de-DE");
  s.store.SetString(kConversionKey,
                    R"({"locale":"en-US","texts":{"CurrentMoney":"1.63 k","TotalMoney":"2.5 M"}})");
  s.store.SetString("CurrentMoney", "1.63 k");
  s.store.SetString("TotalMoney", "2,5 M");
  s.Start();
  EXPECT_EQ(s.store.GetString("CurrentMoney", ""), "1.63 k");
  EXPECT_EQ(s.store.GetString("TotalMoney", ""), "2.5 M");
  EXPECT_EQ(s.store.GetString(kKey, ""), "en-US");
  EXPECT_FALSE(s.store.HasKey(kConversionKey));
}

TEST(SaveLocale, AnUnfinishedConversionToAnotherLocaleIsFinishedThenConvertedOn) {
  Save s("de-DE");
  s.store.SetString(kKey, "fr-FR");
  s.store.SetString(kConversionKey, R"({"locale":"en-US","texts":{"CurrentMoney":"1.63 k"}})");
  s.store.SetString("CurrentMoney", "1,63 k");
  s.Start();
  EXPECT_EQ(s.store.GetString("CurrentMoney", ""), "1,63 k");
  EXPECT_EQ(s.store.GetString(kKey, ""), "de-DE");
  // A record that cannot be read is dropped, never guessed at.
  s.store.SetString(kConversionKey, "{not json");
  s.Start();
  EXPECT_FALSE(s.store.HasKey(kConversionKey));
  EXPECT_EQ(s.store.GetString("CurrentMoney", ""), "1,63 k");
}

}  // namespace
}  // namespace fc::save_locale
