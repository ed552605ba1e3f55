#pragma once
// Flies its object (the camera) smoothly to a position; the construction effect uses it to show the
// place being built.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace fc {

template <class C>
class TypeBuilder;

class CameraPan final : public Component {
 public:
  static void Describe(TypeBuilder<CameraPan>& t);

  // From `startPosition` to `endPosition` over `panTime`.
  void Fly();
  // From where the camera is now to `end` over `time` seconds. Returns at once; the flight runs as a
  // routine, and a second flight does not stop one already running.
  void FlyWithParams(Vec3 end, float time);

  Vec3 startPosition;
  Vec3 endPosition;
  float panTime = 20;
  bool isPanning = false;

 private:
  Routine PanCamera();
  Routine PanCameraWithParams(Vec3 end, float time);
  Routine Pan(Vec3 start, Vec3 end, float time);
};

}  // namespace fc
