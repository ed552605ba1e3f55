/*
 * Fills the caller's registry with the game's types: some are added directly by class and text
 * name, the rest by one function for each group, all into the same object.
 */
#include "game/GameTypes.h"

#include "boosts/InitializeAD.h"
#include "boosts/RewardOffer.h"
#include "camera/CameraTypes.h"
#include "game/MainField.h"
#include "loading/LoadingTypes.h"
#include "localization/LocalizationTypes.h"
#include "platform/Registry.h"
#include "screens/BuildMenuHelp.h"
#include "screens/BuyButtonLook.h"
#include "screens/EyeCatcher.h"
#include "screens/PlaceTap.h"
#include "screens/SaveWarning.h"
#include "screens/UIController.h"
#include "station/StationTypes.h"
#include "station/prototype/PrototypeTypes.h"

namespace fc {

void RegisterGameTypes(Registry& registry) {
  // The text name is a literal apart from the template argument, so renaming a class leaves its
  // registered name as it was; the compiler does not check that they match.
  registry.Add<MainField>("MainField");
  registry.Add<BuyButtonLook>("BuyButtonLook");
  registry.Add<UIController>("UIController");
  registry.Add<InitializeAD>("InitializeAD");
  registry.Add<SaveWarning>("SaveWarning");
  registry.Add<RewardOffer>("RewardOffer");
  registry.Add<EyeCatcher>("EyeCatcher");
  registry.Add<RowHelp>("RowHelp");
  registry.Add<AffordableBadge>("AffordableBadge");
  registry.Add<PlaceTap>("PlaceTap");
  // These groups add to the registry after the entries above are in it.
  RegisterStationTypes(registry);
  RegisterCameraTypes(registry);
  RegisterLocalizationTypes(registry);
  RegisterLoadingTypes(registry);
  RegisterPrototypeTypes(registry);
}

}  // namespace fc
