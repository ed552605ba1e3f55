#include "render/TutorialSprites.h"

#include <algorithm>
#include <optional>

#include "render/ShapeBatch.h"

namespace fc {

namespace {

// The way the arrow points, in screen pixels (y down).
std::optional<Vec2> Pointing(std::string_view name) {
  if (name == "pointer_down") return Vec2{0, 1};
  if (name == "pointer_up") return Vec2{0, -1};
  if (name == "pointer_left") return Vec2{-1, 0};
  if (name == "pointer_right") return Vec2{1, 0};
  return std::nullopt;
}

}  // namespace

bool IsTutorialSprite(std::string_view name) {
  return Pointing(name).has_value();
}

bool DrawTutorialSprite(ShapeBatch& b, std::string_view name, const ScreenRect& r, Color tint) {
  std::optional<Vec2> pointing = Pointing(name);
  if (!pointing) return false;
  const Vec2 d = *pointing;
  const Vec2 p{-d.y, d.x};
  const bool vertical = d.x == 0;
  const float length = vertical ? r.h : r.w;  // along the arrow
  const float width = vertical ? r.w : r.h;   // across it
  const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  const Vec2 tip = c + d * (length / 2);
  const Vec2 tail = c - d * (length / 2);
  const float headLength = length * 0.52f;
  const Vec2 neck = tip - d * headLength;
  auto col = [&](float red, float green, float blue) {
    return ShapeBatch::ToSdl({red * tint.r, green * tint.g, blue * tint.b, tint.a});
  };
  // The dark outline first, then the fill inset by `o`, so the arrow reads over light and dark alike.
  auto arrow = [&](float o, SDL_Color colour) {
    const float half = width / 2 - o, shaft = width * 0.2f - o;
    const Vec2 t = tip - d * (o * 1.8f), n = neck + d * (o * 0.4f);
    b.Triangle(n + p * half, t, n - p * half, colour);
    const Vec2 back = tail + d * o;
    b.Quad(back + p * shaft, n + p * shaft + d * (o + 1), n - p * shaft + d * (o + 1), back - p * shaft,
           colour);
  };
  const float outline = std::max(2.0f, width * 0.07f);
  arrow(0, col(0.48f, 0.22f, 0.0f));
  arrow(outline, col(1.0f, 0.72f, 0.1f));
  return true;
}

}  // namespace fc
