#pragma once
// A customer car: it asks for a pump, drives there, refuels, asks for a service building, is served
// and leaves. Every drive is a state of its animation controller; the car only picks states, sets
// parameters and waits. The pump and the building pay; the car carries no money.
#include <string>

#include "station/RoadCar.h"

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

 protected:
  void OnCreate() override;

 private:
  Routine Journey();
  bool WayBlocked() const;
  // Waits for the end of the frame, then for the current state's length.
  Routine WaitForState(bool watchTheWay);
};

}  // namespace fc
