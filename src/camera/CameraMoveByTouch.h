#pragma once
// One finger drags the view across the ground plane; two fingers pinch to zoom the main camera.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;

class CameraMoveByTouch final : public Component {
 public:
  static void Describe(TypeBuilder<CameraMoveByTouch>& t);
  CameraMoveByTouch() { WantFrames(); }

  // True while any object tagged `canvasTag` is active: a UI screen is open and owns the pointer.
  bool AnyCanvasIsActive() const;
  // Changes the main camera's orthographic size by -zoomSpeed * offset, within the distance limits.
  // The zoom centre is accepted for callers that have one; the zoom is always about the view centre.
  void ZoomCamera(float offset, Vec2 zoomCenter);

  float horizontalMoveSpeed = 0.05f;
  float moveSpeed = 0;
  float zoomSpeed = 0.1f;
  Vec2 lastPanPosition;
  int panFingerId = 0;
  bool wasZoomingLastFrame = false;
  float minCameraDistance = 10;
  float maxCameraDistance = 100;
  Vec2 touchStart;
  std::string canvasTag = "UI";
  Vec2 xBoundaries{-30, 10};
  Vec2 zBoundaries{-14, 54};
  Vec2 lastTouchPosition;
  bool isZooming = false;
  Vec3 savedPosition;

 protected:
  void OnFrame() override;
};

}  // namespace fc
