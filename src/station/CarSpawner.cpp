#include "station/CarSpawner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace fc {

void CarSpawner::OnCreate() {
  // The start-up of the game manager comes after every creation step of the scene, so a boost it
  // restores multiplies this 1.
  speedMultiplier = 1;
  StartRoutine(SpawnCar());
}

std::string CarSpawner::TemplateName(int n) const {
  return "Car_" + std::to_string(n) + suffix_;
}

Routine CarSpawner::SpawnCar() {
  RandomGenerator rng = GetEngine().Svc().random->NewGenerator();
  while (true) {
    carTemplate = TemplateName(rng.Range(1, kTemplates + 1));
    try {
      GetEngine().Instantiate(carTemplate, &Object());
    } catch (const std::exception& e) {
      // A lane with a missing car goes on with the others; each missing one is told once.
      if (reported_.insert(carTemplate).second)
        GetLog().Write(Object().Name() + ": car template '" + carTemplate + "' cannot be made: " + e.what());
    }
    waitingTime = static_cast<float>(rng.Range(3, 8)) / 10.0f;
    co_await WaitSeconds(waitingTime / static_cast<float>(speedMultiplier));
  }
}

}  // namespace fc
