/*
 * Draws one frame in layers: the world, then the place feedback, then the UI. The UI is prepared
 * before the world is drawn, because the rectangle it reports as covered is passed to the world as
 * the part to leave out. World pixels go straight into the caller's surface when it fits,
 * otherwise through a streaming texture kept between frames.
 */
#include "render/FrameRenderer.h"

#include <SDL.h>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "render/PlaceFeedback.h"
#include "render/UiRenderer.h"
#include "render/WorldRenderer.h"

namespace fc {

// The other drawers are given the font library, so fonts_ must stay declared before them: it is
// then built first and destroyed last.
FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const FontFaces& faces)
    : renderer_(renderer),
      fonts_(std::make_unique<FontLibrary>(renderer, faces)),
      world_(std::make_unique<WorldRenderer>(*fonts_)),
      ui_(std::make_unique<UiRenderer>(renderer, *fonts_)),
      feedback_(std::make_unique<PlaceFeedback>(renderer, *fonts_)),
      textureFormat_(SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)) {}

FrameRenderer::~FrameRenderer() {
  // The renderer is not owned and must outlive this object, since the texture belongs to it.
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_FreeFormat(textureFormat_);
}

void FrameRenderer::HideCovered(bool hide) {
  ui_->HideCovered(hide);
}

std::size_t FrameRenderer::WorldTriangles() const {
  return world_->TrianglesDrawn();
}

void FrameRenderer::Draw(const Scene& scene, int w, int h) {
  Color bg{0.12f, 0.14f, 0.16f, 1};
  if (const Camera* cam = Camera::Main(scene)) bg = cam->background;
  SDL_Surface* s = surface_ ? surface_() : nullptr;
  const bool direct = s && s->w == w && s->h == h && WorldRenderer::CanDrawInto(s->format);
  // Set every frame, null included, so that no surface from an earlier frame stays in use.
  ui_->BlendInto(direct ? s : nullptr);
  fonts_->BlendInto(direct ? s : nullptr);
  // Under an opaque panel (a popup, a menu) the world need not be drawn: the panel paints over it.
  const SDL_Rect cover = ui_->Prepare(scene, w, h);
  // From position and size to edges: x 10 with width 100 gives 10 to 110.
  const DepthRaster::Rect hidden{cover.x, cover.y, cover.x + cover.w, cover.y + cover.h};
  if (direct) {
    SDL_RenderFlush(renderer_);  // whatever the renderer still holds is drawn before the world
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    world_->Draw(scene, w, h, bg, {static_cast<std::uint32_t*>(s->pixels), s->pitch, s->format, hidden});
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  } else {
    // A failed creation leaves texture_ null, so the next frame tries again; this one still gets
    // its feedback and UI.
    if (!texture_ || textureW_ != w || textureH_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      textureW_ = w;
      textureH_ = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      world_->Draw(scene, w, h, bg, {static_cast<std::uint32_t*>(pixels), pitch, textureFormat_, hidden});
      SDL_UnlockTexture(texture_);
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
  }
  feedback_->Draw(scene, w, h);  // over the world, under the UI
  ui_->Draw(scene, w, h);
}

}  // namespace fc
