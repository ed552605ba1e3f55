#pragma once
// The kinds of place the station has, as one table: how many there are, the keys they keep in the saved
// game, what a place of the kind logs, and the manager's lists of their objects, placeholders and menu
// rows. The place components (FuelPump, Building) and the manager's construction, upgrade, menu and
// seeding operations read their kind here, so that another kind of place, or one more of a kind, is a
// change to this table (and, for a new kind, its component). The names that scene files and scripts
// use stay in each type's Describe.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace fc {

class MainField;
class SceneObject;
class ServicePlace;

struct PlaceKind {
  std::string_view name;        // "pump", "build": how CameraMovesToObj is told the kind
  std::size_t count;            // the places of the kind, numbered from 0
  std::string_view keyPrefix;   // "Pump_": the saved game's keys are "Pump_" + number + "_Lvl" and so on
  std::string_view builtEvent;  // "builtPump": the analytics event of a construction, with number + 1

  // The place itself.
  int maxParkingSpaces;
  std::string_view moneyKey;       // after the key prefix: "_PumpMoneyByCycle"
  std::string_view startMoneyKey;  // "_StartPumpMoneyByCycle"
  std::string_view startLog;       // written before creation; empty for none
  std::string_view initiatedLog;   // written once the keys are read
  bool logsAccelerationJoin;       // "timeInSeconds {0}" before joining the acceleration offer
  bool levelKeyFirst;              // upgrade writes level, profit, price (else profit, price, level)

  // The manager's lists for the kind, by place number.
  std::vector<SceneObject*> MainField::*places;        // the built places, inactive until built
  std::vector<SceneObject*> MainField::*placeholders;  // what stands in a place's spot until then
  std::vector<SceneObject*> MainField::*menuRows;      // the construction menu's row of each place
  // The locked look of the rows after the first: lockedRows[n] stands for row n + 1 until it opens.
  std::vector<SceneObject*> MainField::*lockedRows;
  std::vector<std::string> MainField::*profits;  // the first profit per car
  std::vector<std::string> MainField::*buildPrices;
  std::vector<int> MainField::*processingTimes;  // seeded under "_ProcessingTime"; null when not kept
  // Where the camera flies for a construction, and where the clouds play.
  const Vec3& (*cameraTarget)(const MainField& manager, std::size_t number);
  const Vec3& (*cloudPosition)(const MainField& manager, std::size_t number);
  ServicePlace* (*placeOn)(const SceneObject& object);  // the place component of one of `places`
  void (MainField::*afterBuild)(int number);            // what a construction of the kind also unlocks
};

extern const PlaceKind kPumpKind;      // the four fuel pumps
extern const PlaceKind kBuildingKind;  // the six service buildings

// The kind CameraMovesToObj names; the buildings for any other name, as the scene's "build".
const PlaceKind& PlaceKindNamed(std::string_view name);

}  // namespace fc
