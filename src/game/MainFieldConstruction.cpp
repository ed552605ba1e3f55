// Construction and upgrades of pumps and service buildings: the buy buttons of the construction menu
// test the money, a construction flies the camera to the place, plays the clouds and charges the price
// when the clouds signal, and rows of the menu open one after another.
#include "camera/CameraPan.h"
#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/MainField.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

namespace {

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

SceneObject* At(const std::vector<SceneObject*>& list, std::size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

void SetSendText(SceneObject* row, const std::string& text) {
  if (!row) return;
  if (SceneObject* label = row->Find("Button_Send/Text_Send"))
    if (auto* t = label->Get<Text>()) t->text = text;
}

}  // namespace

// The money covers a price when the larger of the two is the money text itself: the money ranks above
// the price, or is strictly more at the same rank, or the two texts are the same.
bool MainField::Covers(const std::string& price) const {
  return wallet.Covers(price, Numbers());
}

void MainField::PlayBuildSound() {
  if (!BuildSoundSource) return;
  BuildSoundSource->time = 0.1f;
  BuildSoundSource->Play();
}

void MainField::UpgradePump(int PumpNumber) {
  auto n = static_cast<std::size_t>(PumpNumber);
  SceneObject* pumpObject = At(Pumps, n);
  if (pumpObject && pumpObject->ActiveSelf()) {
    FuelPump* pump = pumpObject->Get<FuelPump>();
    if (pump && Covers(pump->UpgradePrice)) {
      PlayBuildSound();
      SubtractMoney(pump->UpgradePrice);
      pump->UpgradePump();
    }
  } else if (n < PumpsBuldPrices.size() && Covers(PumpsBuldPrices[n])) {
    SendEvent("builtPump" + std::to_string(PumpNumber + 1));
    PlayBuildSound();
    StartRoutine(CameraMovesToObj("pump", PumpNumber));
    StartRoutine(BuildPump(PumpNumber));
  }
  SendMoneyInCanvas();
}

void MainField::UpgradeBuilding(int BuildingNumber) {
  auto n = static_cast<std::size_t>(BuildingNumber);
  SceneObject* buildingObject = At(Buildings, n);
  if (buildingObject && buildingObject->ActiveSelf()) {
    Building* building = buildingObject->Get<Building>();
    if (building && Covers(building->UpgradePrice)) {
      PlayBuildSound();
      SubtractMoney(building->UpgradePrice);
      building->UpgradeBuilding();
    }
  } else if (n < BuildingsBuldPrices.size() && Covers(BuildingsBuldPrices[n])) {
    SendEvent("builtBuilding" + std::to_string(BuildingNumber + 1));
    PlayBuildSound();
    StartRoutine(CameraMovesToObj("build", BuildingNumber));
    StartRoutine(BuildBuilding(BuildingNumber));
  }
  SendMoneyInCanvas();
}

Routine MainField::CameraMovesToObj(std::string objType, int objId) {
  if (SceneObject* menu = GetScene().FindActive("BuildingCanvas")) menu->SetActive(false);
  auto id = static_cast<std::size_t>(objId);
  bool pump = objType == "pump";
  Vec3 target = pump ? pumpPositions.at(id) : buildPositions.at(id);
  if (auto* pan = GetScene().FindComponent<CameraPan>()) pan->FlyWithParams(target, 2);
  std::vector<SceneObject*> clouds;
  if (allSprites) {
    auto collect = [&](auto& self, SceneObject* o) -> void {
      clouds.push_back(o);
      for (const auto& c : o->Children()) self(self, c.get());
    };
    collect(collect, allSprites);
  }
  co_await WaitSeconds(2);
  if (allSprites) {
    allSprites->GetTransform().SetPosition(pump ? pumpCloudPositions.at(id) : buildCloudPositions.at(id));
    for (SceneObject* o : clouds) o->SetActive(true);
  }
  co_await WaitSeconds(2);
  Show(allSprites, false);
  TutorialAfterConstruction();
  ActivateRateUsCanvas();
}

// The first upgrade price of a new place: its build price times 1.08, one suffix step when that
// reaches 1000, rounded to two decimals.
std::string MainField::FirstUpgradePrice(const std::string& buildPrice) const {
  amount::AmountFields f = amount::Split(buildPrice);
  DecimalNumber p = DecimalNumber::Parse(f.number, Numbers()) * DecimalNumber::FromParts(108, 2, false);
  std::string suffix(f.suffix);
  if (p >= DecimalNumber::FromInt(1000)) {
    p = p / DecimalNumber::FromInt(1000);
    suffix = IncreaseLetter(suffix);
  }
  return p.RoundTo2().ToString(Numbers()) + " " + suffix;
}

Routine MainField::BuildPump(int PumpNumber) {
  co_await WaitWhile([this] { return !buildingProcessGoing; });
  auto n = static_cast<std::size_t>(PumpNumber);
  std::string prefix = "Pump_" + std::to_string(PumpNumber);
  SubtractMoney(PumpsBuldPrices.at(n));
  Store().SetString(prefix + "_UpgradePrice", FirstUpgradePrice(PumpsBuldPrices.at(n)));
  Store().SetInt(prefix + "_Lvl", 1);
  if (!FirstBuildIsActive) {
    Store().SetInt("FirstBuildIsActive", 1);
    FirstBuildIsActive = true;
    Show(ShopButton, true);
    StartRoutine(ActivateBuffs());
  }
  if (n <= 2) {
    Show(At(HiddenPumpsMenuStrings, n), false);
    Show(At(PumpsMenuStrings, n + 1), true);
  }
  if (n <= 1) Show(At(HiddenPumpsMenuStrings, n + 1), true);
  Show(At(TrashPumps, n), false);
  Show(At(Pumps, n), true);
  buildingProcessGoing = false;
}

Routine MainField::BuildBuilding(int BuildingNumber) {
  co_await WaitWhile([this] { return !buildingProcessGoing; });
  auto n = static_cast<std::size_t>(BuildingNumber);
  std::string prefix = "Building_" + std::to_string(BuildingNumber);
  SubtractMoney(BuildingsBuldPrices.at(n));
  Store().SetString(prefix + "_UpgradePrice", FirstUpgradePrice(BuildingsBuldPrices.at(n)));
  Store().SetInt(prefix + "_Lvl", 1);
  if (BuildingNumber == 1 && !SecondBuildIsActive) {
    Store().SetInt("SecondBuildIsActive", 1);
    SecondBuildIsActive = true;
  }
  if (n <= 4) {
    Show(At(HiddenBuildingsMenuStrings, n), false);
    Show(At(BuildingsMenuStrings, n + 1), true);
  }
  if (n <= 3) Show(At(HiddenBuildingsMenuStrings, n + 1), true);
  Show(At(TrashBuildings, n), false);
  Show(At(Buildings, n), true);
  buildingProcessGoing = false;
}

void MainField::SendPumpValuesInCanvas() {
  for (std::size_t n = 0; n < 4; ++n) {
    SceneObject* pump = At(Pumps, n);
    if (pump && pump->ActiveSelf()) {
      Show(At(PumpsMenuStrings, n), true);
      if (n <= 2) {
        Show(At(PumpsMenuStrings, n + 1), true);
        Show(At(HiddenPumpsMenuStrings, n), false);
      }
      if (n <= 1) Show(At(HiddenPumpsMenuStrings, n + 1), true);
    } else if (n < PumpsBuldPrices.size()) {
      SetSendText(At(PumpsMenuStrings, n), PumpsBuldPrices[n]);
    }
  }
}

void MainField::SendBuildingValuesInCanvas() {
  for (std::size_t n = 0; n < 6; ++n) {
    SceneObject* building = At(Buildings, n);
    if (building && building->ActiveSelf()) {
      Show(At(BuildingsMenuStrings, n), true);
      if (n <= 4) {
        Show(At(BuildingsMenuStrings, n + 1), true);
        Show(At(HiddenBuildingsMenuStrings, n), false);
      }
      if (n <= 3) Show(At(HiddenBuildingsMenuStrings, n + 1), true);
    } else if (n < BuildingsBuldPrices.size()) {
      SetSendText(At(BuildingsMenuStrings, n), BuildingsBuldPrices[n]);
    }
  }
}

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
