/*
 * Turns a button press into a level purchase on the pump and writes the outcome on the button. The
 * first text is built from the store keys at creation, later ones from what the pump returns. The
 * number fields keep their values from creation.
 */
#include "station/prototype/UpgradeOnClick.h"

#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "station/prototype/Fueling.h"

namespace fc {

namespace {

// `separator` is ":" for the text the button is made with and "." for the text after a press.
std::string LevelText(const char* separator, int level, int moneyByCar, int price) {
  // With ":", level 1, income 5 and price 10 this gives "LevelUP: CurrentLevel: 1, Money by car:
  // 5, Upgrade price: 10".
  return std::string("LevelUP") + separator + " CurrentLevel: " + std::to_string(level) +
         ", Money by car: " + std::to_string(moneyByCar) + ", Upgrade price: " + std::to_string(price);
}

}  // namespace

void UpgradeOnClick::OnCreate() {
  // Made after the pump, which has removed the keys of the last run by then.
  MainPlane = GetScene().FindActive("Plane");
  const KeyValueStore& store = *GetEngine().Svc().store;
  // The fallbacks are the pump's own start constants, so the first text agrees with a freshly
  // reset pump.
  UpgradePrice = store.GetInt(Fueling::kUpgradePriceKey, Fueling::kStartUpgradePrice);
  MoneyByCar = store.GetInt(Fueling::kMoneyByCarKey, Fueling::kStartMoneyByCar);
  TRKLevel = store.GetInt(Fueling::kLevelKey, Fueling::kStartLevel);
  std::vector<Text*> labels = Object().GetInChildren<Text>(true);
  // The first Text found becomes the label; with none, the text is skipped but a press still buys.
  ButtonText = labels.empty() ? nullptr : labels.front();
  if (ButtonText) ButtonText->text = LevelText(":", TRKLevel, MoneyByCar, UpgradePrice);
}

void UpgradeOnClick::HandleUpgradeEvent() {
  Fueling* pump = MainPlane ? MainPlane->Get<Fueling>() : nullptr;
  if (!pump) throw std::runtime_error("no Fueling on the object \"Plane\"");
  TRKLevels now = pump->IncreaseTRKLevel();
  // A refused purchase returns the unchanged numbers, so only the separator can differ. LevelText
  // takes income before price, the reverse of the order in TRKLevels.
  if (ButtonText) ButtonText->text = LevelText(".", now.level, now.moneyByCar, now.upgradePrice);
}

void UpgradeOnClick::Describe(TypeBuilder<UpgradeOnClick>& t) {
  t.Field("MainPlane", &UpgradeOnClick::MainPlane)
      .Field("UpgradePrice", &UpgradeOnClick::UpgradePrice)
      .Field("MoneyByCar", &UpgradeOnClick::MoneyByCar)
      .Field("TRKLevel", &UpgradeOnClick::TRKLevel)
      .Field("ButtonText", &UpgradeOnClick::ButtonText)
      .Op("HandleUpgradeEvent", &UpgradeOnClick::HandleUpgradeEvent);
}

}  // namespace fc
