/*
 * Adds the station's component types to the caller's registry, each under a string equal to its
 * class name, then passes that registry on to CarRoutes.
 */
#include "station/StationTypes.h"

#include "game/MainField.h"
#include "platform/Registry.h"
#include "station/Building.h"
#include "station/Car.h"
#include "station/CarRoutes.h"
#include "station/CloudSprite.h"
#include "station/FuelPump.h"
#include "station/LeftCar.h"
#include "station/LeftCarSpawner.h"
#include "station/RightCarSpawner.h"

namespace fc {

void RegisterStationTypes(Registry& registry) {
  // The name is a separate literal, so renaming a class does not change the name it is registered
  // under.
  registry.Add<FuelPump>("FuelPump");
  registry.Add<Building>("Building");
  registry.Add<CloudSprite>("CloudSprite");
  registry.Add<Car>("Car");
  registry.Add<LeftCar>("LeftCar");
  registry.Add<RightCarSpawner>("RightCarSpawner");
  registry.Add<LeftCarSpawner>("LeftCarSpawner");
  CarRoutes::Register(registry);
}

}  // namespace fc
