/*
 * Looks for active objects with the UI tag, and hands drags to CameraDrag::Move with the current
 * screen size, so that pixel distances count as fractions of the screen.
 */
#include "camera/CameraController.h"

#include "camera/CameraDrag.h"
#include "platform/Engine.h"

namespace fc {

bool CameraController::AnyCanvasIsActive() const {
  return GetScene().AnyActiveWithTag(canvasTag);
}

void CameraController::Drag(Vec2 from, Vec2 to) {
  Input& in = GetEngine().GetInput();
  CameraDrag::Move(Object().GetTransform(), from, to, in.ScreenWidth(), in.ScreenHeight(),
                   {horizontalMoveSpeed, moveSpeed}, xBoundaries, zBoundaries);
}

}  // namespace fc
