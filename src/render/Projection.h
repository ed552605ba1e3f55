#pragma once
// The orthographic view of a scene camera: world points to screen pixels (top-left origin) and view
// depth, and back from the screen to the ground plane.
#include "platform/Math.h"

namespace fc {

class Camera;

class Projection {
 public:
  Projection(Vec3 position, Quat rotation, float orthographicSize, int screenW, int screenH);
  static Projection Of(const Camera& camera, int screenW, int screenH);

  // Camera space: x right, y up, z along the view (larger is farther).
  Vec3 View(Vec3 world) const { return inverse_.Rotate(world - position_); }
  Vec2 ToScreen(Vec3 world) const {
    Vec3 v = View(world);
    return {halfW_ + v.x * ppu_, halfH_ - v.y * ppu_};
  }
  float Depth(Vec3 world) const { return Vec3::Dot(world - position_, forward_); }
  // The direction the camera looks along, in the world.
  Vec3 Forward() const { return forward_; }
  float PixelsPerUnit() const { return ppu_; }
  // What the fast path of the world drawing needs: the camera's place, the rotation from world to
  // camera space and the screen's centre.
  Vec3 Position() const { return position_; }
  Quat ViewRotation() const { return inverse_; }
  Vec2 Centre() const { return {halfW_, halfH_}; }
  // The point of the horizontal plane at `height` seen at a screen pixel; false when the view is parallel.
  bool ScreenToGround(Vec2 screen, float height, Vec3& out) const;
  // The same numbers, bit for bit: every point lands on the same pixel.
  bool SameAs(const Projection& o) const;

 private:
  Vec3 position_;
  Quat rotation_, inverse_;
  Vec3 forward_;
  float ppu_, halfW_, halfH_;
};

}  // namespace fc
