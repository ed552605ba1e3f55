#pragma once
// A customer car: it asks for a pump, drives there, refuels, asks for a service building, is served
// and leaves. Every drive is a state of its animation controller; the car only picks states, sets
// parameters and waits. The pump and the building pay; the car carries no money.
#include <memory>
#include <string>

#include "station/RoadCar.h"
#include "station/Traffic.h"

namespace fc {

class Car final : public RoadCar {
 public:
  static void Describe(TypeBuilder<Car>& t);

  int pumpId = 0;
  std::string buildingName;
  int parkingSpaceId = 0;
  bool movingToPumpFinished = false;

  void GetFuelAndService();
  void SetMovingToPumpFinishedTrue() { movingToPumpFinished = true; }

  // How far ahead, along the car's heading, another car holds this one back on the service road.
  static constexpr float kLookAhead = 5;
  // The most frames a standing car's step is passed over at once (a minute): the frames it stands are
  // counted one by one when it begins to.
  static constexpr std::int64_t kMostFramesAsleep = 3600;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnRemove() override;

 private:
  Routine Journey();
  bool WayBlocked() const;
  // Waits for the end of the frame, then for the current state's length; and, should traffic have held
  // the car on the way, until its drive has really come to its end.
  Routine WaitForState(bool watchTheWay);
  // Switches the drive, which goes on at once as far as the car may claim its way.
  void Play(const std::string& state);

  // The road rules of the lane the car was made on; none for a car made elsewhere.
  std::shared_ptr<Traffic> traffic_;
  int trafficId_ = -1;
  // How the car stood when it last asked the traffic (none: -2).
  Traffic::Stand stand_;
  // The animator that wakes the car's sleeping frame steps (the one it slept on last), or none.
  Animator* wakes_ = nullptr;
};

}  // namespace fc
