#include "game/GameTypes.h"

#include "camera/CameraTypes.h"
#include "game/MainField.h"
#include "platform/Registry.h"
#include "screens/BuyButtonLook.h"
#include "station/StationTypes.h"

namespace fc {

void RegisterGameTypes(Registry& registry) {
  registry.Add<MainField>("MainField");
  registry.Add<BuyButtonLook>("BuyButtonLook");
  RegisterStationTypes(registry);
  RegisterCameraTypes(registry);
}

}  // namespace fc
