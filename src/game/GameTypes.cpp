#include "game/GameTypes.h"

#include "boosts/InitializeAD.h"
#include "camera/CameraTypes.h"
#include "game/MainField.h"
#include "localization/LocalizationTypes.h"
#include "platform/Registry.h"
#include "screens/BuyButtonLook.h"
#include "screens/UIController.h"
#include "station/StationTypes.h"

namespace fc {

void RegisterGameTypes(Registry& registry) {
  registry.Add<MainField>("MainField");
  registry.Add<BuyButtonLook>("BuyButtonLook");
  registry.Add<UIController>("UIController");
  registry.Add<InitializeAD>("InitializeAD");
  RegisterStationTypes(registry);
  RegisterCameraTypes(registry);
  RegisterLocalizationTypes(registry);
}

}  // namespace fc
