#include "render/DirectPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fc {

bool DirectArea(SDL_Renderer* renderer, SDL_Surface* target, SDL_Rect& area) {
  if (!target || SDL_GetRenderTarget(renderer) || SDL_MUSTLOCK(target)) return false;
  if (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888)
    return false;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  SDL_Rect view;
  SDL_RenderGetViewport(renderer, &view);
  if (scaleX != 1 || scaleY != 1 || view.x != 0 || view.y != 0 || view.w != target->w || view.h != target->h)
    return false;
  area = {0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) area = {0, 0, 0, 0};
  }
  return true;
}

namespace {

// t / 255 cut toward zero, for every t up to 255 * 255.
inline unsigned Div255(unsigned t) {
  return (t + 1 + (t >> 8)) >> 8;
}

// SDL's per-pixel steps (SDL_blit_auto.c, the Modulate_Blend blits): modulate, multiply by the source
// alpha, then source + destination * (255 - alpha) / 255, each channel on its own.
inline std::uint32_t BlendOne(std::uint32_t s, std::uint32_t d, SDL_Color m, bool dstAlpha) {
  unsigned sa = Div255((s >> 24) * m.a);
  unsigned sr = Div255(Div255(((s >> 16) & 0xff) * m.r) * sa);
  unsigned sg = Div255(Div255(((s >> 8) & 0xff) * m.g) * sa);
  unsigned sb = Div255(Div255((s & 0xff) * m.b) * sa);
  unsigned na = 255 - sa;
  std::uint32_t out = (sr + Div255(((d >> 16) & 0xff) * na)) << 16 |
                      (sg + Div255(((d >> 8) & 0xff) * na)) << 8 | (sb + Div255((d & 0xff) * na));
  if (dstAlpha) out |= (sa + Div255((d >> 24) * na)) << 24;
  return out;
}

}  // namespace

void BlendModulated(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, int w, int h,
                    SDL_Color m, bool dstAlpha) {
#if defined(__SSE2__)
  // Two pixels a register, a channel in each 16-bit lane, in the order of the bytes: b, g, r, a.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i mod = _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a);
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i keep = _mm_set1_epi32(dstAlpha ? -1 : 0x00ffffff);
  const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto div255 = [&](__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
  };
  auto blend = [&](__m128i s, __m128i d) {
    s = div255(_mm_mullo_epi16(s, mod));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    // The colour times the alpha; the alpha lane times 255, which leaves it as it is.
    s = div255(
        _mm_mullo_epi16(s, _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full))));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  };
#endif
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcStride;
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      // Most of a glyph's box is clear, where the formula leaves every channel of the pixel as it was.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaByte), zero)) == 0xffff) {
        if (!dstAlpha) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(dp, keep));
        continue;
      }
      const __m128i lo = blend(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
      const __m128i hi = blend(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; x < w; ++x) d[x] = BlendOne(s[x], d[x], m, dstAlpha);
  }
}

}  // namespace fc
