#include "camera/CameraDrag.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace fc {

void CameraDrag::Move(Transform& camera, Vec2 from, Vec2 to, int screenW, int screenH, Vec2 speed,
                      Vec2 xBounds, Vec2 zBounds) {
  if (screenW <= 0 || screenH <= 0) return;
  float dx = (to.x - from.x) / static_cast<float>(screenW) * speed.x;
  float dz = (to.y - from.y) / static_cast<float>(screenH) * speed.y;
  Vec3 d = camera.Rotation().Rotate({dx, 0, dz});
  Vec3 p = camera.Position();
  // std::clamp wants min <= max; a scene with the bounds the wrong way round still gets a defined result.
  auto clamp = [](float v, Vec2 b) { return v < b.x ? b.x : (v > b.y ? b.y : v); };
  p.x = clamp(p.x - d.x, xBounds);
  p.z = clamp(p.z - d.z, zBounds);
  camera.SetPosition(p);
}

}  // namespace fc
