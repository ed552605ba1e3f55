#pragma once
// What the window shows for a scene: the world drawn by the processor with a depth buffer (straight
// into the software renderer's surface where there is one, else into a texture the renderer copies),
// and the UI over it, drawn by the SDL renderer (the window's, or a software renderer for screenshots
// and benchmarks).
#include <functional>
#include <memory>

#include "render/FontLibrary.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace fc {

class Scene;
class WorldRenderer;
class UiRenderer;
class PlaceFeedback;

class FrameRenderer {
 public:
  // Throws FontError when the fonts are missing.
  explicit FrameRenderer(SDL_Renderer* renderer, const FontFaces& faces = {});
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // The surface the renderer draws into, asked for each frame (a window's may change with its size):
  // the world is drawn straight into it, which saves copying a whole frame.
  void DrawWorldInto(std::function<SDL_Surface*()> surface) { surface_ = std::move(surface); }
  // Draws the whole frame at this pixel size (not presented).
  void Draw(const Scene& scene, int pixelW, int pixelH);
  // Whether what an opaque panel of the UI will cover is left out, of the world and of the UI beneath
  // the panel (on unless turned off, as tests do to compare).
  void HideCovered(bool hide);
  FontLibrary& Fonts() { return *fonts_; }
  WorldRenderer& World() { return *world_; }
  PlaceFeedback& Feedback() { return *feedback_; }
  std::size_t WorldTriangles() const;

 private:
  SDL_Renderer* renderer_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<PlaceFeedback> feedback_;
  std::function<SDL_Surface*()> surface_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  SDL_PixelFormat* textureFormat_ = nullptr;
};

}  // namespace fc
