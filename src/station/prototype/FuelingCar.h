#pragma once
// The car of the single-pump scene. Its entrance animation calls EntranceAnimationHandler when it
// stands at the pump; the car refuels, pays once through the pump and is sent off with the trigger
// "RefuelingFinished"; its leaving animation calls SetToStartPosition at the end, which asks the
// spawner for the next car and removes this one.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class Animator;
class SceneObject;
class SpawnCar;

class FuelingCar final : public Component {
 public:
  static constexpr const char* kPumpObject = "Plane";
  static constexpr const char* kSpawnerObject = "CarSpawner";
  static void Describe(TypeBuilder<FuelingCar>& t);

  Animator* animator = nullptr;    // taken when the car stands at the pump
  int FuelingTime = 0;             // copied from the pump
  SceneObject* Plane = nullptr;    // looked up at creation
  SpawnCar* CarSpawner = nullptr;  // found when the car leaves

  void EntranceAnimationHandler();
  Routine FuelingProcess();
  void SetToStartPosition();

 protected:
  void OnCreate() override;
};

}  // namespace fc
