#pragma once
// Dragging with the primary mouse button drags the view; the scene starts with the camera at its
// start position.
#include "camera/CameraController.h"
#include "platform/Math.h"

namespace fc {

class CameraMoveByMouse final : public CameraController {
 public:
  static void Describe(TypeBuilder<CameraMoveByMouse>& t);
  CameraMoveByMouse() : CameraController(0.1f) {}

  static constexpr Vec3 kStartPosition{-17.95222f, 16.8f, 40.70101f};

  Vec3 mouseStart;
  Vec3 lastPosition;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace fc
