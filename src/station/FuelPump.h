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

  Routine Fueling(int SpaceId) { return Serve(SpaceId); }
  Routine FuelingProcess(int SpaceId) { return ServeProcess(SpaceId); }
  void UpgradePump() { Upgrade(); }

 protected:
  bool ReadIdentity() override;
  DecimalNumber ReadProcessingTime() override;
};

}  // namespace fc
