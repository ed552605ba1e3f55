/*
 * Adds the two localization components to the registry, each under a name string equal to its
 * class name.
 */
#include "localization/LocalizationTypes.h"

#include "localization/LocalizationManager.h"
#include "localization/TranslateTextFields.h"
#include "platform/Registry.h"

namespace fc {

void RegisterLocalizationTypes(Registry& registry) {
  registry.Add<LocalizationManager>("LocalizationManager");
  registry.Add<TranslateTextFields>("TranslateTextFields");
}

}  // namespace fc
