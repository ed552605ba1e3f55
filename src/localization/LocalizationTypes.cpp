#include "localization/LocalizationTypes.h"

#include "localization/LocalizationManager.h"
#include "platform/Registry.h"

namespace fc {

void RegisterLocalizationTypes(Registry& registry) {
  registry.Add<LocalizationManager>("LocalizationManager");
}

}  // namespace fc
