/*
 * Draws the banknote sprite as plain quads in a ShapeBatch, from back to front: the rear note, the
 * front note, then the front note's lighter field and diamond emblem, with every colour multiplied
 * by the tint.
 */
#include "render/BoostSprites.h"

#include <algorithm>

#include "render/ShapeBatch.h"

namespace fc {

bool IsBoostSprite(std::string_view name) {
  return name == "banknote";
}

bool DrawBoostSprite(ShapeBatch& b, std::string_view name, const ScreenRect& r, Color tint) {
  if (name != "banknote") return false;
  auto col = [&](float red, float green, float blue) {
    return ShapeBatch::ToSdl({red * tint.r, green * tint.g, blue * tint.b, tint.a});
  };
  // Sized by the shorter side, so a wide or tall rectangle keeps the proportions: 200 x 100 gives
  // s = 100 and notes of 86 x 50 near its centre.
  float s = std::min(r.w, r.h);
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  float w = s * 0.86f, h = s * 0.5f;
  auto note = [&](Vec2 at, SDL_Color body) {
    Vec2 a{at.x - w / 2, at.y - h / 2}, d{at.x + w / 2, at.y + h / 2};
    b.Quad(a, {d.x, a.y}, d, {a.x, d.y}, body);
  };
  note({c.x + s * 0.06f, c.y - s * 0.12f}, col(0.16f, 0.5f, 0.3f));  // the one behind
  note({c.x - s * 0.04f, c.y + s * 0.08f}, col(0.24f, 0.68f, 0.4f));
  // The inner field and the emblem of the front note.
  Vec2 f{c.x - s * 0.04f, c.y + s * 0.08f};
  float iw = w * 0.78f, ih = h * 0.62f;
  b.Quad({f.x - iw / 2, f.y - ih / 2}, {f.x + iw / 2, f.y - ih / 2}, {f.x + iw / 2, f.y + ih / 2},
         {f.x - iw / 2, f.y + ih / 2}, col(0.55f, 0.86f, 0.62f));
  float e = h * 0.3f;
  b.Quad({f.x, f.y - e}, {f.x + e, f.y}, {f.x, f.y + e}, {f.x - e, f.y}, col(0.16f, 0.5f, 0.3f));
  return true;
}

}  // namespace fc
