/*
 * Turns each frame's touches into a drag or a zoom, unless a UI screen is open. One finger moves
 * the camera through the shared Drag, from the position kept since its last event; two fingers
 * change the main camera's size through ZoomCamera. The isZooming flag outlasts the pinch, so the
 * finger that stays down after it does not start dragging.
 */
#include "camera/CameraMoveByTouch.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace fc {

namespace detail {
// Reads a vector argument from its text form, which ZoomCamera needs to be registered as an
// operation; it has to stand before Describe, where it is used.
template <>
struct ArgTraits<Vec2> {
  static Vec2 From(const Value& v, Component&, const std::string& op) {
    Vec2 out;
    if (!ParseVec2(std::get<std::string>(ConvertArg(v, 2, op)), out))
      throw FieldError(op + ": argument is not a vector (x, y)");
    return out;
  }
};
}  // namespace detail

void CameraMoveByTouch::Describe(TypeBuilder<CameraMoveByTouch>& t) {
  using C = CameraMoveByTouch;
  DescribeShared(t);
  t.Field("zoomSpeed", &C::zoomSpeed)
      .Field("lastPanPosition", &C::lastPanPosition)
      .Field("panFingerId", &C::panFingerId)
      .Field("wasZoomingLastFrame", &C::wasZoomingLastFrame)
      .Field("minCameraDistance", &C::minCameraDistance)
      .Field("maxCameraDistance", &C::maxCameraDistance)
      .Field("touchStart", &C::touchStart)
      .Field("lastTouchPosition", &C::lastTouchPosition)
      .Field("isZooming", &C::isZooming)
      .Field("savedPosition", &C::savedPosition)
      .Op("ZoomCamera", &C::ZoomCamera);
}

void CameraMoveByTouch::ZoomCamera(float offset, Vec2 /*zoomCenter*/) {
  Camera* cam = Camera::Main(GetScene());
  if (!cam) return;
  float size = cam->orthographicSize - zoomSpeed * offset;
  // The upper limit is applied last, so it wins if the two limits are ever the wrong way round.
  if (size < minCameraDistance) size = minCameraDistance;
  if (size > maxCameraDistance) size = maxCameraDistance;
  cam->orthographicSize = size;
}

void CameraMoveByTouch::OnFrame() {
  Input& in = GetEngine().GetInput();
  const std::vector<Touch>& touches = in.Touches();
  // No finger, and no pinch to end: nothing changes, whether a screen is open or not, so the screens
  // are not asked. (A pinch that ended under an open screen ends once the screen closes.)
  if (touches.empty() && !isZooming) return;
  if (AnyCanvasIsActive()) return;
  if (touches.size() == 1) {
    if (isZooming) return;
    const Touch& t = touches[0];
    switch (t.phase) {
      case TouchPhase::Began:
        lastTouchPosition = t.position;
        panFingerId = t.fingerId;
        break;
      case TouchPhase::Moved:
        // The stored position belongs to the recorded finger; measuring another finger's move from
        // it would make the camera jump.
        if (t.fingerId != panFingerId) break;
        Drag(lastTouchPosition, t.position);
        lastTouchPosition = t.position;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        panFingerId = -1;
        break;
      case TouchPhase::Stationary:
        break;
    }
  } else if (touches.size() == 2) {
    isZooming = true;
    Vec2 p0 = touches[0].position, p1 = touches[1].position;
    if (!wasZoomingLastFrame) {
      lastPanPosition = (p0 + p1) * 0.5f;
      wasZoomingLastFrame = true;
      return;
    }
    Vec2 prev0 = p0 - touches[0].deltaPosition, prev1 = p1 - touches[1].deltaPosition;
    // Fingers now 200 pixels apart and 180 a frame ago give 20; at zoomSpeed 0.1 a size of 50
    // becomes 48, a closer view.
    float offset = (p0 - p1).Length() - (prev0 - prev1).Length();
    ZoomCamera(offset, (p0 + p1) * 0.5f);
  } else {
    isZooming = false;
  }
}

}  // namespace fc
