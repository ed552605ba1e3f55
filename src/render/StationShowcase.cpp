/*
 * Dresses the station scene as a busy, fully built one and keeps its traffic moving. Fill switches
 * on the pumps and buildings, hides their trash, and puts parked and lane cars under one new root.
 * Drive finds that root by name and moves only the cars that Fill named as lane cars, so the two
 * must agree on those names.
 */
#include "render/StationShowcase.h"

#include <string>

#include "platform/Scene.h"
#include "platform/Visual.h"
#include "render/WorldModels.h"

namespace fc {

namespace {

constexpr float kRightLaneZ = 37.0f, kLeftLaneZ = 39.5f, kRoadFrom = -55.0f, kRoadTo = 45.0f, kSpeed = 6.0f;

SceneObject& AddCar(Scene& scene, SceneObject& parent, int variant, Vec3 at, float yaw) {
  SceneObject& car = parent.CreateChild("Car_" + std::to_string(variant), false);
  car.GetTransform().SetPosition(at);
  car.GetTransform().SetLocalEuler({0, yaw, 0});
  Visual& v = car.Add<Visual>();
  v.model = "car";
  v.variant = variant;
  v.size = {0.8f, 0.7f, 1.75f};
  (void)scene;
  return car;
}

}  // namespace

int StationShowcase::Fill(Scene& scene) {
  for (int n = 1; n <= 4; ++n) {
    // Objects the scene lacks are skipped, here and below.
    if (SceneObject* p = scene.FindAny("Fuel_Pump_" + std::to_string(n))) p->SetActive(true);
    if (SceneObject* t = scene.FindAny("Trash_Pump_" + std::to_string(n))) t->SetActive(false);
  }
  for (const char* kind : {"cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"}) {
    if (SceneObject* b = scene.FindAny(std::string("Building_") + kind)) b->SetActive(true);
    if (SceneObject* t = scene.FindAny(std::string("Trash_Building_") + kind)) t->SetActive(false);
  }
  SceneObject& root = scene.CreateRoot("ShowcaseCars");
  int variant = 0;
  // One counter serves all the loops below, so looks cycle from 1 to kCarLooks across parked and
  // driving cars alike.
  auto next = [&] { return variant++ % WorldModels::kCarLooks + 1; };
  // Every pump space and every other building space is taken.
  for (int n = 1; n <= 4; ++n) {
    for (int s = 0; s < 2; ++s) {
      if (SceneObject* sp =
              scene.FindPath("Pumps/Fuel_Pump_" + std::to_string(n) + "/Space_" + std::to_string(s)))
        AddCar(scene, root, next(), sp->GetTransform().Position(), 180);
    }
  }
  for (const char* kind : {"cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"}) {
    SceneObject* b = scene.FindPath(std::string("Buildings/Building_") + kind);
    if (!b) continue;
    // Yaw -90 is also the heading of the right lane, whose cars travel towards smaller x.
    bool west = b->GetTransform().Position().x < 0;
    for (int s = 0; s < 6; s += 2) {
      if (SceneObject* sp = b->Find("Space_" + std::to_string(s)))
        AddCar(scene, root, next(), sp->GetTransform().Position(), west ? -90.0f : 90.0f);
    }
  }
  // Both lanes, a car every eight units.
  for (float x = kRoadFrom; x < kRoadTo; x += 8) {
    AddCar(scene, root, next(), {x, 6.0f, kRightLaneZ}, -90).SetName("RightLaneCar");
    AddCar(scene, root, next(), {x + 4, 6.0f, kLeftLaneZ}, 90).SetName("LeftLaneCar");
  }
  scene.MakeLive(root);
  // At most 52: 8 at pumps, 18 at buildings and 26 in the lanes.
  return static_cast<int>(root.ChildCount());
}

void StationShowcase::Drive(Scene& scene, float seconds) {
  SceneObject* root = scene.FindAny("ShowcaseCars");
  // Without a preceding Fill there is nothing to move.
  if (!root) return;
  float span = kRoadTo - kRoadFrom;
  for (const auto& car : root->Children()) {
    bool right = car->Name() == "RightLaneCar";
    if (!right && car->Name() != "LeftLaneCar") continue;
    Vec3 p = car->GetTransform().Position();
    p.x += (right ? -kSpeed : kSpeed) * seconds;
    // A right-lane car at -55.5 reappears at 44.5. One wrap suffices while a step covers less than
    // the 100-unit span, about 16 seconds.
    if (p.x < kRoadFrom) p.x += span;
    if (p.x > kRoadTo) p.x -= span;
    car->GetTransform().SetPosition(p);
  }
}

}  // namespace fc
