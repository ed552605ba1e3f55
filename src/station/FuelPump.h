#pragma once
// One of the station's four fuel pumps: two parking spaces, its level, profit per car and upgrade price
// kept under the keys "Pump_" + id + "_...", and one processing time shared by all pumps.
#include <string>

#include "station/ServicePlace.h"

namespace fc {

class FuelPump final : public ServicePlace {
 public:
  FuelPump();
  static void Describe(TypeBuilder<FuelPump>& t);

  // The game's names for the shared state.
  int& PumpId = id;
  int& PumpLvl = level;
  std::string& PumpName = keyPrefix;
  std::string& PumpMoneyByCycle = money;
  std::string& DefaultPumpMoneyByCycle = defaultMoney;
  DecimalNumber& ProcessingTimeInSeconds = processingTime;
  DecimalNumber& DefaultProcessingTimeInSeconds = defaultProcessingTime;
  std::string& UpgradePrice = upgradePrice;
  int& MaxParkingSpaces = maxParkingSpaces;
  std::vector<bool>& ParkingSpaces = parkingSpaces;
  SceneObject*& BuildingMenuString = menuRow;
  std::string& StartPumpMoneyByCycle = startMoney;
  std::string& DefaultStartPumpMoneyByCycle = defaultStartMoney;

  Routine Fueling(int SpaceId) { return Serve(SpaceId); }
  Routine FuelingProcess(int SpaceId) { return ServeProcess(SpaceId); }
  void UpgradePump() { Upgrade(); }

 protected:
  bool ReadIdentity() override;
  DecimalNumber ReadProcessingTime() override;
};

}  // namespace fc
