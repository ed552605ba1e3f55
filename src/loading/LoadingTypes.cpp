/*
 * Registers the component types of the loading scenes, each under the name of its class.
 */
#include "loading/LoadingTypes.h"

#include "loading/FadeCanvas.h"
#include "loading/LoadingScreenManager.h"
#include "loading/ProgressBar.h"
#include "platform/Registry.h"

namespace fc {

void RegisterLoadingTypes(Registry& registry) {
  registry.Add<FadeCanvas>("FadeCanvas");
  registry.Add<LoadingScreenManager>("LoadingScreenManager");
  registry.Add<ProgressBar>("ProgressBar");
}

}  // namespace fc
