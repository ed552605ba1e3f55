/*
 * Draws the language flags from filled shapes in a ShapeBatch, without any texture. DrawFlagSprite
 * turns away unknown names, fits a 3:2 flag into the target rectangle and puts it in a Flag, which
 * maps flag-local coordinates to the screen and tints the colours. A country's function, or
 * Stripes for plain bands, then paints through that Flag from back to front, so the order of its
 * calls decides what covers what. Nothing is kept between calls.
 */
#include "render/FlagSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/ShapeBatch.h"

namespace fc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kFlags[] = {"flag_en", "flag_fr", "flag_de", "flag_es", "flag_pt",
                                       "flag_ru", "flag_zh", "flag_ja", "flag_ko"};

// The flag's own coordinates: (0, 0) at its top left, (w, h) at its bottom right.
struct Flag {
  ShapeBatch& b;
  float x, y, w, h;
  Color tint;

  // Takes 0xRRGGBB and multiplies each channel by the tint: red 0xc8 is 200 / 255 = 0.78, which a
  // tint.r of 0.5 makes 0.39. The opacity comes from the tint alone.
  SDL_Color Col(unsigned rgb) const {
    Color c{static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, 1};
    return ShapeBatch::ToSdl({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  Vec2 P(float fx, float fy) const { return {x + fx, y + fy}; }
  void Box(float fx, float fy, float fw, float fh, unsigned rgb) const {
    b.Rect(x + fx, y + fy, fw, fh, Col(rgb));
  }
  // Horizontal stripes of equal height, top to bottom.
  void Stripes(std::initializer_list<unsigned> colours) const {
    float sh = h / static_cast<float>(colours.size()), top = 0;
    for (unsigned c : colours) {
      // Half a pixel too tall, so that no seam shows between stripes at fractional heights; the
      // next stripe paints over the excess, and the last one's falls on the frame.
      Box(0, top, w, sh + 0.5f, c);
      top += sh;
    }
  }
  // A bar of length `len` and thickness `th` centred on m, lying along the unit vector u.
  void Bar(Vec2 m, Vec2 u, float len, float th, unsigned rgb) const {
    Vec2 a = u * (len / 2), n = Vec2{-u.y, u.x} * (th / 2);
    b.Quad(m - a - n, m + a - n, m + a + n, m - a + n, Col(rgb));
  }
  void Star(Vec2 c, float r, float turn, unsigned rgb) const {
    Vec2 p[10];
    for (int i = 0; i < 10; ++i) {
      float a = -kPi / 2 + turn + static_cast<float>(i) * kPi / 5;
      float rr = i % 2 ? r * 0.382f : r;
      p[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    for (int i = 0; i < 10; ++i) b.Triangle(c, p[i], p[(i + 1) % 10], Col(rgb));
  }
  // The half of the disc on the side of the unit normal n.
  void HalfDisc(Vec2 c, float r, Vec2 n, unsigned rgb) const {
    constexpr int kSteps = 16;
    Vec2 pts[kSteps + 1];
    // The arc starts a quarter turn before n and sweeps half a turn through it: for n = (0, -1) it
    // runs from -180 to 0 degrees, the upper half on screen. The closing edge from the last point
    // to the first is the diameter.
    float base = std::atan2(n.y, n.x) - kPi / 2;
    for (int i = 0; i <= kSteps; ++i) {
      float a = base + kPi * static_cast<float>(i) / kSteps;
      pts[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
    b.Polygon(pts, kSteps + 1, Col(rgb));
  }
};

void UnitedKingdom(const Flag& f) {
  f.Box(0, 0, f.w, f.h, 0x012169);
  float diag = std::sqrt(f.w * f.w + f.h * f.h);
  // A diagonal band from corner to corner, cut to the flag: a hexagon.
  auto band = [&](float halfWidth, unsigned rgb) {
    // halfWidth is measured square to the diagonal, so the cuts along the edges are longer: a 60 x
    // 40 flag has a diagonal of 72.1, and a halfWidth of 4 cuts 7.2 along the top and 4.8 down the
    // side.
    float alongTop = halfWidth * diag / f.h, alongSide = halfWidth * diag / f.w;
    Vec2 down[6] = {f.P(0, 0),     f.P(alongTop, 0),         f.P(f.w, f.h - alongSide),
                    f.P(f.w, f.h), f.P(f.w - alongTop, f.h), f.P(0, alongSide)};
    Vec2 up[6] = {f.P(0, f.h), f.P(0, f.h - alongSide), f.P(f.w - alongTop, 0),
                  f.P(f.w, 0), f.P(f.w, alongSide),     f.P(alongTop, f.h)};
    f.b.Polygon(down, 6, f.Col(rgb));
    f.b.Polygon(up, 6, f.Col(rgb));
  };
  band(f.h * 0.1f, 0xffffff);
  band(f.h * 0.035f, 0xc8102e);
  f.Box(0, f.h * (1 - 1 / 3.0f) / 2, f.w, f.h / 3, 0xffffff);
  f.Box((f.w - f.h / 3) / 2, 0, f.h / 3, f.h, 0xffffff);
  f.Box(0, f.h * 0.4f, f.w, f.h * 0.2f, 0xc8102e);
  f.Box((f.w - f.h * 0.2f) / 2, 0, f.h * 0.2f, f.h, 0xc8102e);
}

void France(const Flag& f) {
  float t = f.w / 3;
  f.Box(0, 0, t + 0.5f, f.h, 0x0055a4);
  f.Box(t, 0, t + 0.5f, f.h, 0xffffff);
  f.Box(2 * t, 0, t, f.h, 0xef4135);
}

void Spain(const Flag& f) {
  f.Box(0, 0, f.w, f.h, 0xaa151b);
  f.Box(0, f.h / 4, f.w, f.h / 2, 0xf1bf00);
  // The arms, reduced to what still reads at a small size: a crowned red-and-gold shield.
  float s = f.h * 0.3f, cx = f.w * 0.3f, cy = f.h / 2;
  f.Box(cx - s * 0.35f, cy - s * 0.45f, s * 0.7f, s * 0.9f, 0xad1519);
  f.Box(cx - s * 0.18f, cy - s * 0.25f, s * 0.36f, s * 0.5f, 0xc8b100);
  f.Box(cx - s * 0.4f, cy - s * 0.62f, s * 0.8f, s * 0.16f, 0xc8b100);
}

void Portugal(const Flag& f) {
  float split = f.w * 0.4f;
  f.Box(0, 0, split + 0.5f, f.h, 0x046a38);
  f.Box(split, 0, f.w - split, f.h, 0xda291c);
  Vec2 c = f.P(split, f.h / 2);
  f.b.Ring(c, f.h * 0.19f, f.h * 0.26f, f.Col(0xffe900), 20);
  f.b.Rect(c.x - f.h * 0.1f, c.y - f.h * 0.12f, f.h * 0.2f, f.h * 0.24f, f.Col(0xda291c));
  f.b.Rect(c.x - f.h * 0.065f, c.y - f.h * 0.08f, f.h * 0.13f, f.h * 0.16f, f.Col(0xffffff));
  f.b.Rect(c.x - f.h * 0.025f, c.y - f.h * 0.035f, f.h * 0.05f, f.h * 0.07f, f.Col(0x003399));
}

void China(const Flag& f) {
  f.Box(0, 0, f.w, f.h, 0xee1c25);
  float u = f.h / 20;  // the flag's own grid: 30 by 20
  Vec2 big = f.P(5 * u, 5 * u);
  f.Star(big, 3 * u, 0, 0xffff00);
  const float small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
  for (const auto& s : small) {
    Vec2 c = f.P(s[0] * u, s[1] * u);
    // Each small star points one tip at the large one.
    float turn = std::atan2(big.y - c.y, big.x - c.x) + kPi / 2;
    // The quarter turn in `turn` cancels Star's own start at straight up: seen from (10, 2), the
    // large star at (5, 5) lies at 149 degrees, so turn is 239 and the first tip points at 149.
    f.Star(c, u, turn, 0xffff00);
  }
}

void Japan(const Flag& f) {
  f.Box(0, 0, f.w, f.h, 0xffffff);
  f.b.Circle(f.P(f.w / 2, f.h / 2), f.h * 0.3f, f.Col(0xbc002d), 32);
}

void Korea(const Flag& f) {
  f.Box(0, 0, f.w, f.h, 0xffffff);
  Vec2 c = f.P(f.w / 2, f.h / 2);
  float r = f.h / 4;
  float len = std::sqrt(13.0f);
  Vec2 axis{3 / len, 2 / len};    // top left to bottom right, along the flag's diagonal
  Vec2 toRed{2 / len, -3 / len};  // the upper side of that axis
  f.HalfDisc(c, r, toRed, 0xcd2e3a);
  f.HalfDisc(c, r, toRed * -1, 0x0047a0);
  // The half-radius discs go on after both halves: each touches the centre and the rim and carries
  // its colour across the axis, which bends the straight border into an S.
  f.b.Circle(c - axis * (r / 2), r / 2, f.Col(0xcd2e3a), 16);
  f.b.Circle(c + axis * (r / 2), r / 2, f.Col(0x0047a0), 16);
  // The four trigrams at the corners, bars across the line to the centre: true for a whole bar.
  struct Trigram {
    float dx, dy;
    bool bars[3];
  };
  const Trigram trigrams[4] = {{-3, -2, {true, true, true}},
                               {3, -2, {false, true, false}},
                               {-3, 2, {true, false, true}},
                               {3, 2, {false, false, false}}};
  // At a height of 48 the disc's radius is 12, the bars are 2 thick, 1 apart and 12 long, and
  // their middles lie 19, 22 and 25 from the centre.
  float th = f.h / 24, gap = f.h / 48, barLen = f.h / 4;
  for (const Trigram& t : trigrams) {
    Vec2 d{t.dx / len, t.dy / len}, u{-d.y, d.x};
    float start = r + f.h / 8;
    for (int i = 0; i < 3; ++i) {
      Vec2 m = c + d * (start + th / 2 + static_cast<float>(i) * (th + gap));
      if (t.bars[i]) {
        f.Bar(m, u, barLen, th, 0x000000);
      } else {
        float half = (barLen - gap) / 2;
        f.Bar(m - u * ((half + gap) / 2), u, half, th, 0x000000);
        f.Bar(m + u * ((half + gap) / 2), u, half, th, 0x000000);
      }
    }
  }
}

}  // namespace

bool IsFlagSprite(std::string_view name) {
  return std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
}

bool DrawFlagSprite(ShapeBatch& batch, std::string_view name, const ScreenRect& r, Color tint) {
  if (!IsFlagSprite(name)) return false;
  float w = std::min(r.w, r.h * 1.5f), h = w / 1.5f;
  Flag f{batch, r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h, tint};
  float frame = std::max(1.0f, h * 0.03f);
  // Drawn first as a larger rectangle that the flag then covers except for its rim. The rim lies
  // outside the flag, so it can reach past r when the flag fills r's width.
  batch.Rect(f.x - frame, f.y - frame, w + 2 * frame, h + 2 * frame, f.Col(0x9aa3ad));
  // The last branch takes what is left, flag_ko; a name added to kFlags without a branch here
  // would be drawn as Korea.
  if (name == "flag_en")
    UnitedKingdom(f);
  else if (name == "flag_fr")
    France(f);
  else if (name == "flag_de")
    f.Stripes({0x000000, 0xdd0000, 0xffce00});
  else if (name == "flag_es")
    Spain(f);
  else if (name == "flag_pt")
    Portugal(f);
  else if (name == "flag_ru")
    f.Stripes({0xffffff, 0x0039a6, 0xd52b1e});
  else if (name == "flag_zh")
    China(f);
  else if (name == "flag_ja")
    Japan(f);
  else
    Korea(f);
  return true;
}

}  // namespace fc
