#include "render/ShapeBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "render/SurfacePair.h"

namespace fc {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// How far the centre of a pixel lies inside the rounded rectangle (negative: outside).
float Inside(float px, float py, float x, float y, float w, float h, float r) {
  // The nearest point of the rectangle spanned by the four corner centres, which needs w and h of
  // at least 2r. For x = 10, w = 520, r = 22 it keeps cx within 32 to 508: a pixel at 10.5 halfway
  // down the left side gets dx = -21.5 and depth 0.5.
  float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
  float dx = px - cx, dy = py - cy;
  // Between the corner centres the distance is zero and the formula below would give r everywhere,
  // so the depth is taken from the nearest edge.
  if (dx == 0 && dy == 0) return std::min({px - x, x + w - px, py - y, y + h - py});
  return r - std::sqrt(dx * dx + dy * dy);
}

TEST(ShapeBatchTest, ARoundedRectangleCoversItsShapeWithoutCracks) {
  struct Case {
    float x, y, w, h, r;
    const char* why;
  } cases[] = {
      {10, 50, 520, 880, 22, "the shop's and the build menu's frame: its top-left corner centre at x = 32"},
      {40, 225, 460, 440, 22, "the settings frame"},
      {10, 210, 520, 500, 22, "the languages frame"},
      {7.5f, 3.25f, 61, 33, 13, "a badge at fractions of a pixel"},
      {0, 0, 64, 64, 32, "a circle made of four corners"},
  };
  // Declared before the renderer, so it is destroyed after it: the software renderer draws into
  // this surface's memory.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(surface);
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_TRUE(renderer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    ShapeBatch batch(renderer.get());
    batch.RoundedRect(c.x, c.y, c.w, c.h, c.r, {255, 255, 255, 255});
    batch.Flush();
    const auto* pixels = static_cast<const Uint32*>(surface->pixels);
    // Both loops stop once this reaches 200 characters, which keeps the message short when a whole
    // shape is wrong.
    std::string wrong;
    for (int py = 0; py < 960 && wrong.size() < 200; ++py)
      for (int px = 0; px < 540 && wrong.size() < 200; ++px) {
        float depth =
            Inside(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, c.x, c.y, c.w, c.h, c.r);
        // The pitch counts bytes and a pixel has four, hence the division. White on black makes
        // one channel enough to tell filled from empty.
        bool filled = (pixels[py * surface->pitch / 4 + px] & 0xff) != 0;
        // Pixels near the curve may go either way; those clearly inside or outside may not.
        if ((depth > 0.75f && !filled) || (depth < -0.75f && filled))
          wrong += " (" + std::to_string(px) + "," + std::to_string(py) + (filled ? " filled)" : " empty)");
      }
    EXPECT_EQ(wrong, "");
  }
}

// A rectangle to draw, in `col`, on surfaces clipped or not.
struct Placed {
  float x, y, w, h;
  SDL_Color col;
  bool clip;
};

// For each case in both 32-bit formats: `draw(batch, c)` on a batch drawing through SDL and on one
// drawing straight into its surface, both of noise, clipped where the case says; the same pixels.
template <std::size_t N, class Draw>
void ExpectWhatSdlDraws(const Placed (&cases)[N], Draw draw) {
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Placed& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " at " + std::to_string(c.x) + "," +
                   std::to_string(c.y) + " alpha " + std::to_string(c.col.a) + (c.clip ? ", clipped" : ""));
      test::SurfacePair pair(200, 150, format);
      ASSERT_TRUE(pair.Made());
      if (c.clip) pair.Clip({30, 20, 100, 70});
      ShapeBatch plain(pair.SdlRenderer()), batch(pair.DirectRenderer());
      batch.BlendInto(pair.Direct());
      for (ShapeBatch* b : {&plain, &batch}) {
        draw(*b, c);
        b->Flush();
      }
      EXPECT_EQ(pair.Differing(), 0);
    }
  }
}

TEST(ShapeBatchTest, ALargeTranslucentRectangleBlendedStraightIntoTheSurfaceIsWhatSdlDraws) {
  // The dim layer behind a popup is blended by the batch itself where it can reach the pixels; it must
  // give exactly SDL's own result, on any background, clipped or not, partly off the surface or not.
  const Placed cases[] = {
      {0, 0, 200, 120, {0, 0, 0, 140}, false},        {-30, 10, 150, 200, {20, 40, 60, 1}, false},
      {17, 3, 190, 90, {255, 255, 255, 254}, true},   {40.5f, 20.25f, 120, 80, {200, 100, 7, 99}, true},
      {-5, -5, 300, 300, {13, 250, 128, 200}, false}, {3, 7, 101, 61, {90, 180, 45, 128}, false},
  };
  ExpectWhatSdlDraws(cases, [](ShapeBatch& b, const Placed& c) { b.Rect(c.x, c.y, c.w, c.h, c.col); });
}

TEST(ShapeBatchTest, OpaqueFillsStraightIntoTheSurfaceAreWhatSdlDraws) {
  // Opaque rectangles, rounded ones and the rows of large triangles are filled by the batch itself where
  // it can reach the pixels: exactly SDL's fill, clipped or not, partly off the surface or not.
  const Placed cases[] = {
      {0, 0, 200, 120, {10, 20, 30, 255}, false},
      {-30, 10, 150, 200, {200, 40, 60, 255}, false},
      {17.5f, 3.25f, 190, 90, {255, 255, 255, 255}, true},
      {40.5f, 20.25f, 120, 80, {0, 0, 0, 255}, true},
  };
  ExpectWhatSdlDraws(cases, [](ShapeBatch& b, const Placed& c) {
    const SDL_Color other{c.col.b, c.col.r, c.col.g, 255};
    b.Triangle({c.x, c.y}, {c.x + 9, c.y}, {c.x, c.y + 9}, other);  // small: still in the batch
    b.Rect(c.x, c.y, c.w, c.h, c.col);
    b.RoundedRect(c.x + 10, c.y + 10, c.w / 2, c.h / 2, 12, other);
    b.Triangle({c.x, c.y + c.h}, {c.x + c.w, c.y + 5}, {c.x + c.w / 3, c.y + c.h / 4}, c.col);
  });
}

}  // namespace
}  // namespace fc
