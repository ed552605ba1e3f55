#include "station/Car.h"

#include "game/MainField.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

void Car::OnCreate() {
  movingToPumpFinished = false;
  if (!FindParts()) {
    // Without a manager the car has nowhere to go: it drives by.
    if (animationController) {
      animationController->SetInteger("PumpNum", -2);
      animationController->SetInteger("PumpSpaceNum", -2);
    }
    return;
  }
  GetFuelAndService();
}

void Car::GetFuelAndService() {
  StartRoutine(Journey());
}

bool Car::WayBlocked() const {
  const Transform& t = Object().GetTransform();
  return Raycast(GetScene(), t.Position(), t.Forward(), kLookAhead).has_value();
}

Routine Car::WaitForState(bool watchTheWay) {
  co_await EndOfFrame();
  // The animation drives on meanwhile; only the wait starts later.
  if (watchTheWay)
    while (WayBlocked()) co_await NextFrame();
  co_await WaitSeconds(animationController->CurrentStateLength());
}

Routine Car::Journey() {
  Animator& anim = *animationController;
  auto [pumpObject, space] = mainField->ChoosePump();
  FuelPump* pump = pumpObject ? pumpObject->Get<FuelPump>() : nullptr;
  if (!pump || space == -1) {
    anim.SetInteger("PumpNum", -2);
    anim.SetInteger("PumpSpaceNum", -2);
    co_return;
  }
  pumpId = pump->id;
  anim.Play("MoveToPump" + std::to_string(pumpId) + "_" + std::to_string(space));
  co_await WaitForState(false);
  co_await WaitUntil([this] { return movingToPumpFinished; });
  co_await pump->Fueling(space);
  anim.Play("LeaveFromPump" + std::to_string(pumpId) + "_" + std::to_string(space));
  co_await WaitForState(false);
  pump = nullptr;

  auto [buildingObject, buildingSpace] = mainField->ChooseService();
  Building* building = buildingObject ? buildingObject->Get<Building>() : nullptr;
  if (!building || buildingSpace == -1) {
    anim.SetInteger("ServiceNum", -2);
    anim.SetTrigger("FinalLeavePump");
    co_return;
  }
  buildingName = building->BuildingName;
  parkingSpaceId = buildingSpace;
  anim.Play("MoveTo" + buildingName + "_" + std::to_string(parkingSpaceId));
  co_await WaitForState(true);
  co_await building->ServiceCar(parkingSpaceId);
  anim.Play("LeaveFrom" + buildingName + "_" + std::to_string(parkingSpaceId));
  co_await WaitForState(true);
  building = nullptr;
}

void Car::Describe(TypeBuilder<Car>& t) {
  DescribeSpeed(t);
  t.Field("pumpId", &Car::pumpId)
      .Field("buildingName", &Car::buildingName)
      .Field("parkingSpaceId", &Car::parkingSpaceId)
      .Field("movingToPumpFinished", &Car::movingToPumpFinished)
      .Op("GetFuelAndService", &Car::GetFuelAndService)
      .Op("SetMovingToPumpFinishedTrue", &Car::SetMovingToPumpFinishedTrue);
}

}  // namespace fc
