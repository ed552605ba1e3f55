// The language choice on a scene that binds only a few of the label fields, as the game's scene does
// while some canvases are still to come.
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "localization/TranslateTextFields.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The match is exact: "german" in lower case and a language outside the nine, such as Italian,
// both fall back to "en".
TEST(LanguageCodes, TheSystemLanguageGivesOneOfTheNineCodesOrEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"German", "de"},  {"Korean", "ko"},  {"Chinese", "zh"}, {"Japanese", "ja"},
      {"French", "fr"},  {"Spanish", "es"}, {"Russian", "ru"}, {"Portuguese", "pt"},
      {"English", "en"}, {"Italian", "en"}, {"german", "en"},  {"", "en"},
  };
  for (const auto& [language, code] : cases)
    EXPECT_EQ(TranslateTextFields::CodeOfLanguage(language), code) << language;
}

class LanguageLabels : public ::testing::Test {
 protected:
  LanguageLabels() : t(RegisterGameTypes) {}
  // The device language has to be set before the scene loads and its first frame runs, because the
  // labels are written during that start. Each test calls this first: fields stays null until the
  // lookup here.
  void Start(const char* deviceLanguage) {
    t.device().SetSystemLanguage(deviceLanguage);
    t.Load("LanguageLabels");
    t.Frames(1);
    fields = t.scene().FindComponent<TranslateTextFields>();
  }
  // The name must belong to an object under UI that carries a Text, as the result is dereferenced
  // at once.
  Text& Label(const char* name) { return *t.scene().FindPath(std::string("UI/") + name)->Get<Text>(); }
  Toggle& Switch(const char* name) { return *t.scene().FindPath(std::string("UI/") + name)->Get<Toggle>(); }
  // Counts over the whole log, so the number adds up across a test: 1 after the start, 2 after one
  // language change.
  std::size_t Refreshes() {
    std::size_t n = 0;
    for (const std::string& line : t.log().Lines()) n += line == "UPDATE TEXT";
    return n;
  }
  TestEngine t;
  TranslateTextFields* fields = nullptr;
};

TEST_F(LanguageLabels, TheStartWritesTheBoundLabelsAndSkipsTheUnsetOnes) {
  Start("Korean");
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->allFields.size(), 3u) << "only the labels the scene sets";
  // The test assets have no PO files, so the texts are their keys.
  EXPECT_EQ(Label("Build").text, "BUILDINGS");
  EXPECT_EQ(Label("Title").text, "BUILDINGS");
  for (const char* name : {"Build", "Title", "Result"}) EXPECT_EQ(Label(name).font, "Korean face") << name;
  EXPECT_TRUE(Switch("Korean").isOn);
  EXPECT_FALSE(Switch("French").isOn) << "one toggle of the group is on";
  EXPECT_EQ(t.scene().FindPath("UI/Flag")->Get<Image>()->sprite, "flag_ko");
  EXPECT_EQ(Refreshes(), 1u);
  EXPECT_FALSE(t.store().HasKey("LanguageCode")) << "switching the toggle on at the start chose nothing";
}

TEST_F(LanguageLabels, AChangeLeavesTheOfferResultToTheOfferButGivesItTheFont) {
  Start("Korean");
  // Taken before the change, so the comparison below shows that the label kept its text while its
  // font was replaced.
  const std::string result = Label("Result").text;
  fields->ChangeLanguage("fr");
  EXPECT_EQ(Label("Result").text, result);
  for (const char* name : {"Build", "Title", "Result"}) EXPECT_EQ(Label(name).font, "General face") << name;
  EXPECT_EQ(t.scene().FindPath("UI/Flag")->Get<Image>()->sprite, "flag_fr");
  EXPECT_EQ(t.store().GetString("LanguageCode", ""), "fr");
  EXPECT_EQ(t.store().FlushCount(), 0u) << "the save cycle flushes it with the rest";
  EXPECT_EQ(Refreshes(), 2u);
  // The longer code is refused with an exception and leaves the language as it was, so "fr" is
  // still current afterwards.
  EXPECT_THROW(fields->ChangeLanguage("fr-FR"), std::invalid_argument);
  EXPECT_EQ(fields->GetCurrentLang(), "fr");
}

}  // namespace
}  // namespace fc::test
