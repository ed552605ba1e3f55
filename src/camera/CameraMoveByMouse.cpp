#include "camera/CameraMoveByMouse.h"

#include "camera/CameraDrag.h"
#include "platform/Engine.h"

namespace fc {

void CameraMoveByMouse::Describe(TypeBuilder<CameraMoveByMouse>& t) {
  using C = CameraMoveByMouse;
  t.Field("horizontalMoveSpeed", &C::horizontalMoveSpeed)
      .Field("moveSpeed", &C::moveSpeed)
      .Field("mouseStart", &C::mouseStart)
      .Field("canvasTag", &C::canvasTag)
      .Field("xBoundaries", &C::xBoundaries)
      .Field("zBoundaries", &C::zBoundaries)
      .Field("lastPosition", &C::lastPosition)
      .Op("AnyCanvasIsActive", &C::AnyCanvasIsActive);
}

bool CameraMoveByMouse::AnyCanvasIsActive() const {
  return GetScene().AnyActiveWithTag(canvasTag);
}

void CameraMoveByMouse::OnStart() {
  Object().GetTransform().SetPosition(kStartPosition);
}

void CameraMoveByMouse::OnFrame() {
  if (AnyCanvasIsActive()) return;
  Input& in = GetEngine().GetInput();
  if (!in.MouseDownThisFrame() && !in.MouseHeld()) return;
  Vec2 m = in.MousePosition();
  Vec3 mouse{m.x, m.y, 0};
  if (in.MouseDownThisFrame()) lastPosition = mouse;
  CameraDrag::Move(Object().GetTransform(), {lastPosition.x, lastPosition.y}, m, in.ScreenWidth(),
                   in.ScreenHeight(), {horizontalMoveSpeed, moveSpeed}, xBoundaries, zBoundaries);
  lastPosition = mouse;
}

}  // namespace fc
