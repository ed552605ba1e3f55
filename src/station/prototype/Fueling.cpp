/*
 * Keeps the pump's economy in four store keys and in fields that mirror them. OnCreate resets
 * both; AddMoney and IncreaseTRKLevel then read the balance afresh from the store, write the new
 * one back and hand it to the label. Price, income and level are worked out from the fields
 * instead, and their keys are written after them.
 */
#include "station/prototype/Fueling.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "station/prototype/ShowMoney.h"

namespace fc {

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int32_t>::min();

bool Fits(std::int64_t v) {
  return v >= kMinInt && v <= kMaxInt;
}

}  // namespace

void Fueling::OnCreate() {
  // Every run of the scene starts from the defaults.
  KeyValueStore& store = *GetEngine().Svc().store;
  // With the keys gone, the reads below fall back to price 10, income 5 and level 1. The money key
  // is not written here, so its readers supply 0 themselves.
  for (const char* key : {kMoneyKey, kUpgradePriceKey, kMoneyByCarKey, kLevelKey}) store.DeleteKey(key);
  UpgradePrice = store.GetInt(kUpgradePriceKey, kStartUpgradePrice);
  MoneyByCar = store.GetInt(kMoneyByCarKey, kStartMoneyByCar);
  TRKLevel = store.GetInt(kLevelKey, kStartLevel);
}

void Fueling::ShowMoneyOnLabel(int money) {
  // Without a label object or component the display is skipped; both callers have stored the
  // balance by then.
  if (ShowMoney* label = MoneyUI ? MoneyUI->Get<ShowMoney>() : nullptr) label->SetMoney(money);
}

void Fueling::AddMoney() {
  KeyValueStore& store = *GetEngine().Svc().store;
  // CurrentMoney keeps the balance from before the payment: after the first car it is 0 while the
  // store holds 5.
  CurrentMoney = store.GetInt(kMoneyKey, 0);
  GetLog().Write("Current money: " + std::to_string(CurrentMoney));
  // Summed in 64 bits because two ints could overflow before the clamp: 2147483645 + 5 becomes
  // 2147483647.
  int money =
      static_cast<int>(std::clamp(static_cast<std::int64_t>(CurrentMoney) + MoneyByCar, kMinInt, kMaxInt));
  store.SetInt(kMoneyKey, money);
  ShowMoneyOnLabel(money);
}

TRKLevels Fueling::IncreaseTRKLevel() {
  KeyValueStore& store = *GetEngine().Svc().store;
  CurrentMoney = store.GetInt(kMoneyKey, 0);
  // All four results are worked out in 64 bits before anything is changed, so a refused purchase
  // leaves fields and store alone. From the start values, 11 money buys level 2 and leaves 1, with
  // price 30 and income 10; exactly 10 buys nothing.
  std::int64_t money = static_cast<std::int64_t>(CurrentMoney) - UpgradePrice;
  std::int64_t price = static_cast<std::int64_t>(UpgradePrice) * 3;
  std::int64_t perCar = static_cast<std::int64_t>(MoneyByCar) * 2;
  std::int64_t level = static_cast<std::int64_t>(TRKLevel) + 1;
  // A level whose price or money per car would not fit is not for sale, like one the money cannot pay.
  if (CurrentMoney > UpgradePrice && Fits(money) && Fits(price) && Fits(perCar) && Fits(level)) {
    TRKLevel = static_cast<int>(level);
    store.SetInt(kMoneyKey, static_cast<int>(money));
    ShowMoneyOnLabel(static_cast<int>(money));
    UpgradePrice = static_cast<int>(price);
    store.SetInt(kUpgradePriceKey, UpgradePrice);
    store.SetInt(kLevelKey, TRKLevel);
    MoneyByCar = static_cast<int>(perCar);
    store.SetInt(kMoneyByCarKey, MoneyByCar);
  }
  return {TRKLevel, UpgradePrice, MoneyByCar};
}

void Fueling::Describe(TypeBuilder<Fueling>& t) {
  t.Field("FuelingTime", &Fueling::FuelingTime)
      .Field("TRKLevel", &Fueling::TRKLevel)
      .Field("MoneyByCar", &Fueling::MoneyByCar)
      .Field("UpgradePrice", &Fueling::UpgradePrice)
      .Field("CurrentMoney", &Fueling::CurrentMoney)
      .Field("MoneyUI", &Fueling::MoneyUI)
      .Op("IncreaseTRKLevel", &Fueling::IncreaseTRKLevel)
      .Op("AddMoney", &Fueling::AddMoney)
      .Op("GetTRKLevel", &Fueling::GetTRKLevel)
      .Op("GetFuelingTime", &Fueling::GetFuelingTime);
}

}  // namespace fc
