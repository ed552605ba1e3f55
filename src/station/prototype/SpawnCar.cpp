/*
 * Each call of SpawnACar instantiates the template in PoliceCar once and keeps no reference to the
 * new car.
 */
#include "station/prototype/SpawnCar.h"

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace fc {

void SpawnCar::SpawnACar() {
  GetEngine().Instantiate(PoliceCar, nullptr);
}

void SpawnCar::Describe(TypeBuilder<SpawnCar>& t) {
  t.Field("PoliceCar", &SpawnCar::PoliceCar).Op("SpawnACar", &SpawnCar::SpawnACar);
}

}  // namespace fc
