// The money and its "/min)" are two labels that read as one line: in every language and from the
// smallest amount to the widest suffix, "/min)" begins where the money's text ends, on its baseline,
// and the line stays on one line inside its panel, drawn smaller when it must be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Amount.h"
#include "localization/TranslateTextFields.h"
#include "localization/TranslationCatalogue.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "render/FontLibrary.h"
#include "render/FrameRenderer.h"
#include "render/RenderFixture.h"

namespace fc::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

const UiElement& ElementOf(const std::vector<UiElement>& order, const SceneObject& o) {
  for (const UiElement& e : order)
    if (e.object == &o) return e;
  throw std::runtime_error(o.Name() + " is not drawn");
}

TEST(MoneyLine, MinuteFollowsTheMoneyOnItsBaselineInEveryLanguageAtEverySuffix) {
  MainFieldFrame f(kWidth, kHeight);
  FontLibrary& fonts = f.Frame().Renderer().Fonts();
  Scene& scene = f.GetScene();
  auto* language = scene.FindComponent<TranslateTextFields>(true);
  SceneObject& money = *scene.FindAny("CoinsField");
  SceneObject& minute = *scene.FindAny("MinText");
  SceneObject& panel = *scene.FindAny("MoneyPanel");
  // What the label shows, from a new game's (two blanks before the bracket) to the widest of each
  // suffix, whose profit text is just as wide.
  std::vector<std::string> texts = {"1,5 k  (+0 ", "620,00  (+0 "};
  for (std::string_view suffix : amount::kNumbersDesignations)
    texts.push_back("999,99 " + std::string(suffix) + " (+999,99 " + std::string(suffix));

  for (std::string_view code : TranslationCatalogue::kLanguageOrder) {
    language->ChangeLanguage(std::string(code));
    for (const std::string& text : texts) {
      money.Get<Text>()->text = text;
      const std::string where =
          "\"" + text + "\" + \"" + minute.Get<Text>()->text + "\" in " + std::string(code);
      std::vector<UiElement> order = UiLayout::DrawOrder(scene, kWidth, kHeight, &fonts);
      const UiElement& m = ElementOf(order, money);
      const UiElement& n = ElementOf(order, minute);
      const ScreenRect box = ElementOf(order, panel).rect;
      // Each label drawn as the renderer draws it: one line, in the rectangle the row gave it.
      auto draw = [&](const UiElement& e) {
        const Text& t = *e.object->Get<Text>();
        return fonts.Draw(t.text, fonts.FaceOf(t.font), static_cast<float>(t.fontSize) * e.scale, t.bold,
                          t.color, e.rect, t.alignment);
      };
      FontLibrary::TextFit mf = draw(m), nf = draw(n);
      EXPECT_TRUE(mf.fits && mf.lines == 1) << where << ": the money does not fit its place";
      EXPECT_TRUE(nf.fits && nf.lines == 1) << where << ": \"/min)\" does not fit its place";
      // Left-aligned, the money's text ends at its rectangle's left edge plus its width.
      EXPECT_NEAR(n.rect.x, m.rect.x + mf.width, 1.5f) << where << ": a gap or an overlap before \"/min)\"";
      // Centred in their rectangles, the lines sit on one baseline.
      auto baseline = [&](const UiElement& e, const FontLibrary::TextFit& fit) {
        const Text& t = *e.object->Get<Text>();
        TextExtent x = fonts.Extent(t.text, t.font, static_cast<float>(fit.pixelSize), t.bold);
        return e.rect.y + (e.rect.h - fit.height) / 2 + x.ascent;
      };
      EXPECT_NEAR(baseline(m, mf), baseline(n, nf), 1.0f) << where << ": not on one baseline";
      EXPECT_LE(n.rect.x + nf.width, box.x + box.w) << where << ": the line runs out of its panel";
    }
  }
}

// The welcome screen's cap, "Maximum offline work time: 23,5 hours", is three labels that read as one
// line centred under the slider, however long the phrase of the language or the cap bought in the shop.
TEST(MoneyLine, TheWelcomeCapReadsAsOneCentredLineInEveryLanguage) {
  MainFieldFrame f(kWidth, kHeight);
  FontLibrary& fonts = f.Frame().Renderer().Fonts();
  Scene& scene = f.GetScene();
  auto* language = scene.FindComponent<TranslateTextFields>(true);
  SceneObject& welcome = *scene.FindAny("WelcomeCanvas");
  welcome.SetActive(true);
  SceneObject& row = *welcome.Find("Popup/maxIncomeString");
  SceneObject& value = *row.Find("MaxIncomeValue");
  const std::vector<SceneObject*> parts = {row.Find("welcomeMaxHoursPhraseText"), &value,
                                           row.Find("welcomeMaxHoursText")};
  for (std::string_view code : TranslationCatalogue::kLanguageOrder) {
    language->ChangeLanguage(std::string(code));
    for (const char* cap : {"3", "23,5", "1000,5"}) {
      value.Get<Text>()->text = cap;
      const std::string where = std::string("cap ") + cap + " in " + std::string(code);
      std::vector<UiElement> order = UiLayout::DrawOrder(scene, kWidth, kHeight, &fonts);
      const ScreenRect box = ElementOf(order, row).rect;
      float left = 0, right = 0;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const UiElement& e = ElementOf(order, *parts[i]);
        const Text& t = *parts[i]->Get<Text>();
        FontLibrary::TextFit fit =
            fonts.Draw(t.text, fonts.FaceOf(t.font), static_cast<float>(t.fontSize) * e.scale, t.bold,
                       t.color, e.rect, t.alignment);
        EXPECT_TRUE(fit.fits && fit.lines == 1) << where << ": \"" << t.text << "\" does not fit its place";
        if (i == 0) left = e.rect.x;
        // A blank's width at least between two words, so "23,5hours" never runs together.
        if (i > 0) {
          EXPECT_GE(e.rect.x - right, 3.0f) << where << ": no gap before \"" << t.text << "\"";
        }
        right = e.rect.x + fit.width;
      }
      EXPECT_GE(left, box.x) << where;
      EXPECT_LE(right, box.x + box.w) << where;
      EXPECT_NEAR(left - box.x, box.x + box.w - right, 3.0f) << where << ": the line is not centred";
    }
  }
}

}  // namespace
}  // namespace fc::test
