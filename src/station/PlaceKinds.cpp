/*
 * Two constant tables hold what differs between pumps and service buildings, so that shared code
 * can work on either through one PlaceKind. Strings and numbers are read straight from the table.
 * The lists are pointers to MainField members and need a manager object to reach them, while the
 * lambdas turn a place number or a scene object into what the kind keeps for it.
 */
#include "station/PlaceKinds.h"

#include "game/MainField.h"
#include "platform/SceneObject.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

// constinit requires constant initialization, so the table is ready even for constructors of
// static objects in other files.
constinit const PlaceKind kPumpKind{
    .name = "pump",
    .count = 4,
    .keyPrefix = "Pump_",
    .builtEvent = "builtPump",
    .maxParkingSpaces = 2,
    .moneyKey = "_PumpMoneyByCycle",
    .startMoneyKey = "_StartPumpMoneyByCycle",
    .startLog = "Pump initiate start",
    .initiatedLog = "Pump initiated",
    .logsAccelerationJoin = true,
    .levelKeyFirst = true,
    .places = &MainField::Pumps,
    .placeholders = &MainField::TrashPumps,
    .menuRows = &MainField::PumpsMenuStrings,
    .lockedRows = &MainField::HiddenPumpsMenuStrings,
    .profits = &MainField::PumpsProfits,
    .buildPrices = &MainField::PumpsBuldPrices,
    .processingTimes = nullptr,  // all pumps share one processing time
    .cameraTarget = [](const MainField& m, std::size_t n) -> const Vec3& { return m.pumpPositions.at(n); },
    .cloudPosition = [](const MainField& m, std::size_t n) -> const Vec3& {
      return m.pumpCloudPositions.at(n);
    },
    .placeOn = [](const SceneObject& o) -> ServicePlace* { return o.Get<FuelPump>(); },
    .afterBuild = &MainField::AfterPumpBuilt,
};

// The empty startLog makes ServicePlace::OnCreate skip its first log line, and the false
// levelKeyFirst makes Upgrade write the level last.
constinit const PlaceKind kBuildingKind{
    .name = "build",
    .count = 6,
    .keyPrefix = "Building_",
    .builtEvent = "builtBuilding",
    .maxParkingSpaces = 6,
    .moneyKey = "_BuildingMoneyByCycle",
    .startMoneyKey = "_StartBuildingMoneyByCycle",
    .startLog = "",
    .initiatedLog = "Building initiated",
    .logsAccelerationJoin = false,
    .levelKeyFirst = false,
    .places = &MainField::Buildings,
    .placeholders = &MainField::TrashBuildings,
    .menuRows = &MainField::BuildingsMenuStrings,
    .lockedRows = &MainField::HiddenBuildingsMenuStrings,
    .profits = &MainField::BuildingsProfits,
    .buildPrices = &MainField::BuildingsBuldPrices,
    .processingTimes = &MainField::BuildingsProcessingTime,
    .cameraTarget = [](const MainField& m, std::size_t n) -> const Vec3& { return m.buildPositions.at(n); },
    .cloudPosition = [](const MainField& m, std::size_t n) -> const Vec3& {
      return m.buildCloudPositions.at(n);
    },
    .placeOn = [](const SceneObject& o) -> ServicePlace* { return o.Get<Building>(); },
    .afterBuild = &MainField::AfterBuildingBuilt,
};

const PlaceKind& PlaceKindNamed(std::string_view name) {
  for (const PlaceKind* kind : {&kPumpKind, &kBuildingKind})
    if (kind->name == name) return *kind;
  // The comparison is exact and case-sensitive: "build" is found in the loop, while "Pump" matches
  // neither name and gets the buildings here.
  return kBuildingKind;
}

}  // namespace fc
