#pragma once
// The pump of the single-pump scene (on the object "Plane"): its level, the money a car pays and the
// price of the next level, kept under four integer keys of its own that every start of the scene
// removes. Money here is a plain 32-bit integer.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace fc {

class SceneObject;

// What a level purchase leaves, bought or not.
struct TRKLevels {
  int level = 0;
  int upgradePrice = 0;
  int moneyByCar = 0;
};

template <>
struct FieldTraits<TRKLevels> {
  static constexpr const char* kName = "levels";
  static std::string ToText(const TRKLevels& v, const TextContext&) {
    return std::to_string(v.level) + ", " + std::to_string(v.upgradePrice) + ", " +
           std::to_string(v.moneyByCar);
  }
};

class Fueling final : public Component {
 public:
  static constexpr const char* kMoneyKey = "Money";
  static constexpr const char* kUpgradePriceKey = "UpgradePrice";
  static constexpr const char* kMoneyByCarKey = "MoneyByCar";
  static constexpr const char* kLevelKey = "TRKLevel";
  static constexpr int kStartUpgradePrice = 10;
  static constexpr int kStartMoneyByCar = 5;
  static constexpr int kStartLevel = 1;

  static void Describe(TypeBuilder<Fueling>& t);

  int FuelingTime = 2;  // seconds a car refuels
  int TRKLevel = 0;
  int MoneyByCar = 0;
  int UpgradePrice = 0;
  int CurrentMoney = 0;            // as last read from the store
  SceneObject* MoneyUI = nullptr;  // carries the ShowMoney label

  // Buys the next level when the money is strictly greater than its price and the level's price and
  // money per car still fit in 32 bits; returns the level, price and money per car, changed or not.
  TRKLevels IncreaseTRKLevel();
  // A car's payment; money that would pass the largest 32-bit value stays at it.
  void AddMoney();
  int GetTRKLevel() const { return TRKLevel; }
  int GetFuelingTime() const { return FuelingTime; }

 protected:
  void OnCreate() override;

 private:
  void ShowMoneyOnLabel(int money);
};

}  // namespace fc
