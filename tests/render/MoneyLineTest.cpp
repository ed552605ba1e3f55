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

}  // namespace
}  // namespace fc::test
