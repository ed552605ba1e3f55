/*
 * Gives the shared ServicePlace its building side: which kind the object is, how long its service
 * takes and under which names its fields appear. The kind is read from the object's name and
 * yields the id, and the id yields the key prefix for saved values. ReadIdentity therefore has to
 * succeed before ReadProcessingTime can find the right key.
 */
#include "station/Building.h"

#include <cctype>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace fc {

Building::Building() : ServicePlace(kBuildingKind) {
  // These numbers end up in the keys of saved values, so renumbering a kind would make it read
  // another kind's saves.
  MapBuildingsNames = {{"Cafe", 0},        {"Carwash", 1}, {"Hotdog", 2},
                       {"Autoservice", 3}, {"Pizza", 4},   {"Ramen", 5}};
}

bool Building::ReadIdentity() {
  // Building_cafe is the Cafe: the kind is the second "_" part with its first letter upper-cased.
  const std::string& name = Object().Name();
  std::size_t first = name.find('_');
  std::string kind;
  if (first != std::string::npos) {
    std::size_t end = name.find('_', first + 1);
    // For Building_cafe_2 the separators are at 8 and 13, so 4 characters from 9 on give "cafe";
    // without a second separator the rest of the name is taken.
    kind = name.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
  }
  // The cast matters because toupper is undefined for negative char values. The other letters stay
  // as they are, so "carWash" finds no entry.
  if (!kind.empty()) kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  auto it = MapBuildingsNames.find(kind);
  if (it == MapBuildingsNames.end()) {
    GetLog().Write("Building object '" + name +
                   "' does not carry a building kind as the second \"_\" part of its " +
                   "name (cafe, carwash, hotdog, autoservice, pizza, ramen); it serves no car");
    return false;
  }
  BuildingName = kind;
  id = it->second;
  keyPrefix = std::string(kBuildingKind.keyPrefix) + std::to_string(id);
  return true;
}

DecimalNumber Building::ReadProcessingTime() {
  return DecimalNumber::FromInt(GetEngine().Svc().store->GetInt(keyPrefix + "_ProcessingTime", 5));
}

void Building::Describe(TypeBuilder<Building>& t) {
  Member<Building>(t, "BuildingId", &ServicePlace::id);
  t.Field("BuildingName", &Building::BuildingName);
  Member<Building>(t, "BuildingLvl", &ServicePlace::level);
  Member<Building>(t, "MoneyByCycle", &ServicePlace::money);
  Member<Building>(t, "DefaultMoneyByCycle", &ServicePlace::defaultMoney);
  Member<Building>(t, "StartMoneyByCycle", &ServicePlace::startMoney);
  Member<Building>(t, "DefaultStartMoneyByCycle", &ServicePlace::defaultStartMoney);
  DescribeShared(t);
  t.Op("ServiceCar", &Building::ServiceCar)
      .Op("ServiceProcess", &Building::ServiceProcess)
      .Op("UpgradeBuilding", &Building::UpgradeBuilding);
}

}  // namespace fc
