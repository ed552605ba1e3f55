#pragma once
// Two surfaces of one size and format, each with a software renderer, filled with the same noise (every
// byte, the top one too): one drawn on by SDL's own path, the other straight into its pixels, so that
// the two can be compared pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace fc::test {

class SurfacePair {
 public:
  SurfacePair(int w, int h, Uint32 format)
      : bySdl_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)),
        direct_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {
    for (SDL_Surface* s : {bySdl_.get(), direct_.get()})
      if (s)
        for (int i = 0; i < w * h; ++i) static_cast<Uint32*>(s->pixels)[i] = Noise(i);
    if (bySdl_ && direct_) {
      sdl_.reset(SDL_CreateSoftwareRenderer(bySdl_.get()));
      directRenderer_.reset(SDL_CreateSoftwareRenderer(direct_.get()));
    }
  }
  bool Made() const { return sdl_ && directRenderer_; }
  // Both renderers draw only inside `r`.
  void Clip(const SDL_Rect& r) const {
    SDL_RenderSetClipRect(sdl_.get(), &r);
    SDL_RenderSetClipRect(directRenderer_.get(), &r);
  }

  SDL_Surface* BySdl() const { return bySdl_.get(); }
  SDL_Surface* Direct() const { return direct_.get(); }
  SDL_Renderer* SdlRenderer() const { return sdl_.get(); }
  SDL_Renderer* DirectRenderer() const { return directRenderer_.get(); }

  // The noise pixel i started as: its index hashed, so that every byte takes every value.
  static Uint32 Noise(int i) {
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    return x ^ (x >> 13);
  }
  // Flushes both renderers, then counts the pixels in which the two surfaces differ, and those the
  // direct one no longer holds its noise in (what was drawn there).
  int Differing(int* drawn = nullptr) const {
    SDL_RenderFlush(sdl_.get());
    SDL_RenderFlush(directRenderer_.get());
    int differing = 0, changed = 0;
    for (int i = 0; i < bySdl_->w * bySdl_->h; ++i) {
      const Uint32 p = static_cast<Uint32*>(direct_->pixels)[i];
      differing += static_cast<Uint32*>(bySdl_->pixels)[i] != p ? 1 : 0;
      changed += p != Noise(i) ? 1 : 0;
    }
    if (drawn) *drawn = changed;
    return differing;
  }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  std::unique_ptr<SDL_Surface, SurfaceDeleter> bySdl_, direct_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdl_, directRenderer_;
};

}  // namespace fc::test
