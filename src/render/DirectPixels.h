#pragma once
// Drawing straight into the surface SDL's software renderer draws into, with SDL's own arithmetic, where
// SDL would take a general per-pixel path: its blend of a translucent fill, and its copy of a glyph
// tinted by a colour or an alpha. The pixels are the ones SDL would write.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace fc {

// Where `renderer` may be drawn around into `target`: its own surface, 32-bit ARGB8888 or RGB888 and
// needing no lock, no layer texture set, its coordinates onto the surface's pixels one to one. `area` is
// then the part of the surface its clip lets it draw in (possibly empty). False where SDL's own path
// must draw.
bool DirectArea(SDL_Renderer* renderer, SDL_Surface* target, SDL_Rect& area);
// Row `y` of such a 32-bit surface's pixels.
inline std::uint32_t* RowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// SDL's blit of w x h ARGB8888 pixels (rows `srcStride` pixels apart) onto 32-bit ones (rows
// `dstStride` apart; ARGB8888 when `dstAlpha`, else RGB888, whose top byte it leaves 0) with blending,
// each source channel first scaled by `m`: what SDL_RenderCopy does with a texture whose colour or
// alpha is modulated. With all four of `m` at 255 SDL takes another path, of other arithmetic.
void BlendModulated(const std::uint32_t* src, int srcStride, std::uint32_t* dst, int dstStride, int w, int h,
                    SDL_Color m, bool dstAlpha);

}  // namespace fc
