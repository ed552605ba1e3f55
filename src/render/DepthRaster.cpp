#include "render/DepthRaster.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fc {

namespace {

// Depth values: the frame's number in the top seven bits, the nearness in the 24 below (larger is
// nearer), so that one signed comparison tells the nearer of two.
constexpr int kDepthBits = 24;
constexpr float kNearest = static_cast<float>((1 << kDepthBits) - 1);
constexpr std::int32_t kEpochs = 127;

// The pixel rows a run from y0 to y1 covers: those whose centres lie in [y0, y1).
int FirstRow(float y) {
  return static_cast<int>(std::ceil(y - 0.5f));
}

std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, int alpha) {
  std::uint32_t a = static_cast<std::uint32_t>(alpha), na = 255 - a;
  std::uint32_t rb = ((src & 0xff00ffu) * a + (dst & 0xff00ffu) * na + 0x800080u) >> 8 & 0xff00ffu;
  std::uint32_t g = ((src & 0x00ff00u) * a + (dst & 0x00ff00u) * na + 0x008000u) >> 8 & 0x00ff00u;
  return (dst & 0xff000000u) | rb | g;
}

}  // namespace

void DepthRaster::Begin(std::uint32_t* pixels, int pitch, int w, int h, float nearest, float farthest) {
  pixels_ = pixels;
  stride_ = pitch / 4;
  w_ = w;
  h_ = h;
  if (w != depthW_ || h != depthH_) {
    depthW_ = w;
    depthH_ = h;
    depth_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    epoch_ = 0;
  }
  if (++epoch_ > kEpochs) {
    std::fill(depth_.begin(), depth_.end(), 0);
    epoch_ = 1;
  }
  if (!(farthest > nearest)) farthest = nearest + 1;
  zNear_ = nearest;
  zScale_ = kNearest / (farthest - nearest);
  tested_ = 0;
  hidden_ = {};
}

void DepthRaster::Hide(const Rect& r) {
  hidden_ = r;
}

bool DepthRaster::Hides(float x0, float y0, float x1, float y1) const {
  // A pixel is drawn when its centre is inside: those inside the box are pixels of the rectangle.
  const Rect& h = hidden_;
  return h.x0 < h.x1 && h.y0 < h.y1 && x0 >= static_cast<float>(h.x0) && x1 <= static_cast<float>(h.x1) &&
         y0 >= static_cast<float>(h.y0) && y1 <= static_cast<float>(h.y1);
}

bool DepthRaster::Hidden(Corner a, Corner b, Corner c) const {
  // The pixels a triangle covers have their centres between its corners' least and greatest x and y.
  return hidden_.x0 < hidden_.x1 && Hides(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                          std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
}

template <class Part>
void DepthRaster::Visible(int y, int x0, int x1, Part&& part) const {
  const Rect& h = hidden_;
  if (y < h.y0 || y >= h.y1 || x1 <= h.x0 || h.x1 <= x0 || h.x1 <= h.x0) {
    part(x0, x1);
    return;
  }
  if (x0 < h.x0) part(x0, h.x0);
  if (h.x1 < x1) part(h.x1, x1);
}

void DepthRaster::Clear(std::uint32_t color) {
  for (int y = 0; y < h_; ++y) std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_, w_, color);
}

template <class Span>
void DepthRaster::Rows(Corner a, Corner b, Corner c, Span&& span) {
  // Nearness rather than depth, so that a larger value wins, and scaled to the buffer's steps.
  auto nearness = [this](float z) { return kNearest - std::clamp((z - zNear_) * zScale_, 0.0f, kNearest); };
  a.z = nearness(a.z);
  b.z = nearness(b.z);
  c.z = nearness(c.z);
  // The plane of the nearness over the screen, from the two edges out of a.
  float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  float area = e1x * e2y - e1y * e2x;
  if (std::fabs(area) < 1e-6f) return;
  float dzdx = (e1z * e2y - e2z * e1y) / area, dzdy = (e2z * e1x - e1z * e2x) / area;
  // From the top corner down: the long edge from top to bottom on one side, the two short ones on the
  // other. A pixel belongs to the triangle when its centre is inside, left and top edges included.
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  if (c.y - a.y <= 0) return;
  Corner top = a;
  int y0 = std::max(0, FirstRow(a.y)), y1 = std::min(h_, FirstRow(c.y));
  float sAC = (c.x - a.x) / (c.y - a.y);
  float sAB = b.y - a.y > 0 ? (b.x - a.x) / (b.y - a.y) : 0;
  float sBC = c.y - b.y > 0 ? (c.x - b.x) / (c.y - b.y) : 0;
  for (int y = y0; y < y1; ++y) {
    float py = static_cast<float>(y) + 0.5f;
    float xa = a.x + sAC * (py - a.y);
    float xb = py < b.y ? a.x + sAB * (py - a.y) : b.x + sBC * (py - b.y);
    float l = std::min(xa, xb), r = std::max(xa, xb);
    int x0 = std::max(0, FirstRow(l)), x1 = std::min(w_, FirstRow(r));
    if (x1 <= x0) continue;
    float z0 = top.z + dzdx * (static_cast<float>(x0) + 0.5f - top.x) + dzdy * (py - top.y);
    span(y, x0, x1, z0, dzdx);
  }
}

void DepthRaster::Flat(Vec2 a, Vec2 b, Vec2 c, std::uint32_t color) {
  Rows({a.x, a.y, zNear_}, {b.x, b.y, zNear_}, {c.x, c.y, zNear_}, [&](int y, int x0, int x1, float, float) {
    std::fill(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + x0,
              pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + x1, color);
  });
}

void DepthRaster::Solid(Corner a, Corner b, Corner c, std::uint32_t color) {
  if (Hidden(a, b, c)) return;
  const std::int32_t epoch = epoch_ << kDepthBits;
  Rows(a, b, c, [&](int y, int x0, int x1, float z, float dz) {
    std::int32_t* zr = depth_.data() + static_cast<std::ptrdiff_t>(y) * depthW_;
    std::uint32_t* pr = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
    // The depth from the run's start each time, as sums of many steps would stray (and the same at a
    // pixel whether or not the run is cut by what is hidden); four pixels at once while four are left,
    // then one by one, each pixel worked out with the same operations.
    Visible(y, x0, x1, [&](int from, int to) {
      tested_ += static_cast<std::uint64_t>(to - from);
      int x = from;
#if defined(__SSE2__)
      const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(kNearest), zs = _mm_set1_ps(z),
                   dzs = _mm_set1_ps(dz);
      const __m128i ep = _mm_set1_epi32(epoch), col = _mm_set1_epi32(static_cast<std::int32_t>(color));
      const float i0 = static_cast<float>(from - x0);
      __m128 is = _mm_setr_ps(i0, i0 + 1, i0 + 2, i0 + 3);
      for (; x + 4 <= to; x += 4, is = _mm_add_ps(is, _mm_set1_ps(4))) {
        __m128 d = _mm_add_ps(zs, _mm_mul_ps(dzs, is));
        // std::clamp: below 0 gives 0, above the nearest gives the nearest, anything else (NaN too) stays.
        d = _mm_andnot_ps(_mm_cmplt_ps(d, lo), d);
        const __m128 over = _mm_cmplt_ps(hi, d);
        d = _mm_or_ps(_mm_and_ps(over, hi), _mm_andnot_ps(over, d));
        const __m128i v = _mm_or_si128(ep, _mm_cvttps_epi32(d));
        auto* zp = reinterpret_cast<__m128i*>(zr + x);
        auto* pp = reinterpret_cast<__m128i*>(pr + x);
        const __m128i old = _mm_loadu_si128(zp);
        const __m128i nearer = _mm_cmpgt_epi32(v, old);
        _mm_storeu_si128(zp, _mm_or_si128(_mm_and_si128(nearer, v), _mm_andnot_si128(nearer, old)));
        const __m128i px = _mm_loadu_si128(pp);
        _mm_storeu_si128(pp, _mm_or_si128(_mm_and_si128(nearer, col), _mm_andnot_si128(nearer, px)));
      }
#endif
      for (float i = static_cast<float>(x - x0); x < to; ++x, i += 1) {
        std::int32_t v = epoch | static_cast<std::int32_t>(std::clamp(z + dz * i, 0.0f, kNearest));
        std::int32_t old = zr[x];
        std::int32_t nearer = -static_cast<std::int32_t>(v > old);
        zr[x] = old ^ ((old ^ v) & nearer);
        pr[x] ^= (pr[x] ^ color) & static_cast<std::uint32_t>(nearer);
      }
    });
  });
}

void DepthRaster::Blend(Corner a, Corner b, Corner c, std::uint32_t color, int alpha) {
  if (Hidden(a, b, c)) return;
  const std::int32_t epoch = epoch_ << kDepthBits;
  Rows(a, b, c, [&](int y, int x0, int x1, float z, float dz) {
    const std::int32_t* zr = depth_.data() + static_cast<std::ptrdiff_t>(y) * depthW_;
    std::uint32_t* pr = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
    Visible(y, x0, x1, [&](int from, int to) {
      tested_ += static_cast<std::uint64_t>(to - from);
      float i = static_cast<float>(from - x0);
      for (int x = from; x < to; ++x, i += 1)
        if ((epoch | static_cast<std::int32_t>(std::clamp(z + dz * i, 0.0f, kNearest))) > zr[x])
          pr[x] = Mix(pr[x], color, alpha);
    });
  });
}

void DepthRaster::Coverage(Corner origin, Corner across, Corner down, const std::uint8_t* texels, int w,
                           int h, std::uint32_t color, int alpha) {
  // Screen to texel: the inverse of p = origin + u * across + v * down.
  float det = across.x * down.y - across.y * down.x;
  if (std::fabs(det) < 1e-6f || w <= 0 || h <= 0) return;
  float ux = down.y / det, uy = -down.x / det, vx = -across.y / det, vy = across.x / det;
  const std::int32_t epoch = epoch_ << kDepthBits;
  auto span = [&](int y, int x0, int x1, float z, float dz) {
    const std::int32_t* zr = depth_.data() + static_cast<std::ptrdiff_t>(y) * depthW_;
    std::uint32_t* pr = pixels_ + static_cast<std::ptrdiff_t>(y) * stride_;
    float px = static_cast<float>(x0) + 0.5f - origin.x, py = static_cast<float>(y) + 0.5f - origin.y;
    float u = (ux * px + uy * py) * static_cast<float>(w) - 0.5f,
          v = (vx * px + vy * py) * static_cast<float>(h) - 0.5f;
    float du = ux * static_cast<float>(w), dv = vx * static_cast<float>(h);
    float i = -1;
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      i += 1;
      if ((epoch | static_cast<std::int32_t>(std::clamp(z + dz * i, 0.0f, kNearest))) <= zr[x]) continue;
      // The coverage between the four texels round the point.
      float fu = std::floor(u), fv = std::floor(v);
      int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
      float tu = u - fu, tv = v - fv;
      auto at = [&](int i, int j) -> float {
        return i < 0 || j < 0 || i >= w || j >= h
                   ? 0.0f
                   : static_cast<float>(texels[static_cast<std::ptrdiff_t>(j) * w + i]);
      };
      float cov = (at(iu, iv) * (1 - tu) + at(iu + 1, iv) * tu) * (1 - tv) +
                  (at(iu, iv + 1) * (1 - tu) + at(iu + 1, iv + 1) * tu) * tv;
      int k = static_cast<int>(std::lround(cov * static_cast<float>(alpha) / 255.0f));
      if (k > 0) pr[x] = Mix(pr[x], color, k);
    }
  };
  Corner p1{origin.x + across.x, origin.y + across.y, origin.z + across.z};
  Corner p3{origin.x + down.x, origin.y + down.y, origin.z + down.z};
  Corner p2{p1.x + down.x, p1.y + down.y, p1.z + down.z};
  Rows(origin, p1, p2, span);
  Rows(origin, p2, p3, span);
}

}  // namespace fc
