#pragma once
// What the window shows for a scene: the camera's background, the world and the UI over it, drawn into
// any SDL renderer (the window's, or a software renderer for screenshots and benchmarks).
#include <memory>

#include "render/FontLibrary.h"

struct SDL_Renderer;

namespace fc {

class Scene;
class WorldRenderer;
class UiRenderer;

class FrameRenderer {
 public:
  // Throws FontError when the fonts are missing.
  explicit FrameRenderer(SDL_Renderer* renderer, const FontFaces& faces = {});
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Draws the whole frame at this pixel size (not presented).
  void Draw(const Scene& scene, int pixelW, int pixelH);
  FontLibrary& Fonts() { return *fonts_; }
  std::size_t WorldTriangles() const;

 private:
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace fc
