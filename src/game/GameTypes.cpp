#include "game/GameTypes.h"

#include "camera/CameraTypes.h"
#include "platform/Registry.h"

namespace fc {

void RegisterGameTypes(Registry& registry) { RegisterCameraTypes(registry); }

}  // namespace fc
