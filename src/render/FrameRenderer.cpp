#include "render/FrameRenderer.h"

#include <SDL.h>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "render/ShapeBatch.h"
#include "render/UiRenderer.h"
#include "render/WorldRenderer.h"

namespace fc {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, const FontFaces& faces)
    : fonts_(std::make_unique<FontLibrary>(renderer, faces)),
      world_(std::make_unique<WorldRenderer>(renderer, *fonts_)),
      ui_(std::make_unique<UiRenderer>(renderer, *fonts_)) {}

FrameRenderer::~FrameRenderer() = default;

std::size_t FrameRenderer::WorldTriangles() const {
  return world_->TrianglesDrawn();
}

void FrameRenderer::Draw(const Scene& scene, int w, int h) {
  Color bg{0.12f, 0.14f, 0.16f, 1};
  if (const Camera* cam = Camera::Main(scene)) bg = cam->background;
  world_->Draw(scene, w, h, bg);
  ui_->Draw(scene, w, h);
}

}  // namespace fc
