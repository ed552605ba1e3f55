#pragma once
// One finger drags the view across the ground plane; two fingers pinch to zoom the main camera.
#include "camera/CameraController.h"
#include "platform/Math.h"

namespace fc {

class CameraMoveByTouch final : public CameraController {
 public:
  static void Describe(TypeBuilder<CameraMoveByTouch>& t);
  CameraMoveByTouch() : CameraController(0) {}
  // Changes the main camera's orthographic size by -zoomSpeed * offset, within the distance limits.
  // The zoom centre is accepted for callers that have one; the zoom is always about the view centre.
  void ZoomCamera(float offset, Vec2 zoomCenter);

  float zoomSpeed = 0.1f;
  Vec2 lastPanPosition;
  int panFingerId = 0;
  bool wasZoomingLastFrame = false;
  float minCameraDistance = 10;
  float maxCameraDistance = 100;
  Vec2 touchStart;
  Vec2 lastTouchPosition;
  bool isZooming = false;
  Vec3 savedPosition;

 protected:
  void OnFrame() override;
};

}  // namespace fc
