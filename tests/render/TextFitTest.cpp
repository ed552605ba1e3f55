// Every text fits in every language: each label of each canvas of the game scene, hidden ones too, is
// drawn with the real fonts in the rectangle the layout gives it, after the label's own wrapping and
// shrinking, in each of the nine languages. A canvas added to the scene is covered without a change here.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "localization/TranslateTextFields.h"
#include "localization/TranslationCatalogue.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "render/FontLibrary.h"
#include "render/FrameRenderer.h"
#include "render/RenderFixture.h"

namespace fc::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's size, the canvases' reference resolution

std::string CodePoints(const std::vector<std::uint32_t>& cps) {
  std::string s;
  for (std::uint32_t cp : cps) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " U+%04X", cp);
    s += buf;
  }
  return s;
}

TEST(EveryTextFits, OnEveryCanvasInEveryLanguage) {
  MainFieldFrame f(kWidth, kHeight);
  FontLibrary& fonts = f.Frame().Renderer().Fonts();
  auto* language = f.GetScene().FindComponent<TranslateTextFields>(true);
  ASSERT_NE(language, nullptr);
  const std::set<const Text*> translated(language->allFields.begin(), language->allFields.end());
  const std::vector<Canvas*> canvases = f.GetScene().FindComponents<Canvas>(true);

  std::set<const Text*> seen;
  for (std::string_view code : TranslationCatalogue::kLanguageOrder) {
    language->ChangeLanguage(std::string(code));
    for (const Canvas* canvas : canvases) {
      const float scale = UiLayout::ScaleFactor(*canvas, kWidth, kHeight);
      for (const Text* label : canvas->Object().GetInChildren<Text>(true)) {
        const Canvas* nearest = nullptr;
        for (const SceneObject* o = &label->Object(); o && !nearest; o = o->Parent())
          nearest = o->Get<Canvas>();
        if (nearest != canvas || label->text.empty()) continue;
        seen.insert(label);
        const std::string where =
            label->Object().Path() + " in \"" + std::string(code) + "\": \"" + label->text + "\"";
        const FontLibrary::Face face = fonts.FaceOf(label->font);
        // Only the translated labels change their text with the language; the others are the scene's
        // own, and a symbol there ("✕") comes from a symbol font on purpose.
        if (translated.contains(label)) {
          auto missing = fonts.MissingGlyphs(label->text, face);
          EXPECT_TRUE(missing.empty())
              << where << " has no glyph in the font \"" << label->font << "\" for" << CodePoints(missing);
        }
        const ScreenRect r = UiLayout::RectOf(label->Object(), kWidth, kHeight);
        const auto fit = fonts.Draw(label->text, face, static_cast<float>(label->fontSize) * scale,
                                    label->bold, label->color, r, label->alignment);
        EXPECT_TRUE(fit.fits) << where << " does not fit its " << r.w << " x " << r.h << " box: " << fit.lines
                              << " line(s) of " << fit.width << " x " << fit.height << " at " << fit.pixelSize
                              << " px";
      }
    }
  }
  for (const Text* label : translated)
    EXPECT_TRUE(seen.count(label)) << label->Object().Path() << " is on no canvas, so nothing checked it";
}

}  // namespace
}  // namespace fc::test
