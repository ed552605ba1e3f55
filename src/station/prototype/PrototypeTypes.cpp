/*
 * Adds the scene's five component types to the registry, each under a string equal to its class
 * name; the types' own Describe functions list their fields and operations.
 */
#include "station/prototype/PrototypeTypes.h"

#include "platform/Registry.h"
#include "station/prototype/Fueling.h"
#include "station/prototype/FuelingCar.h"
#include "station/prototype/ShowMoney.h"
#include "station/prototype/SpawnCar.h"
#include "station/prototype/UpgradeOnClick.h"

namespace fc {

void RegisterPrototypeTypes(Registry& registry) {
  registry.Add<Fueling>("Fueling");
  registry.Add<FuelingCar>("FuelingCar");
  registry.Add<SpawnCar>("SpawnCar");
  registry.Add<UpgradeOnClick>("UpgradeOnClick");
  registry.Add<ShowMoney>("ShowMoney");
}

}  // namespace fc
