// The translation catalogue: the nine PO files as shipped, the lookup rules, and files that are broken
// or missing.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "localization/TranslationCatalogue.h"
#include "platform/Log.h"
#include "platform/gettext/GettextPoReader.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The keys in the order every language map holds them.
const std::vector<std::string> kKeys = {
    "BUILDINGS",
    "SETTINGS",
    "CONTACT US",
    "English",
    "LANGUAGES",
    "Language",
    "SHOP",
    "Professional team",
    "Increase the speed of customer service x2 for 7 minutes",
    "Fast payments",
    "Increase the speed of customer service x5 for 15 minutes",
    "Tax cuts",
    "Income Boost x2 for 7 minutes",
    "Marketing campaign",
    "Income Boost x5 for 15 minutes",
    "Loyal customers",
    "Increase passive income collection time by 30 minutes",
    "Artificial intelligence",
    "Increase passive income collection time by 1.5 hours",
    "Regular",
    "Plus",
    "Premium",
    "Supreme",
    "Pumps",
    "Services",
    "Cafe",
    "Hot coffee and delicious cakes!",
    "Car wash",
    "Here customers can wash cars",
    "Hot Dog",
    "Hungry? Run to us!",
    "Car service",
    "Repair shop in case of breakdown",
    "Pizza",
    "Delicious pizza for the road",
    "Ramen",
    "Asian food for real fans!",
    "REWARD FOR YOU",
    "Time accelerator",
    "Increase the speed of payments",
    "Get it!",
    "Manager's hand",
    "Increase your profit",
    "Stack of banknotes",
    "Get cash reward",
    "WELCOME!",
    "While you were away you earned...",
    "Get x2",
    "You were gone:",
    "hours",
    "Maximum offline work time:",
    "Increase time",
    "Get x3",
    "/min)",
    "/car",
    "X2 for 2 minutes",
    "X4 for 1 minute",
    "X3 for 1.5 minutes",
    "Take this!",
    "The station worked without you for:",
    "10/car per level",
    "540/car per level",
    "60 k/car per level",
    "20 M/car per level",
    "36/car per level",
    "4,4 k/car per level",
    "830 k/car per level",
    "440 M/car per level",
    "14 B/car per level",
    "500 B/car per level",
    "minutes",
    "Hello boss!\nCongratulations on purchasing your own gas station.",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text over two lines
    "What it will be like depends only on you.\nBuild fuel pumps, open cafes and other services, attract "
    "customers.",
    "Increase your income and turn your gas station into a thriving empire!",
    "Let's go!",
    "CONGRATULATIONS!",
    "You have taken the first steps towards building your own unique petrol station!",
    "Your buildings can be improved to receive more income from customers.",
    "The petrol station will continue to serve customers and generate income for some time, even if you "
    "leave the game.",
    "RATE US!",
    "Greetings, dear player!",
    "Do you like our game? It was created by two novice developers. If you're having a good time, could you "
    "rate our game?",
    "Your support will help us continue to develop games and to delight our players.",
    "Rate now!",
    "CONSTRUCTION",
    "Skip tutorial",
    "Let's build your first petrol pump! To do this, let's go to the buildings menu.",
    "INCOME",
    "Your petrol station has begun to generate stable income from its customers!",
    "Next",
    "SERVICES",
    "Your customers leave immediately after refueling the car. Let's build a cafe so that after refueling, "
    "customers can come in and have a coffee!",
    "in # s",
    "in # min",
    "in # h",
};

// key, then the text in en, fr, zh, ja, ru, de, es, ko, pt.
const std::vector<std::vector<std::string>> kTellingRows = {
    {"English", "English", "Français", "中国人", "日本語", "Русский", "Deutsch", "Español", "한국인",
     "Português"},
    {"BUILDINGS", "BUILDINGS", "BÂTIMENTS", "建筑物", "建物", "ПОСТРОЙКИ", "GEBÄUDE", "EDIFICIOS", "건물",
     "EDIFÍCIOS"},
    {"Language", "Language", "Langue", "语言", "言語", "Язык", "Sprache", "Idioma", "언어", "Linguagem"},
    {"Next", "Next", "Suivant", "下一个", "次", "Дальше", "Nächste", "Próximo", "다음", "Próximo"},
    {"/car", "/car", "/auto", "/车", "/車", "/авто", "/Auto", "/coche", "/자동차", "/auto"},
    {"/min)", "/min)", "/min)", "/分钟)", "/分)", "/мин)", "/Min)", "/min)", "/분)", "/min)"},
    {"Get it!", "Get it！", "L'obtenir!", "得到它！", "それを得る！", "Получить!", "Erhalten!", "¡Conseguir!",
     "얻다!", "Pegar!"},
    {"WELCOME!", "WELCOME！", "BIENVENU!", "欢迎！", "いらっしゃいませ！", "ДОБРО ПОЖАЛОВАТЬ!", "WILLKOMMEN!",
     "¡BIENVENIDO!", "환영합니다", "BEM-VINDO!"},
    {"Take this!", "Take this!", "Prends ça!", "拿着它！", "これを取る！", "Забрать!", "Nimm das!",
     "¡Toma esto!", "이것을 받아라!", "Pegue isso!"},
    {"Increase time", "Increase time", "Augmenter\nle temps", "增加时间", "時間を増やす", "Увеличить время",
     "Zeit verlängern", "Aumentar \nel tiempo", "시간을 늘린다", "Aumentar o tempo"},
    {"X3 for 1.5 minutes", "X3 for 1.5 minutes", "X3 pendant 1,5 minutes", "X3 1.5 分钟", "X3 1.5 分間",
     "Х3 на 1.5 минуты", "X3 für 1,5 Minuten", "X3 por 1,5 minutos", "1.5분 동안 X3", "X3 por 1,5 minutos"},
    {"4,4 k/car per level", "4,4 k/car per level", "4,4 k/auto par niveau", "每级 4,4 k/车",
     "レベルあたり 4,4 k/車", "4,4 k/авто за уровень", "4,4 k/Auto pro Level", "4,4 k/coche por nivel",
     "레벨당 4,4 k/자동차", "4,4 k/auto por nível"},
    {"Income Boost x2 for 7 minutes", "Income Boost x2 for 7 minutes",
     "Augmentez des revenus x2 pendant 7 minutes", "收入提升 x2，持续 \n7分钟", "7分間収入ブーストx2",
     "Увеличение дохода x2 на 7 минут", "Einkommenssteigerung x2 um 7 Minuten",
     "Aumento de ingresos x2 durante 7 minutos", "7분 동안 수입 증가 x2",
     "Aumento de renda x2 por 7 minutos"},
};

// The catalogue is built on the first call and shared by the tests that read the shipped files, so
// those files are parsed once per process. It is handed out as const, and the reference stays
// valid after the call because the object is static.
const TranslationCatalogue& Shipped(std::vector<std::string>* problems = nullptr) {
  // Declared before the catalogue because Build writes into it: function-local statics are
  // initialised in the order control reaches them. Being static, it also keeps the messages of
  // that one build for later callers.
  static MemoryLog log;
  static const TranslationCatalogue catalogue =
      TranslationCatalogue::Build(GettextPoReader(), GameAssets() / "locale", log);
  // Copied on each call that asks for it, so a test sees the messages of the build even when an
  // earlier test triggered it.
  if (problems) *problems = log.Lines();
  return catalogue;
}

// This is the check that each key is really present. Translate answers an unknown key with the key
// itself, so a lookup alone cannot tell a missing entry from one whose text equals its key.
TEST(ShippedCatalogue, EveryLanguageHoldsEachKeyOnceInTheKeyOrderAndEveryFileReadsCleanly) {
  std::vector<std::string> problems;
  const TranslationCatalogue& c = Shipped(&problems);
  // The streamed front() is evaluated only when the expectation fails, that is when the list holds
  // at least one line, so it is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(c.LanguageCount(), 9u);
  for (std::string_view code : TranslationCatalogue::kLanguageOrder) {
    SCOPED_TRACE(std::string(code));
    const TranslationCatalogue::Language* map = c.Find(code);
    // An assertion rather than an expectation, since the pointer is dereferenced right after.
    ASSERT_NE(map, nullptr);
    // A key given twice is an error of the PO parser (and would leave the language empty); a key
    // missing, misspelt or moved shows here.
    auto held = map->Keys();
    // Copied into strings so the whole list can be compared with kKeys. Vector equality covers
    // length and position, so an extra key fails as well as a missing or moved one.
    std::vector<std::string> keys(held.begin(), held.end());
    EXPECT_EQ(keys, kKeys);
  }
}

TEST(ShippedCatalogue, EnglishIsTheKeyItselfButForTheTwoFullWidthExclamationMarks) {
  for (const std::string& key : kKeys) {
    std::string expected = key;
    // Drops the one-byte ASCII mark and appends U+FF01: "Get it!" has 7 bytes, the first 6 are
    // kept, and the full-width mark follows.
    if (key == "Get it!" || key == "WELCOME!") expected = key.substr(0, key.size() - 1) + "\uFF01";
    EXPECT_EQ(Shipped().Translate("en", key), expected);
  }
}

// Unlike the convention checks, this compares complete texts, so a changed blank, line break or
// punctuation mark in one of these rows fails.
TEST(ShippedCatalogue, TheTellingRowsAreHeldCharacterForCharacter) {
  for (const auto& row : kTellingRows) {
    // Column 0 of a row is the key, so language i stands in column i + 1. For the row "Next", i =
    // 1 is fr and reads row[2], "Suivant". Each row therefore needs one entry more than
    // kLanguageOrder has; a shorter row would be read past its end.
    for (std::size_t i = 0; i < TranslationCatalogue::kLanguageOrder.size(); ++i) {
      // The table's columns are en, fr, zh, ja, ru, de, es, ko, pt: the order the maps are built in.
      std::string_view code = TranslationCatalogue::kLanguageOrder[i];
      SCOPED_TRACE(row[0] + " in " + std::string(code));
      EXPECT_EQ(Shipped().Translate(code, row[0]), row[i + 1]);
    }
  }
}

// What a translator can get wrong without noticing: numbers and suffixes, the no-break spaces of three
// French texts, full-width marks in Chinese, the Cyrillic multiplier.
TEST(ShippedCatalogue, TranslationsFollowTheConventionsOfTheirLanguage) {
  // Digits, an optional comma fraction, an optional blank and suffix, then a slash. "4,4 k/car per
  // level" yields "4,4 k/" and "10/car per level" yields "10/". "/min)" has no digit before its
  // slash and "X3 for 1.5 minutes" has no slash, so neither is checked here.
  const std::regex money(R"(\d+(,\d+)? ?[kMB]?/)");
  const std::string nbsp = "\u00A0";
  // Counts texts, not spaces: a text with several no-break spaces adds one.
  int frenchWithNbsp = 0;
  for (const std::string& key : kKeys) {
    for (std::string_view code : TranslationCatalogue::kLanguageOrder) {
      SCOPED_TRACE(key + " in " + std::string(code));
      std::string text = Shipped().Translate(code, key);
      std::smatch m;
      // The match is searched in the key, not in the translation, and refers into the key's
      // characters, so it must not outlive the key. The translation then has to hold the matched
      // piece unchanged, slash included, wherever its word order puts it.
      if (std::regex_search(key, m, money)) {
        EXPECT_NE(text.find(m.str()), std::string::npos) << text;
      }
      // A French text without a no-break space skips this branch entirely. One whose no-break
      // space was replaced by an ordinary blank is therefore noticed only by the count after the
      // loops.
      if (code == "fr" && text.find(nbsp) != std::string::npos) {
        ++frenchWithNbsp;
        EXPECT_NE(text.find(nbsp + "!"), std::string::npos) << "the space belongs before a \"!\"";
      }
      if (code == "zh") {
        // A search for single ASCII bytes is sound on UTF-8 text, because the bytes of a
        // multi-byte character are all above 0x7F. A full-width mark is thus not mistaken for its
        // ASCII counterpart.
        EXPECT_EQ(text.find_first_of("!?:"), std::string::npos) << text;
      }
      // Applies to keys that begin with a capital Latin X, such as "X2 for 2 minutes"; the
      // lower-case x2 inside "Income Boost x2 for 7 minutes" is not looked at. The expected U+0425
      // looks like the Latin letter but is another character.
      if (code == "ru" && key.starts_with('X')) {
        EXPECT_EQ(text.rfind("\u0425", 0), 0u) << text;
      }
    }
  }
  // An exact count, so a no-break space that gets lost fails here, and so does a further French
  // text that gains one, until the number is changed with it.
  EXPECT_EQ(frenchWithNbsp, 3);
}

TEST(CatalogueLookup, FollowsTheKeyExactly) {
  struct Case {
    const char* code;
    const char* key;
    const char* text;
    const char* why;
  };
  // Where text equals key, the case shows either an identity entry or the fallback; the why column
  // says which is meant and names the case on failure.
  const Case cases[] = {
      {"en", "BUILDINGS", "BUILDINGS", "the English map is the identity"},
      {"fr", "BUILDINGS", "B\u00C2TIMENTS", "a translated key"},
      {"en", "Get it!", "Get it\uFF01", "one of the two English texts that differ from their key"},
      {"ko", "WELCOME!", "\uD658\uC601\uD569\uB2C8\uB2E4", "no exclamation mark in Korean"},
      {"it", "SHOP", "SHOP", "a language the catalogue lacks gives the key"},
      {"", "SHOP", "SHOP", "so does an empty code"},
      {"fr", "Shop", "Shop", "another letter case is another key"},
      {"fr", "Increase time", "Augmenter\nle temps", "a line break the key does not have"},
      {"fr", "Hello boss! Congratulations on purchasing your own gas station.",
       "Hello boss! Congratulations on purchasing your own gas station.",
       "the key holds a line break, not a blank"},
      {"de", "Hello boss!\nCongratulations on purchasing your own gas station.",
       "Hallo Chef!\nGl\u00FCckwunsch zum Kauf deiner eigenen Tankstelle.", "found with the line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Shipped().Translate(c.code, c.key), c.text);
  }
}

// Uses a catalogue filled by hand, so it does not depend on any PO file. The English text ends in
// U+FF01 and the key in an ASCII mark, which is what makes a fallback to English distinguishable
// from a fallback to the key.
TEST(CatalogueLookup, AKeyMissingFromALanguageGivesTheKeyNotTheEnglishText) {
  TranslationCatalogue c;
  TranslationCatalogue::Language en, fr, fr2;
  en.Add("Get it!", "Get it\uFF01");
  fr.Add("Next", "Suivant");
  fr2.Add("Next", "Plus loin");
  // The refused Add must also leave the first text in place: the lookup at the end expects "Plus
  // loin", not "Encore".
  EXPECT_FALSE(fr2.Add("Next", "Encore")) << "a key is added once";
  c.Put("en", std::move(en));
  c.Put("fr", std::move(fr));
  c.Put("fr", std::move(fr2));  // replaces the map under "fr"
  // Three calls of Put but two distinct codes, so the second map for "fr" took the place of the
  // first instead of being counted beside it.
  EXPECT_EQ(c.LanguageCount(), 2u);
  EXPECT_EQ(c.Translate("fr", "Get it!"), "Get it!");
  EXPECT_EQ(c.Translate("fr", "Next"), "Plus loin");
}

TEST(CatalogueFiles, BrokenAndMissingFilesAreNamedWithTheLineAndTheirLanguagesShowTheKeys) {
  const auto folder = TestAssets() / "locale_broken";
  MemoryLog log;
  TranslationCatalogue c = TranslationCatalogue::Build(GettextPoReader(), folder, log);
  // Looks for a piece of text in any logged line, so the checks below depend neither on the order
  // of the messages nor on what surrounds the piece.
  auto logged = [&](const std::string& what) {
    for (const std::string& line : log.Lines())
      if (line.find(what) != std::string::npos) return true;
    return false;
  };
  // The folder is part of what is searched for, so the messages must name the file by its full
  // path and not just by its name.
  const std::string dir = folder.string() + "/";
  // The string left open on line 6 is noticed at the end of the line, so gettext (msgfmt too) names line 7.
  EXPECT_TRUE(logged(dir + "fr.po:7: end-of-line within string"));
  EXPECT_TRUE(logged(dir + "de.po:8: duplicate message definition"));
  EXPECT_TRUE(logged(dir + "es.po: the header declares charset=iso-8859-1"));
  EXPECT_TRUE(logged(dir + "ja.po: cannot be opened: No such file or directory"));
  // Logged in addition to the parser's own message for fr.po: one gives the cause, the other what
  // it means for the player.
  EXPECT_TRUE(logged(dir + "fr.po is not used: the texts in \"fr\" are their English keys"));
  // Only the path is searched for, so a message of any kind about this file would fail the check.
  EXPECT_FALSE(logged(dir + "en.po")) << "the good file raises nothing";

  // Languages whose file is broken or absent still count; they are present without entries, and
  // their lookups fall back to the key.
  EXPECT_EQ(c.LanguageCount(), 9u);
  EXPECT_EQ(c.Translate("fr", "Next"), "Next")
      << "nothing of a broken file is used, not even its good entries";
  EXPECT_EQ(c.Translate("de", "SHOP"), "SHOP");
  EXPECT_EQ(c.Translate("es", "Cafe"), "Cafe");
  // The text differs from its key, which proves that the good file was really read; the two
  // lookups after it would give the same answer from an empty map.
  EXPECT_EQ(c.Translate("en", "SHOP"), "Shop!");
  EXPECT_EQ(c.Translate("en", "Next"), "Next") << "an entry marked for review is not shown, as gettext does";
  EXPECT_EQ(c.Translate("en", "Pumps"), "Pumps") << "nor is an untranslated one";
  // In a PO file the header is stored as the translation of the empty string, so a reader that
  // kept it would return the header's fields here.
  EXPECT_EQ(c.Translate("en", ""), "") << "the header is no entry";
}

}  // namespace
}  // namespace fc::test
