#include "camera/CameraMoveByMouse.h"

#include "platform/Engine.h"

namespace fc {

void CameraMoveByMouse::Describe(TypeBuilder<CameraMoveByMouse>& t) {
  using C = CameraMoveByMouse;
  DescribeShared(t);
  t.Field("mouseStart", &C::mouseStart).Field("lastPosition", &C::lastPosition);
}

void CameraMoveByMouse::OnStart() {
  Object().GetTransform().SetPosition(kStartPosition);
}

void CameraMoveByMouse::OnFrame() {
  // No button down: nothing to drag, whether a screen is open or not, so the screens are not asked.
  Input& in = GetEngine().GetInput();
  if (!in.MouseDownThisFrame() && !in.MouseHeld()) return;
  if (AnyCanvasIsActive()) return;
  Vec2 m = in.MousePosition();
  Vec3 mouse{m.x, m.y, 0};
  if (in.MouseDownThisFrame()) lastPosition = mouse;
  Drag({lastPosition.x, lastPosition.y}, m);
  lastPosition = mouse;
}

}  // namespace fc
