/*
 * Runs a car's stay at the pump as a timed routine between two animation callbacks. The pump
 * object is looked up once at creation, its Fueling component at each use.
 * EntranceAnimationHandler has to come before FuelingProcess, since it supplies the animator and
 * the waiting time.
 */
#include "station/prototype/FuelingCar.h"

#include <stdexcept>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "station/prototype/Fueling.h"
#include "station/prototype/SpawnCar.h"

namespace fc {

namespace {

Fueling& PumpOf(SceneObject* plane) {
  Fueling* pump = plane ? plane->Get<Fueling>() : nullptr;
  if (!pump) throw std::runtime_error("no Fueling on the object \"Plane\"");
  return *pump;
}

}  // namespace

void FuelingCar::OnCreate() {
  Plane = GetScene().FindActive(kPumpObject);
}

void FuelingCar::EntranceAnimationHandler() {
  animator = Object().Get<Animator>();
  FuelingTime = PumpOf(Plane).GetFuelingTime();
  StartRoutine(FuelingProcess());
}

Routine FuelingCar::FuelingProcess() {
  GetLog().Write("Called fueling");
  co_await WaitSeconds(FuelingTime);
  // The trigger precedes the payment, so a pump that has gone missing throws only after the car
  // was told to leave. A car without an animator still pays.
  if (animator) animator->SetTrigger("RefuelingFinished");
  PumpOf(Plane).AddMoney();
}

void FuelingCar::SetToStartPosition() {
  SceneObject* spawner = GetScene().FindActive(kSpawnerObject);
  CarSpawner = spawner ? spawner->Get<SpawnCar>() : nullptr;
  // Checked before the removal below, so a missing spawner throws and leaves this car in place.
  if (!CarSpawner) throw std::runtime_error("no SpawnCar on the object \"CarSpawner\"");
  CarSpawner->SpawnACar();
  GetEngine().Remove(&Object());
}

void FuelingCar::Describe(TypeBuilder<FuelingCar>& t) {
  t.Field("animator", &FuelingCar::animator)
      .Field("FuelingTime", &FuelingCar::FuelingTime)
      .Field("Plane", &FuelingCar::Plane)
      .Field("CarSpawner", &FuelingCar::CarSpawner)
      .Op("EntranceAnimationHandler", &FuelingCar::EntranceAnimationHandler)
      .Op("FuelingProcess", &FuelingCar::FuelingProcess)
      .Op("SetToStartPosition", &FuelingCar::SetToStartPosition);
}

}  // namespace fc
