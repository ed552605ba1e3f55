#include "render/SplashArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/ShapeBatch.h"

namespace fc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

SDL_Color Tinted(unsigned rgb, Color tint, float alpha = 1) {
  Color c{static_cast<float>((rgb >> 16) & 255) / 255.0f * tint.r,
          static_cast<float>((rgb >> 8) & 255) / 255.0f * tint.g,
          static_cast<float>(rgb & 255) / 255.0f * tint.b, alpha * tint.a};
  return ShapeBatch::ToSdl(c);
}

// A filled circle drawn row by row: a large fan of triangles shows seams where the rows the batch
// fills itself meet the triangles SDL rasterises.
void Disc(ShapeBatch& b, Vec2 c, float r, SDL_Color col) {
  float top = std::ceil(c.y - r - 0.5f), bottom = std::ceil(c.y + r - 0.5f);
  for (float y = top; y < bottom; ++y) {
    float dy = y + 0.5f - c.y;
    float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
    if (half > 0) b.Rect(c.x - half, y, 2 * half, 1, col);
  }
}

// The badge: an amber rim round a red disc, and on it in cream a forecourt canopy over a fuel pump
// with its hose, standing on a kerb.
void Logo(ShapeBatch& b, const ScreenRect& r, Color tint) {
  float s = std::min(r.w, r.h);
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  auto col = [&](unsigned rgb) { return Tinted(rgb, tint); };
  const unsigned rim = 0xf5b841, disc = 0xd9412b, shade = 0xb8321f, cream = 0xfdf6e3, ink = 0x14263d;
  Disc(b, c, s * 0.5f, col(rim));
  Disc(b, c, s * 0.44f, col(disc));
  // A band of shade at the foot of the disc: the forecourt under the canopy.
  Vec2 band[4] = {{c.x - s * 0.385f, c.y + s * 0.2f},
                  {c.x + s * 0.385f, c.y + s * 0.2f},
                  {c.x + s * 0.285f, c.y + s * 0.33f},
                  {c.x - s * 0.285f, c.y + s * 0.33f}};
  b.Polygon(band, 4, col(shade));
  // The canopy: a roof with a lit edge, on two posts.
  Vec2 roof[4] = {{c.x - s * 0.33f, c.y - s * 0.2f},
                  {c.x + s * 0.33f, c.y - s * 0.2f},
                  {c.x + s * 0.28f, c.y - s * 0.27f},
                  {c.x - s * 0.28f, c.y - s * 0.27f}};
  b.Polygon(roof, 4, col(cream));
  b.Rect(c.x - s * 0.33f, c.y - s * 0.2f, s * 0.66f, s * 0.055f, col(rim));
  b.Rect(c.x - s * 0.27f, c.y - s * 0.145f, s * 0.035f, s * 0.36f, col(cream));
  b.Rect(c.x + s * 0.235f, c.y - s * 0.145f, s * 0.035f, s * 0.36f, col(cream));
  // The pump: its body, a display, a price strip, and the hose looping down to the nozzle.
  b.RoundedRect(c.x - s * 0.11f, c.y - s * 0.09f, s * 0.2f, s * 0.3f, s * 0.03f, col(cream));
  b.RoundedRect(c.x - s * 0.075f, c.y - s * 0.055f, s * 0.13f, s * 0.08f, s * 0.015f, col(ink));
  b.Rect(c.x - s * 0.06f, c.y - s * 0.035f, s * 0.1f, s * 0.02f, col(rim));
  b.Rect(c.x - s * 0.075f, c.y + s * 0.06f, s * 0.13f, s * 0.025f, col(shade));
  const int segments = 12;
  Vec2 hoseCentre{c.x + s * 0.13f, c.y + s * 0.02f};
  for (int i = 0; i < segments; ++i) {
    float a0 = -kPi / 2 + kPi * static_cast<float>(i) / segments;
    float a1 = -kPi / 2 + kPi * static_cast<float>(i + 1) / segments;
    float r0 = s * 0.055f, r1 = s * 0.075f;
    Vec2 p[4] = {{hoseCentre.x + std::cos(a0) * r0, hoseCentre.y + std::sin(a0) * r0},
                 {hoseCentre.x + std::cos(a0) * r1, hoseCentre.y + std::sin(a0) * r1},
                 {hoseCentre.x + std::cos(a1) * r1, hoseCentre.y + std::sin(a1) * r1},
                 {hoseCentre.x + std::cos(a1) * r0, hoseCentre.y + std::sin(a1) * r0}};
    b.Polygon(p, 4, col(cream));
  }
  b.RoundedRect(c.x + s * 0.09f, c.y - s * 0.075f, s * 0.06f, s * 0.03f, s * 0.01f, col(cream));
  // The kerb the pump stands on.
  b.RoundedRect(c.x - s * 0.2f, c.y + s * 0.21f, s * 0.4f, s * 0.045f, s * 0.02f, col(cream));
}

// Twelve dots round a circle, each brighter than the one behind it, the brightest leading the turn.
void Spinner(ShapeBatch& b, const ScreenRect& r, Color tint, float turnDegrees) {
  float s = std::min(r.w, r.h);
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  const int dots = 12;
  float turn = turnDegrees * kPi / 180;
  for (int i = 0; i < dots; ++i) {
    float k = static_cast<float>(i + 1) / dots;
    float a = turn + 2 * kPi * static_cast<float>(i) / dots;
    // Anticlockwise on the screen, whose y grows downwards.
    Vec2 p{c.x + std::cos(a) * s * 0.38f, c.y - std::sin(a) * s * 0.38f};
    b.Circle(p, s * (0.045f + 0.05f * k), Tinted(0xffffff, tint, 0.15f + 0.85f * k), 14);
  }
}

}  // namespace

bool SplashArt::Draws(const std::string& sprite) {
  return sprite == "forecourt_logo" || sprite == "spinner";
}

void SplashArt::Draw(ShapeBatch& batch, const std::string& sprite, const ScreenRect& r, Color tint,
                     float turnDegrees) {
  if (sprite == "forecourt_logo")
    Logo(batch, r, tint);
  else if (sprite == "spinner")
    Spinner(batch, r, tint, turnDegrees);
}

}  // namespace fc
