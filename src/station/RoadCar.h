#pragma once
// What every car on the road has: the game manager and its own animation controller, found once at
// creation, and the speed rule that makes its animations follow the manager's car speed factor.
#include "game/MainField.h"
#include "platform/Component.h"
#include "platform/Registry.h"

namespace fc {

class Animator;

class RoadCar : public Component {
 public:
  RoadCar();

  fc::MainField* mainField = nullptr;
  Animator* animationController = nullptr;
  float currentCarSpeedMultiplier = 0;
  float previousCarSpeedMultiplier = 1;
  float defaultAnimationSpeed = 1;

  // Removes the car; its animation calls this once the car has left the road.
  void DestroyCar();

 protected:
  // False, after a log line naming the car, when the car cannot drive (no controller or no manager).
  bool FindParts();
  void OnCreate() override;
  // Every car, every frame: inline, so that a customer car's own frame step takes it without a call.
  void OnFrame() override {
    if (!mainField || !animationController) return;
    currentCarSpeedMultiplier = static_cast<float>(mainField->carSpeedMultiplier);
    if (currentCarSpeedMultiplier != previousCarSpeedMultiplier) FollowSpeed();
  }

  template <class D>
  static void DescribeSpeed(TypeBuilder<D>& t);

  // After this frame's step: the animations follow the manager's speed factor as it is now, so that the
  // next steps do nothing for as long as it stays (or there is nothing to follow).
  bool SpeedFollowed() const {
    return !mainField || !animationController || currentCarSpeedMultiplier == previousCarSpeedMultiplier;
  }
  // What those steps watch: the manager's speed factor (none without a manager).
  const int* SpeedFactor() const { return mainField ? &mainField->carSpeedMultiplier : nullptr; }

 private:
  // The manager's car speed factor has changed: the animations follow it.
  void FollowSpeed();
};

// Instantiated where Animator is a complete type.
template <class D>
void RoadCar::DescribeSpeed(TypeBuilder<D>& t) {
  t.template Field<fc::MainField*>("mainField", &RoadCar::mainField)
      .template Field<Animator*>("animationController", &RoadCar::animationController)
      .template Field<float>("currentCarSpeedMultiplier", &RoadCar::currentCarSpeedMultiplier)
      .template Field<float>("previousCarSpeedMultiplier", &RoadCar::previousCarSpeedMultiplier)
      .template Field<float>("defaultAnimationSpeed", &RoadCar::defaultAnimationSpeed)
      .Op("DestroyCar", static_cast<void (D::*)()>(&RoadCar::DestroyCar));
}

}  // namespace fc
