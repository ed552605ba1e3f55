/*
 * Finds a car's parts at creation and then scales its animation speed by the manager's factor
 * whenever OnFrame sees that factor change.
 */
#include "station/RoadCar.h"

#include "game/MainField.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace fc {

RoadCar::RoadCar() {
  WantFrames();
}

bool RoadCar::FindParts() {
  mainField = GetScene().FindComponent<fc::MainField>();
  animationController = Object().Get<Animator>();
  previousCarSpeedMultiplier = 1;
  if (!animationController || !animationController->Controller()) {
    GetLog().Write("Car '" + Object().Name() + "' has no animation controller and is taken off the road");
    // Cleared so that OnFrame, which tests this pointer, does nothing should it still run before
    // the car is gone.
    animationController = nullptr;
    DestroyCar();
    return false;
  }
  defaultAnimationSpeed = animationController->GetFloat("Speed");
  if (!mainField) {
    GetLog().Write("Car '" + Object().Name() +
                   "' finds no MainField in the scene and drives on without stopping");
    return false;
  }
  return true;
}

void RoadCar::OnCreate() {
  FindParts();
}

void RoadCar::FollowSpeed() {
  // Scaled from the speed read at creation, so that factors do not pile up: 2 and then 10 give 10
  // times, not 20.
  animationController->SetFloat("Speed", defaultAnimationSpeed * currentCarSpeedMultiplier);
  previousCarSpeedMultiplier = currentCarSpeedMultiplier;
}

void RoadCar::DestroyCar() {
  GetEngine().Remove(&Object());
}

}  // namespace fc
