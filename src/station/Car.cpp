#include "station/Car.h"

#include "game/MainField.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "station/Building.h"
#include "station/FuelPump.h"
#include "station/RightCarSpawner.h"
#include "station/Traffic.h"

namespace fc {

void Car::OnCreate() {
  movingToPumpFinished = false;
  SceneObject* lane = Object().Parent();
  RightCarSpawner* spawner = lane ? lane->Get<RightCarSpawner>() : nullptr;
  if (!FindParts()) {
    // Without a manager the car has nowhere to go: it drives by.
    if (animationController) {
      animationController->SetInteger("PumpNum", -2);
      animationController->SetInteger("PumpSpaceNum", -2);
    }
    return;
  }
  if (spawner && spawner->GetTraffic()) {
    traffic_ = spawner->GetTraffic();
    trafficId_ = traffic_->Join(*animationController, Object().GetTransform());
  }
  GetFuelAndService();
}

void Car::OnFrame() {
  RoadCar::OnFrame();
  if (!traffic_ || !animationController) return;
  Animator& anim = *animationController;
  const float dt = GetEngine().DeltaTime();
  anim.SetHeld(!traffic_->MayDrive(trafficId_, anim, dt, stand_));
  // A car that stands (at a pump, in a space) is answered from how it stands frame after frame, until
  // its time reaches the end of where it stands: until then, with the speed factor as it is, this step
  // does nothing, and the engine passes over it. Its animator wakes it for anything else.
  if (stand_.state == anim.CurrentStateIndex() && SpeedFollowed()) {
    if (const std::int64_t frames = Traffic::FramesAnsweredFrom(anim, dt, stand_, kMostFramesAsleep)) {
      if (wakes_ != &anim) {
        if (wakes_) wakes_->WakeOnChange(nullptr);
        anim.WakeOnChange(this);
        wakes_ = &anim;
      }
      SleepFrames(frames, SpeedFactor());
    }
  }
}

void Car::OnRemove() {
  if (wakes_) wakes_->WakeOnChange(nullptr);
  wakes_ = nullptr;
  if (traffic_) traffic_->Leave(trafficId_);
  traffic_.reset();
}

void Car::Play(const std::string& state) {
  int before = animationController->CurrentStateIndex();
  animationController->Play(state);
  // The new drive goes on in this frame's animation only over road claimed for it.
  if (traffic_ && animationController->CurrentStateIndex() != before)
    animationController->SetHeld(!traffic_->MayDrive(trafficId_, GetEngine().DeltaTime()));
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
  const Animator& anim = *animationController;
  const int state = anim.CurrentStateIndex();
  co_await WaitSeconds(anim.CurrentStateLength());
  if (traffic_ && state >= 0) {
    const float length = anim.Controller()->states[static_cast<std::size_t>(state)].length;
    co_await WaitUntil([&anim, state, length] {
      return anim.CurrentStateIndex() != state || anim.CurrentStateTime() >= length;
    });
  }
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
  Play("MoveToPump" + std::to_string(pumpId) + "_" + std::to_string(space));
  co_await WaitForState(false);
  co_await WaitUntil([this] { return movingToPumpFinished; });
  co_await pump->Fueling(space);
  Play("LeaveFromPump" + std::to_string(pumpId) + "_" + std::to_string(space));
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
  Play("MoveTo" + buildingName + "_" + std::to_string(parkingSpaceId));
  co_await WaitForState(true);
  co_await building->ServiceCar(parkingSpaceId);
  Play("LeaveFrom" + buildingName + "_" + std::to_string(parkingSpaceId));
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
