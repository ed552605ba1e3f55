#pragma once
// The pan move the touch and mouse components share: the camera moves against the pointer in its own
// plane, clamped to the ground bounds, at its height.
#include "platform/Math.h"

namespace fc {

class Transform;

class CameraDrag {
 public:
  // `from` and `to` are screen positions (pixels); `speed` is (across the width, across the height).
  static void Move(Transform& camera, Vec2 from, Vec2 to, int screenW, int screenH, Vec2 speed, Vec2 xBounds,
                   Vec2 zBounds);
};

}  // namespace fc
