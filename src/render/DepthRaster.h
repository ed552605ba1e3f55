#pragma once
// The world drawn by the processor into 32-bit pixels with a depth buffer, so that every pixel shows
// the nearest face whatever the order and the shape of the models (a window on a wall, a wheel in a
// body, a cap round a pump). What lies on the ground is painted in order without depth; what stands is
// tested and written; translucent faces are tested but leave the depth as it was.
//
// The depth buffer is never cleared between frames: each value carries the frame's number in its top
// bits, so that whatever an older frame left is farther than anything of this one.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace fc {

class DepthRaster {
 public:
  // Screen x and y in pixels and the view depth (larger is farther), for one corner.
  struct Corner {
    float x, y, z;
  };

  // Starts a frame on `pixels` (`pitch` bytes a row) of w x h; everything drawn with depth lies between
  // the view depths `nearest` and `farthest`.
  void Begin(std::uint32_t* pixels, int pitch, int w, int h, float nearest, float farthest);
  void Clear(std::uint32_t color);
  // Ground-level triangles, painted over what is there.
  void Flat(Vec2 a, Vec2 b, Vec2 c, std::uint32_t color);
  // A standing face: drawn where it is nearer than what is there.
  void Solid(Corner a, Corner b, Corner c, std::uint32_t color);
  // A translucent face: blended with `alpha` (1..255) where it is nearer; the depth stays.
  void Blend(Corner a, Corner b, Corner c, std::uint32_t color, int alpha);
  // Coverage (one byte a texel, `w` x `h`) laid over the parallelogram from `origin` along `across`
  // (the map's rows) and `down` (its columns), inked with `color` at `alpha`, where it is nearer.
  void Coverage(Corner origin, Corner across, Corner down, const std::uint8_t* texels, int w, int h,
                std::uint32_t color, int alpha);

  // Pixels [x0, x1) x [y0, y1).
  struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // Pixels that are painted over after the world, whatever it leaves there (an opaque panel of the UI;
  // any rectangle, on the frame or partly off it): solid and translucent faces leave them as they are,
  // depth too, until the next Begin, which hides nothing.
  void Hide(const Rect& r);
  // Whether every pixel whose centre lies in the box from (x0, y0) to (x1, y1) is hidden (NaN: no).
  bool Hides(float x0, float y0, float x1, float y1) const;

  std::uint64_t PixelsTested() const { return tested_; }

 private:
  // A triangle's screen rows, each as a run [x0, x1) with the depth at its first pixel centre.
  template <class Span>
  void Rows(Corner a, Corner b, Corner c, Span&& span);
  // Whether every pixel the triangle covers is hidden.
  bool Hidden(Corner a, Corner b, Corner c) const;
  // The parts of row y's run [x0, x1) outside what is hidden, each drawn by `part(from, to)`.
  template <class Part>
  void Visible(int y, int x0, int x1, Part&& part) const;

  std::uint32_t* pixels_ = nullptr;
  int stride_ = 0;  // in pixels
  int w_ = 0, h_ = 0;
  std::vector<std::int32_t> depth_;
  int depthW_ = 0, depthH_ = 0;
  std::int32_t epoch_ = 0;  // in the top bits of every depth value of this frame
  float zNear_ = 0, zScale_ = 1;
  std::uint64_t tested_ = 0;
  Rect hidden_;
};

}  // namespace fc
