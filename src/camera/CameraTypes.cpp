/*
 * Adds the camera components to the registry by name, taking a registered CameraPan as the sign
 * that all are there.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraMoveByMouse.h"
#include "camera/CameraMoveByTouch.h"
#include "camera/CameraPan.h"
#include "platform/Registry.h"

namespace fc {

void RegisterCameraTypes(Registry& registry) {
  if (registry.Find("CameraPan")) return;
  registry.Add<CameraMoveByTouch>("CameraMoveByTouch");
  registry.Add<CameraMoveByMouse>("CameraMoveByMouse");
  registry.Add<CameraPan>("CameraPan");
}

}  // namespace fc
