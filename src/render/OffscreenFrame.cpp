#include "render/OffscreenFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "render/FrameRenderer.h"

namespace fc {

OffscreenFrame::OffscreenFrame(int width, int height, const FontFaces& faces) : w_(width), h_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
  }
  try {
    frame_ = std::make_unique<FrameRenderer>(renderer_, faces);
  } catch (...) {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    throw;
  }
}

OffscreenFrame::~OffscreenFrame() {
  frame_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenFrame::Draw(const Scene& scene) {
  frame_->Draw(scene, w_, h_);
  SDL_RenderPresent(renderer_);
}

void OffscreenFrame::Finish() {
  SDL_RenderPresent(renderer_);
}

bool OffscreenFrame::SavePng(const std::filesystem::path& file, std::string* error) const {
  if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

std::uint32_t OffscreenFrame::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  const auto* row =
      static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
}

}  // namespace fc
