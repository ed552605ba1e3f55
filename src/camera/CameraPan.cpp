/*
 * Moves the camera along a straight line, one step a frame, in a routine that both kinds of flight
 * share. They differ only in where start, end and time come from.
 */
#include "camera/CameraPan.h"

#include "platform/Engine.h"

namespace fc {

void CameraPan::Describe(TypeBuilder<CameraPan>& t) {
  t.Field("startPosition", &CameraPan::startPosition)
      .Field("endPosition", &CameraPan::endPosition)
      .Field("panTime", &CameraPan::panTime)
      .Field("isPanning", &CameraPan::isPanning)
      .Op("Fly", &CameraPan::Fly)
      .Op("FlyWithParams", &CameraPan::FlyWithParams);
}

void CameraPan::Fly() {
  StartRoutine(PanCamera());
}

void CameraPan::FlyWithParams(Vec3 end, float time) {
  StartRoutine(PanCameraWithParams(end, time));
}

Routine CameraPan::PanCamera() {
  return Pan(startPosition, endPosition, panTime);
}

Routine CameraPan::PanCameraWithParams(Vec3 end, float time) {
  return Pan(Object().GetTransform().Position(), end, time);
}

Routine CameraPan::Pan(Vec3 start, Vec3 end, float time) {
  Transform& tr = Object().GetTransform();
  isPanning = true;
  float elapsed = 0;
  // A time of zero or less skips the loop, so nothing is divided by zero and the camera lands at
  // once.
  while (elapsed < time) {
    float t = elapsed / time;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // A quarter of the time covers about 0.156 of the way, half the time exactly half.
    float s = 3 * t * t - 2 * t * t * t;  // eases in and out
    tr.SetPosition(start + (end - start) * s);
    elapsed += GetEngine().DeltaTime();
    co_await NextFrame{};
  }
  // The last step in the loop still falls short of the end.
  tr.SetPosition(end);
  isPanning = false;
}

}  // namespace fc
