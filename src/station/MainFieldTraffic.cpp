// The game manager's part of the traffic: choosing a pump or a service for a car, and the car speed
// boost.
#include "game/MainField.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "station/Building.h"
#include "station/FuelPump.h"
#include "station/LeftCarSpawner.h"
#include "station/RightCarSpawner.h"

namespace fc {

namespace {

// The first of `count` places, in a random order, that is built and gives a space; the space is
// reserved by the asking, so one call reserves at most one space in the whole station.
template <class Place>
std::pair<SceneObject*, int> FirstFree(RandomGenerator& rng, const std::vector<SceneObject*>& places,
                                       int count) {
  int order[8];
  unsigned seen = 0;
  for (int filled = 0; filled < count;) {
    int k = rng.Range(0, count);
    if (seen >> k & 1u) continue;
    seen |= 1u << k;
    order[filled++] = k;
  }
  for (int i = 0; i < count; ++i) {
    auto index = static_cast<std::size_t>(order[i]);
    SceneObject* o = index < places.size() ? places[index] : nullptr;
    if (!o || !o->ActiveInHierarchy()) continue;
    Place* place = o->Get<Place>();
    if (!place) continue;
    int space = place->GetFreeParkingSpace();
    if (space != -1) return {o, space};
  }
  return {nullptr, -1};
}

// One generator serves every choice: making a fresh one per car would cost more than the choice itself.
RandomGenerator& TrafficRandom(MainField& m) {
  if (!m.trafficRandom) m.trafficRandom.emplace(m.GetEngine().Svc().random->NewGenerator());
  return *m.trafficRandom;
}

}  // namespace

std::pair<SceneObject*, int> MainField::ChoosePump() {
  return FirstFree<FuelPump>(TrafficRandom(*this), Pumps, 4);
}

std::pair<SceneObject*, int> MainField::ChooseService() {
  return FirstFree<Building>(TrafficRandom(*this), Buildings, 6);
}

Routine MainField::IncreaseCarsSpeed(int timeInSeconds, int multiplier) {
  std::string values = std::to_string(timeInSeconds) + " and multiplier: " + std::to_string(multiplier);
  GetLog().Write("Start IncreaseCarsSpeed with time: " + values);
  carSpeedMultiplier *= multiplier;
  if (rightCarSpawner) rightCarSpawner->speedMultiplier *= multiplier;
  if (leftCarSpawner) leftCarSpawner->speedMultiplier *= multiplier;
  // The road stays fast one second longer than the pumps and buildings.
  co_await WaitSeconds(timeInSeconds + 1);
  carSpeedMultiplier /= multiplier;
  if (rightCarSpawner) rightCarSpawner->speedMultiplier /= multiplier;
  if (leftCarSpawner) leftCarSpawner->speedMultiplier /= multiplier;
  GetLog().Write("Finish IncreaseCarsSpeed with time: " + values);
}

void MainField::DescribeTraffic(TypeBuilder<MainField>& t) {
  t.Field("rightCarSpawner", &MainField::rightCarSpawner)
      .Field("leftCarSpawner", &MainField::leftCarSpawner)
      .Op("ChoosePump", &MainField::ChoosePump)
      .Op("ChooseService", &MainField::ChooseService)
      .Op("IncreaseCarsSpeed", &MainField::IncreaseCarsSpeed)
      .Op("GetSpeedMultiplier", &MainField::GetSpeedMultiplier);
}

}  // namespace fc
