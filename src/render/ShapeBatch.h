#pragma once
// Coloured triangles collected and handed to SDL_RenderGeometry in one call. The vertex buffer is kept
// between frames, so drawing allocates nothing once it has grown to the frame's size.
#include <SDL.h>

#include <vector>

#include "platform/Math.h"
#include "platform/UiTypes.h"

namespace fc {

class ShapeBatch {
 public:
  explicit ShapeBatch(SDL_Renderer* r) : renderer_(r) {}

  static SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
  }

  // Translucent triangles go to their own batch with blending on; opaque ones draw faster without it.
  // Large opaque triangles (the ground, the forecourt, long road lines) are filled as rows of pixels,
  // which SDL's software renderer fills many times faster than it rasterises a triangle.
  void Triangle(Vec2 a, Vec2 b, Vec2 c, SDL_Color col);
  void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color col) {
    Triangle(a, b, c, col);
    Triangle(a, c, d, col);
  }
  // An upright rectangle; a large one is one fill of the renderer, blended or not, which SDL's
  // software renderer does far faster than two triangles.
  void Rect(float x, float y, float w, float h, SDL_Color col);
  void RoundedRect(float x, float y, float w, float h, float radius, SDL_Color col);
  void Circle(Vec2 c, float r, SDL_Color col, int segments = 24);
  void Ring(Vec2 c, float r0, float r1, SDL_Color col, int segments = 24);
  // A pie from 12 o'clock, clockwise, of `fraction` of a turn, inside the rectangle.
  void Pie(Vec2 c, float r, float fraction, SDL_Color col, int segments = 32);
  void Polygon(const Vec2* points, int n, SDL_Color col);

  // The surface the renderer draws into, when it is SDL's software renderer's own (null otherwise):
  // a large translucent rectangle (the dim layer behind a popup, the whole window) is then blended
  // here, row by row with SDL's own arithmetic, where SDL blends each pixel through a general path
  // that cost more than all the rest of a frame.
  void BlendInto(SDL_Surface* target) { target_ = target; }
  // Pixels that an opaque panel drawn later paints over: those blends leave them out (none: an empty
  // rectangle).
  void PaintedOver(const SDL_Rect& r) { paintedOver_ = r; }
  // Pixels that RoundedRect (or Rect) of an opaque colour surely fills with it, whatever was there: the
  // straight middle between the corners' rows, a pixel in all round (empty for one drawn as triangles).
  static SDL_Rect FilledMiddle(float x, float y, float w, float h, float radius);

  // Draws what was collected.
  void Flush();
  std::size_t Pending() const { return verts_.size() / 3; }

 private:
  SDL_Renderer* renderer_;
  void FillSpans(Vec2 a, Vec2 b, Vec2 c, SDL_Color col);
  // Blends the rectangle of whole pixels straight into target_; false, having drawn nothing, where the
  // renderer's state or the surface's format asks for SDL's own path.
  bool BlendDirect(const SDL_FRect& r, SDL_Color col);
  // Fills opaque rectangles straight into target_ as SDL fills them; false, having drawn nothing, where
  // SDL's own path must draw. SDL's fill stores past the cache, so the text laid over a popup then
  // read its pixels back from memory.
  bool FillDirect(const SDL_FRect* rects, std::size_t n, SDL_Color col);
  SDL_Surface* target_ = nullptr;
  SDL_Rect paintedOver_{0, 0, 0, 0};
  std::vector<SDL_Vertex> verts_;
  std::vector<SDL_FRect> spans_;
  bool blended_ = false;
};

}  // namespace fc
