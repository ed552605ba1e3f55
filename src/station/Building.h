#pragma once
// One of the station's six service buildings: six parking spaces, its own processing time, and its
// level, profit per car and upgrade price under the keys "Building_" + id + "_...".
#include <map>
#include <string>

#include "station/ServicePlace.h"

namespace fc {

class Building final : public ServicePlace {
 public:
  Building();
  static void Describe(TypeBuilder<Building>& t);

  std::string BuildingName;
  std::map<std::string, int> MapBuildingsNames;

  Routine ServiceCar(int parkingSpaceIndex) { return Serve(parkingSpaceIndex); }
  Routine ServiceProcess(int parkingSpaceIndex) { return ServeProcess(parkingSpaceIndex); }
  void UpgradeBuilding() { Upgrade(); }

 protected:
  bool ReadIdentity() override;
  DecimalNumber ReadProcessingTime() override;
};

}  // namespace fc
