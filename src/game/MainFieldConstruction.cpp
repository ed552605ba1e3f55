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
#include "station/PlaceKinds.h"
#include "station/ServicePlace.h"

namespace fc {

namespace {

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

SceneObject* At(const std::vector<SceneObject*>& list, std::size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

void SetRowText(SceneObject* row, const char* path, const std::string& text) {
  if (!row) return;
  if (SceneObject* label = row->Find(path))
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

// The operations of the scene and scripts, for pumps and for buildings.
void MainField::UpgradePump(int PumpNumber) {
  UpgradePlace(kPumpKind, PumpNumber);
}
void MainField::UpgradeBuilding(int BuildingNumber) {
  UpgradePlace(kBuildingKind, BuildingNumber);
}
Routine MainField::BuildPump(int PumpNumber) {
  return BuildPlace(kPumpKind, PumpNumber);
}
Routine MainField::BuildBuilding(int BuildingNumber) {
  return BuildPlace(kBuildingKind, BuildingNumber);
}
void MainField::SendPumpValuesInCanvas() {
  SendPlaceValuesInCanvas(kPumpKind);
}
void MainField::SendBuildingValuesInCanvas() {
  SendPlaceValuesInCanvas(kBuildingKind);
}

// A built place is upgraded when the money covers its price; an unbuilt one is built when the money
// covers its build price and no other construction is under way: the camera flies there and the
// construction waits for the clouds.
void MainField::UpgradePlace(const PlaceKind& kind, int number) {
  auto n = static_cast<std::size_t>(number);
  const std::vector<std::string>& buildPrices = this->*kind.buildPrices;
  SceneObject* placeObject = At(this->*kind.places, n);
  if (placeObject && placeObject->ActiveSelf()) {
    ServicePlace* place = kind.placeOn(*placeObject);
    if (place && Covers(place->upgradePrice)) {
      PlayBuildSound();
      SubtractMoney(place->upgradePrice);
      place->Upgrade();
    }
  } else if (!constructionUnderway && n < buildPrices.size() && Covers(buildPrices[n])) {
    constructionUnderway = true;
    wallet.Commit(buildPrices[n], Numbers());
    SendEvent(std::string(kind.builtEvent) + std::to_string(number + 1));
    PlayBuildSound();
    StartRoutine(CameraMovesToObj(std::string(kind.name), number));
    StartRoutine(BuildPlace(kind, number));
  }
  SendMoneyInCanvas();
}

Routine MainField::CameraMovesToObj(std::string objType, int objId) {
  if (SceneObject* menu = GetScene().FindActive("BuildingCanvas")) menu->SetActive(false);
  TutorialAsConstructionBegins();
  auto id = static_cast<std::size_t>(objId);
  const PlaceKind& kind = PlaceKindNamed(objType);
  Vec3 target = kind.cameraTarget(*this, id);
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
    allSprites->GetTransform().SetPosition(kind.cloudPosition(*this, id));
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

// Once the clouds have signalled: the price is charged, the place is saved at level 1, the next row of
// the menu opens and the one after it shows locked, and the place replaces its placeholder.
Routine MainField::BuildPlace(const PlaceKind& kind, int number) {
  co_await WaitWhile([this] { return !buildingProcessGoing; });
  auto n = static_cast<std::size_t>(number);
  const std::vector<std::string>& buildPrices = this->*kind.buildPrices;
  std::string prefix = std::string(kind.keyPrefix) + std::to_string(number);
  wallet.Release(buildPrices.at(n), Numbers());
  SubtractMoney(buildPrices.at(n));
  Store().SetString(prefix + "_UpgradePrice", FirstUpgradePrice(buildPrices.at(n)));
  Store().SetInt(prefix + "_Lvl", 1);
  (this->*kind.afterBuild)(number);
  if (n + 1 < kind.count) {
    Show(At(this->*kind.lockedRows, n), false);
    Show(At(this->*kind.menuRows, n + 1), true);
  }
  if (n + 2 < kind.count) Show(At(this->*kind.lockedRows, n + 1), true);
  Show(At(this->*kind.placeholders, n), false);
  Show(At(this->*kind.places, n), true);
  buildingProcessGoing = false;
  constructionUnderway = false;
}

// The first pump opens the diamond shop and the reward offers.
void MainField::AfterPumpBuilt(int /*number*/) {
  if (FirstBuildIsActive) return;
  Store().SetInt("FirstBuildIsActive", 1);
  FirstBuildIsActive = true;
  Show(ShopButton, true);
  StartRoutine(ActivateBuffs());
}

void MainField::AfterBuildingBuilt(int number) {
  if (number != 1 || SecondBuildIsActive) return;
  Store().SetInt("SecondBuildIsActive", 1);
  SecondBuildIsActive = true;
}

// The menu as the saved game left it: the rows of built places and the next ones open, the next locked
// one shown, and each unbuilt row's button priced.
void MainField::SendPlaceValuesInCanvas(const PlaceKind& kind) {
  const std::vector<std::string>& buildPrices = this->*kind.buildPrices;
  const std::vector<SceneObject*>& menuRows = this->*kind.menuRows;
  const std::vector<SceneObject*>& lockedRows = this->*kind.lockedRows;
  for (std::size_t n = 0; n < kind.count; ++n) {
    SceneObject* place = At(this->*kind.places, n);
    if (place && place->ActiveSelf()) {
      Show(At(menuRows, n), true);
      if (n + 1 < kind.count) {
        Show(At(menuRows, n + 1), true);
        Show(At(lockedRows, n), false);
      }
      if (n + 2 < kind.count) Show(At(lockedRows, n + 1), true);
    } else if (n < buildPrices.size()) {
      SetRowText(At(menuRows, n), "Button_Send/Text_Send", buildPrices[n]);
      // What the first level pays, in the locale's notation like the price (the scene writes it with
      // the game's comma); the place writes it itself once built.
      const std::vector<std::string>& profits = this->*kind.profits;
      if (n < profits.size())
        SetRowText(At(menuRows, n), "Text_Info/actualProfitString/Text_Info", profits[n]);
    }
  }
}

void MainField::DescribeConstruction(TypeBuilder<MainField>& t) {
  t.Field("PumpsMenuStrings", &MainField::PumpsMenuStrings)
      .Field("HiddenPumpsMenuStrings", &MainField::HiddenPumpsMenuStrings)
      .Field("BuildingsMenuStrings", &MainField::BuildingsMenuStrings)
      .Field("HiddenBuildingsMenuStrings", &MainField::HiddenBuildingsMenuStrings)
      .Field("buildingProcessGoing", &MainField::buildingProcessGoing)
      .Field("constructionUnderway", &MainField::constructionUnderway)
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
