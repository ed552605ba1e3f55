// Construction and upgrades of pumps and service buildings.
#include "game/MainField.h"
#include "platform/AudioSource.h"
#include "platform/Registry.h"

namespace fc {

void MainField::UpgradePump(int) {}
void MainField::UpgradeBuilding(int) {}
Routine MainField::BuildPump(int) { co_return; }
Routine MainField::BuildBuilding(int) { co_return; }
Routine MainField::CameraMovesToObj(std::string, int) { co_return; }
void MainField::SendPumpValuesInCanvas() {}
void MainField::SendBuildingValuesInCanvas() {}

void MainField::DescribeConstruction(TypeBuilder<MainField>& t) {
  t.Field("PumpsMenuStrings", &MainField::PumpsMenuStrings)
      .Field("HiddenPumpsMenuStrings", &MainField::HiddenPumpsMenuStrings)
      .Field("BuildingsMenuStrings", &MainField::BuildingsMenuStrings)
      .Field("HiddenBuildingsMenuStrings", &MainField::HiddenBuildingsMenuStrings)
      .Field("buildingProcessGoing", &MainField::buildingProcessGoing)
      .Field("BuildSoundSource", &MainField::BuildSoundSource)
      .Field("allSprites", &MainField::allSprites)
      .Op("SetBuildingProcessTrue", &MainField::SetBuildingProcessTrue)
      .Op("UpgradePump", &MainField::UpgradePump)
      .Op("UpgradeBuilding", &MainField::UpgradeBuilding)
      .Op("BuildPump", &MainField::BuildPump)
      .Op("BuildBuilding", &MainField::BuildBuilding)
      .Op("CameraMovesToObj", &MainField::CameraMovesToObj)
      .Op("SendPumpValuesInCanvas", &MainField::SendPumpValuesInCanvas)
      .Op("SendBuildingValuesInCanvas", &MainField::SendBuildingValuesInCanvas);
}

}  // namespace fc
