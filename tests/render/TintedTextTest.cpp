// Tinted and faded text is blended by the font library straight into the software renderer's surface;
// the pixels must be the ones SDL's own copy of the glyphs gives.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "render/FontLibrary.h"
#include "render/SurfacePair.h"

namespace fc::test {
namespace {

TEST(TintedText, BlendedStraightIntoTheSurfaceItIsWhatSdlDraws) {
  struct Case {
    Color color;
    float x, y;
    bool clip;
    const char* why;
  } cases[] = {
      {{0.17f, 0.16f, 0.15f, 1}, 12, 8, false, "the popup's dark title: colour modulated"},
      {{1, 1, 1, 0.5f}, 12, 8, false, "white faded with its canvas: alpha modulated only"},
      {{0.45f, 0.45f, 0.45f, 0.75f}, 3.4f, 20.6f, false, "a locked button's grey caption, both modulated"},
      {{0.9f, 0.2f, 0.7f, 0.004f}, 12, 8, false, "almost gone: the alpha rounds down to 1"},
      {{0.2f, 0.6f, 1, 1}, -23, -9, false, "partly off the surface's top left"},
      {{0.3f, 0.8f, 0.1f, 0.6f}, 150, 70, false, "partly off its bottom right"},
      {{0.6f, 0.3f, 0.2f, 0.9f}, 12, 8, true, "cut by the renderer's clip"},
      {{1, 1, 1, 1}, 12, 8, false, "plain white, which SDL still copies itself"},
  };
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ": " + c.why);
      // Any background, its top byte too.
      SurfacePair pair(240, 100, format);
      ASSERT_TRUE(pair.Made());
      SDL_Renderer* sdlR = pair.SdlRenderer();
      SDL_Renderer* directR = pair.DirectRenderer();
      FontLibrary sdlFonts(sdlR), directFonts(directR);
      directFonts.BlendInto(pair.Direct());
      if (c.clip) pair.Clip({30, 15, 120, 40});
      const SDL_Rect under{40, 10, 90, 50};
      for (SDL_Renderer* r : {sdlR, directR}) {
        // A fill drawn just before the text lies beneath it.
        SDL_SetRenderDrawColor(r, 40, 200, 90, 255);
        SDL_RenderFillRect(r, &under);
      }
      const ScreenRect rect{c.x, c.y, 220, 80};
      const char* text = "Hello boss! Скоро 주유소 加油站";
      sdlFonts.Draw(text, FontLibrary::Face::General, 26, true, c.color, rect, "top left");
      directFonts.Draw(text, FontLibrary::Face::General, 26, true, c.color, rect, "top left");
      int drawn = 0;
      EXPECT_EQ(pair.Differing(&drawn), 0);
      EXPECT_GT(drawn, 1000) << "the text and the fill under it were drawn";
    }
  }
}

}  // namespace
}  // namespace fc::test
