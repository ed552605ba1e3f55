#include "render/ShapeBatch.h"

#include "render/DirectPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace fc {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Triangles whose bounding box is larger than this many pixels are filled row by row.
constexpr float kSpanArea = 3000;
}  // namespace

void ShapeBatch::FillSpans(Vec2 a, Vec2 b, Vec2 c, SDL_Color col) {
  // Sort by y, then walk the rows whose pixel centres lie inside; a pixel belongs to the triangle when
  // its centre is in [left, right), so two triangles sharing an edge neither overlap nor leave a gap.
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  if (c.y - a.y <= 0) return;
  int viewW = 0, viewH = 0;
  SDL_GetRendererOutputSize(renderer_, &viewW, &viewH);
  int y0 = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
  int y1 = std::min(viewH, static_cast<int>(std::ceil(c.y - 0.5f)));
  spans_.clear();
  // Slopes once per edge; each row then costs a few multiplications.
  float sAC = (c.x - a.x) / (c.y - a.y);
  float sAB = b.y - a.y > 0 ? (b.x - a.x) / (b.y - a.y) : 0;
  float sBC = c.y - b.y > 0 ? (c.x - b.x) / (c.y - b.y) : 0;
  for (int y = y0; y < y1; ++y) {
    float py = static_cast<float>(y) + 0.5f;
    float xa = a.x + sAC * (py - a.y);
    float xb = py < b.y ? (b.y - a.y > 0 ? a.x + sAB * (py - a.y) : b.x)
                        : (c.y - b.y > 0 ? b.x + sBC * (py - b.y) : b.x);
    float l = xa < xb ? xa : xb, r = xa < xb ? xb : xa;
    int x0 = std::max(0, static_cast<int>(std::ceil(l - 0.5f)));
    int x1 = std::min(viewW, static_cast<int>(std::ceil(r - 0.5f)));
    if (x1 > x0)
      spans_.push_back({static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1 - x0), 1.0f});
  }
  if (spans_.empty()) return;
  if (FillDirect(spans_.data(), spans_.size(), col)) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRectsF(renderer_, spans_.data(), static_cast<int>(spans_.size()));
}

void ShapeBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col) {
  bool blend = col.a < 255;
  if (col.a == 0) return;
  // SDL tests every pixel of a triangle's bounding box, so long thin ones (road lines) cost as much
  // as big ones.
  float bw = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
  float bh = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
  if (!blend && bw * bh > kSpanArea) {
    Flush();  // what was drawn before goes first
    FillSpans(a, b, c, col);
    return;
  }
  if (blend != blended_ && !verts_.empty()) Flush();
  blended_ = blend;
  SDL_FPoint zero{0, 0};
  verts_.push_back({{a.x, a.y}, col, zero});
  verts_.push_back({{b.x, b.y}, col, zero});
  verts_.push_back({{c.x, c.y}, col, zero});
}

namespace {
// Below this many pixels SDL's own blend costs too little to matter.
constexpr float kDirectArea = 4096;
}  // namespace

void ShapeBatch::Rect(float x, float y, float w, float h, SDL_Color col) {
  if (w * h < 256) {
    Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, col);
    return;
  }
  if (col.a == 0) return;
  Flush();
  SDL_SetRenderDrawBlendMode(renderer_, col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  // Whole pixels whose centres are inside, as the triangles and rows are filled.
  float x0 = std::ceil(x - 0.5f), y0 = std::ceil(y - 0.5f);
  SDL_FRect r{x0, y0, std::ceil(x + w - 0.5f) - x0, std::ceil(y + h - 0.5f) - y0};
  if (r.w <= 0 || r.h <= 0) return;
  if (col.a < 255 && target_ && r.w * r.h >= kDirectArea && BlendDirect(r, col)) return;
  if (col.a == 255 && FillDirect(&r, 1, col)) return;
  SDL_RenderFillRectF(renderer_, &r);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define FC_BLEND_AVX2 1
namespace {
// The blend below eight pixels at a time where the processor has AVX2, lane for lane the same
// operations; `rgb` holds the weighted colour's red, green and blue in its bytes. Returns where it
// stopped.
__attribute__((target("avx2"))) int BlendRow8(Uint32* p, int n, unsigned inva, unsigned rgb, unsigned a,
                                              bool withAlpha) {
  const auto r = static_cast<short>(rgb & 0xff), g = static_cast<short>((rgb >> 8) & 0xff),
             b = static_cast<short>(rgb >> 16), sa = static_cast<short>(withAlpha ? a : 0);
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  const __m256i weight = _mm256_set1_epi16(static_cast<short>(inva));
  const __m256i add = _mm256_setr_epi16(b, g, r, sa, b, g, r, sa, b, g, r, sa, b, g, r, sa);
  const __m256i keep = _mm256_set1_epi32(withAlpha ? -1 : 0x00ffffff);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    // Unpacking and packing stay within each half of the register, so the pixels keep their order.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), weight);
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), weight);
    lo = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8), add);
    hi = _mm256_add_epi16(
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8), add);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                        _mm256_and_si256(_mm256_packus_epi16(lo, hi), keep));
  }
  return i;
}
}  // namespace
#endif

bool ShapeBatch::BlendDirect(const SDL_FRect& r, SDL_Color col) {
  SDL_Surface* s = target_;
  SDL_Rect area;
  if (!DirectArea(renderer_, s, area)) return false;
  const bool withAlpha = s->format->format == SDL_PIXELFORMAT_ARGB8888;
  const SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                      static_cast<int>(r.h)};
  if (!SDL_IntersectRect(&area, &rect, &area)) return true;
  SDL_RenderFlush(renderer_);  // what the renderer still holds lies beneath
  // SDL's blend of a filled rectangle: the colour weighted by its alpha, plus each channel of the
  // pixel weighted by what the alpha leaves, every product divided by 255 and cut toward zero.
  const unsigned a = col.a, inva = 255 - a;
  const unsigned sr = col.r * a / 255, sg = col.g * a / 255, sb = col.b * a / 255;
#if defined(__SSE2__)
  // Four pixels at a time, a channel in each 16-bit lane: t / 255 is (t + 1 + (t >> 8)) >> 8 for every
  // t up to 255 * 255, and no channel's sum passes 255.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i weight = _mm_set1_epi16(static_cast<short>(inva));
  const auto sa = static_cast<short>(withAlpha ? a : 0);
  const __m128i add =
      _mm_setr_epi16(static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr), sa,
                     static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr), sa);
  const __m128i keep = _mm_set1_epi32(withAlpha ? -1 : 0x00ffffff);
  auto blend = [&](__m128i half) {
    __m128i t = _mm_mullo_epi16(half, weight);
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(t, add);
  };
#endif
#if defined(FC_BLEND_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  // Pixels [from, to) of a row.
  auto run = [&](Uint32* p, int from, int to) {
    int i = from;
#if defined(FC_BLEND_AVX2)
    if (avx2) i = from + BlendRow8(p + from, to - from, inva, sr | sg << 8 | sb << 16, a, withAlpha);
#endif
#if defined(__SSE2__)
    for (; i + 4 <= to; i += 4) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(out, keep));
    }
#endif
    for (; i < to; ++i) {
      const Uint32 d = p[i];
      const unsigned dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
      Uint32 out = ((inva * dr / 255 + sr) << 16) | ((inva * dg / 255 + sg) << 8) | (inva * db / 255 + sb);
      if (withAlpha) out |= (inva * (d >> 24) / 255 + a) << 24;
      p[i] = out;
    }
  };
  const SDL_Rect& over = paintedOver_;
  for (int row = area.y; row < area.y + area.h; ++row) {
    Uint32* p = RowOf(s, row);
    const int x0 = area.x, x1 = area.x + area.w;
    if (over.w > 0 && over.y <= row && row < over.y + over.h && over.x < x1 && x0 < over.x + over.w) {
      run(p, x0, std::max(x0, over.x));
      run(p, std::min(x1, over.x + over.w), x1);
    } else {
      run(p, x0, x1);
    }
  }
  return true;
}

bool ShapeBatch::FillDirect(const SDL_FRect* rects, std::size_t n, SDL_Color col) {
  SDL_Surface* s = target_;
  SDL_Rect area;
  if (!DirectArea(renderer_, s, area)) return false;
  SDL_RenderFlush(renderer_);  // what the renderer still holds lies beneath
  // SDL's opaque fill: the colour mapped to the surface's format, each rectangle's corner and size cut
  // to whole pixels (a size of at least one), then clipped.
  const Uint32 pixel = SDL_MapRGBA(s->format, col.r, col.g, col.b, col.a);
  for (std::size_t i = 0; i < n; ++i) {
    const SDL_Rect r{static_cast<int>(rects[i].x), static_cast<int>(rects[i].y),
                     std::max(static_cast<int>(rects[i].w), 1), std::max(static_cast<int>(rects[i].h), 1)};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&area, &r, &cut)) continue;
    for (int row = cut.y; row < cut.y + cut.h; ++row) std::fill_n(RowOf(s, row) + cut.x, cut.w, pixel);
  }
  return true;
}

SDL_Rect ShapeBatch::FilledMiddle(float x, float y, float w, float h, float radius) {
  if (w * h < 256) return {0, 0, 0, 0};  // (a small Rect is drawn as triangles)
  radius = std::min({radius, w / 2, h / 2});
  if (radius < 0.75f) radius = 0;  // drawn by Rect
  // The rows and columns whose pixel centres lie inside, as both fill them.
  const int x0 = static_cast<int>(std::ceil(x - 0.5f)) + 1,
            x1 = static_cast<int>(std::ceil(x + w - 0.5f)) - 1;
  const int y0 = static_cast<int>(std::ceil(y + radius - 0.5f)) + 1,
            y1 = static_cast<int>(std::ceil(y + h - radius - 0.5f)) - 1;
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ShapeBatch::RoundedRect(float x, float y, float w, float h, float radius, SDL_Color col) {
  radius = std::min({radius, w / 2, h / 2});
  if (radius < 0.75f) {
    Rect(x, y, w, h, col);
    return;
  }
  if (col.a == 0) return;
  // Row by row, one span between the two curves, of the pixels whose centres are inside: the rule of
  // the rectangles and the filled rows. Corners drawn as fans of triangles met the straight sides badly
  // in SDL's software renderer, which left out pixels along their right and bottom edges and, where a
  // corner's centre sat at x = 32 (the shop's frame), a whole column.
  Flush();  // what was drawn before goes first
  spans_.clear();
  const float top = y + radius, bottom = y + h - radius;
  const int y0 = static_cast<int>(std::ceil(y - 0.5f)), y1 = static_cast<int>(std::ceil(y + h - 0.5f));
  for (int row = y0; row < y1; ++row) {
    float py = static_cast<float>(row) + 0.5f;
    float dy = py < top ? top - py : py > bottom ? py - bottom : 0.0f;
    if (dy >= radius) continue;
    float inset = dy > 0 ? radius - std::sqrt(radius * radius - dy * dy) : 0.0f;
    float x0 = std::ceil(x + inset - 0.5f), x1 = std::ceil(x + w - inset - 0.5f);
    if (x1 <= x0) continue;
    SDL_FRect* last = spans_.empty() ? nullptr : &spans_.back();
    if (last && last->x == x0 && last->w == x1 - x0 && last->y + last->h == static_cast<float>(row))
      last->h += 1;  // the straight middle is one rectangle
    else
      spans_.push_back({x0, static_cast<float>(row), x1 - x0, 1.0f});
  }
  if (spans_.empty()) return;
  if (col.a == 255 && FillDirect(spans_.data(), spans_.size(), col)) return;
  SDL_SetRenderDrawBlendMode(renderer_, col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRectsF(renderer_, spans_.data(), static_cast<int>(spans_.size()));
}

namespace {
// Enough segments that a circle of this radius looks round, and no more: every triangle costs.
int SegmentsFor(float r, int most) {
  return std::clamp(static_cast<int>(r * 0.6f), 8, std::max(8, most));
}
}  // namespace

void ShapeBatch::Circle(Vec2 c, float r, SDL_Color col, int segments) {
  segments = SegmentsFor(r, segments);
  for (int i = 0; i < segments; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    Triangle(c, {c.x + std::cos(a0) * r, c.y + std::sin(a0) * r},
             {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, col);
  }
}

void ShapeBatch::Ring(Vec2 c, float r0, float r1, SDL_Color col, int segments) {
  segments = SegmentsFor(r1, segments);
  for (int i = 0; i < segments; ++i) {
    float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    Quad(c + d0 * r0, c + d0 * r1, c + d1 * r1, c + d1 * r0, col);
  }
}

void ShapeBatch::Pie(Vec2 c, float r, float fraction, SDL_Color col, int segments) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  int n = std::max(1, static_cast<int>(std::ceil(static_cast<float>(segments) * fraction)));
  for (int i = 0; i < n; ++i) {
    float a0 = kTau * fraction * static_cast<float>(i) / static_cast<float>(n);
    float a1 = kTau * fraction * static_cast<float>(i + 1) / static_cast<float>(n);
    Triangle(c, {c.x + std::sin(a0) * r, c.y - std::cos(a0) * r},
             {c.x + std::sin(a1) * r, c.y - std::cos(a1) * r}, col);
  }
}

void ShapeBatch::Polygon(const Vec2* p, int n, SDL_Color col) {
  for (int i = 2; i < n; ++i) Triangle(p[0], p[i - 1], p[i], col);
}

void ShapeBatch::Flush() {
  if (verts_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, blended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
  verts_.clear();
}

}  // namespace fc
