/*
 * Derives an orthographic view's scale and axes once, from a camera's transform and the screen
 * size, so that mapping points either way is only a rotation and a scale. A size of 5 on 1080 rows
 * gives 108 pixels a unit.
 */
#include "render/Projection.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/SceneObject.h"

namespace fc {

Projection::Projection(Vec3 position, Quat rotation, float orthographicSize, int screenW, int screenH)
    : position_(position),
      rotation_(rotation),
      inverse_(rotation.Inverse()),
      forward_(rotation.Rotate({0, 0, 1})),
      // The orthographic size is half the visible height in world units, whatever the window's width.
      ppu_(static_cast<float>(screenH) / (2.0f * (orthographicSize > 0.01f ? orthographicSize : 0.01f))),
      halfW_(static_cast<float>(screenW) * 0.5f),
      halfH_(static_cast<float>(screenH) * 0.5f) {}

Projection Projection::Of(const Camera& camera, int screenW, int screenH) {
  const Transform& t = camera.Object().GetTransform();
  return Projection(t.Position(), t.Rotation(), camera.orthographicSize, screenW, screenH);
}

bool Projection::ScreenToGround(Vec2 screen, float height, Vec3& out) const {
  // Undoes ToScreen for a point at depth 0, then follows the view direction to the plane.
  Vec3 local{(screen.x - halfW_) / ppu_, (halfH_ - screen.y) / ppu_, 0};
  Vec3 origin = position_ + rotation_.Rotate(local);
  if (std::fabs(forward_.y) < 1e-6f) return false;
  // May be negative: a plane behind the camera still gives a point.
  float t = (height - origin.y) / forward_.y;
  out = origin + forward_ * t;
  return true;
}

bool Projection::SameAs(const Projection& o) const {
  // inverse_ follows from rotation_ and needs no comparison.
  return SameBits(position_, o.position_) && SameBits(rotation_, o.rotation_) &&
         SameBits(forward_, o.forward_) && SameBits(ppu_, o.ppu_) && SameBits(halfW_, o.halfW_) &&
         SameBits(halfH_, o.halfH_);
}

}  // namespace fc
