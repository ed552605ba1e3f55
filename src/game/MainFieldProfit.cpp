// The profit per minute shown beside the money and, without boosts, stored for offline earnings.
#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/MainField.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

namespace {

// Cars a minute, in single precision and in exactly this order of operations, cut toward zero: the
// stored figures of earlier versions were computed so.
int PumpCount(float t, float m) {
  float q = 60.0f / (t + 5.0f / m);
  return static_cast<int>(q + q);
}
int PumpCountWithoutBoosts(float t0) {
  float q = 60.0f / (t0 + 5.0f);
  return static_cast<int>(q + q);
}
int BuildingCount(float t, float a, float m) {
  float q = 60.0f / (t + (a + 2.5f) / m);
  return static_cast<int>(q * 4.0f);
}

}  // namespace

std::string MainField::CalculateCurrentProfit(bool) {
  const NumberSymbols& symbols = Numbers();
  // The terms of the two sums, in the order they are added.
  std::vector<ProfitTerm> boostedTerms, plainTerms;
  boostedTerms.reserve(Pumps.size() + Buildings.size());
  plainTerms.reserve(Pumps.size() + Buildings.size());
  const float m = static_cast<float>(carSpeedMultiplier);
  for (SceneObject* o : Pumps) {
    FuelPump* pump = o && o->ActiveSelf() ? o->Get<FuelPump>() : nullptr;
    if (!pump || pump->money.empty()) continue;
    boostedTerms.push_back({pump->money, PumpCount(pump->processingTime.ToFloat(), m)});
    plainTerms.push_back({pump->defaultMoney, PumpCountWithoutBoosts(pump->defaultProcessingTime.ToFloat())});
  }
  for (SceneObject* o : Buildings) {
    Building* building = o && o->ActiveSelf() ? o->Get<Building>() : nullptr;
    if (!building || building->money.empty()) continue;
    auto anim = BuildingAnimDurations.find(building->id);
    float a = anim == BuildingAnimDurations.end() ? 0.0f : anim->second;
    boostedTerms.push_back({building->money, BuildingCount(building->processingTime.ToFloat(), a, m)});
    // The speed factor counts here too, unlike for the pumps.
    plainTerms.push_back(
        {building->defaultMoney, BuildingCount(building->defaultProcessingTime.ToFloat(), a, m)});
  }
  ProfitMemo& memo = profitMemo_;
  if (!memo.valid || boostedTerms != memo.boostedTerms || plainTerms != memo.plainTerms ||
      symbols != memo.symbols || NumbersDesignations != memo.suffixes) {
    const DecimalNumber thousand = DecimalNumber::FromInt(1000);
    // The money per car times the cars, carried up to its suffix, added to the sum.
    auto sumOf = [&](const std::vector<ProfitTerm>& terms) {
      std::string sum = "0 ";
      for (const ProfitTerm& t : terms) {
        amount::AmountFields f = amount::Split(t.perCar);
        DecimalNumber product = DecimalNumber::Parse(f.number, symbols) * DecimalNumber::FromInt(t.cars);
        std::string suffix(f.suffix);
        while (product >= thousand) {
          product = product / thousand;
          suffix = IncreaseLetter(suffix);
        }
        sum = Add(sum, product.ToString(symbols), suffix);
      }
      return sum;
    };
    memo.boosted = sumOf(boostedTerms);
    memo.plain = sumOf(plainTerms);
    memo.boostedTerms = std::move(boostedTerms);
    memo.plainTerms = std::move(plainTerms);
    memo.symbols = symbols;
    memo.suffixes = NumbersDesignations;
    memo.valid = true;
  }
  const std::string& boosted = memo.boosted;
  const std::string& plain = memo.plain;
  CurrentProfitPerMinute = boosted;
  if (startProcessFinished) {
    Store().SetString("CurrentProfitPerMinute", plain);
    LoadedCurrentProfitPerMinute = plain;
  }
  return boosted;
}

Routine MainField::RecalculateProfit(int TimeInSeconds) {
  SendMoneyInCanvas();
  co_await WaitSeconds(TimeInSeconds + 1);
  SendMoneyInCanvas();
}

void MainField::DescribeProfit(TypeBuilder<MainField>& t) {
  t.Op("CalculateCurrentProfit", &MainField::CalculateCurrentProfit)
      .Op("RecalculateProfit", &MainField::RecalculateProfit);
}

}  // namespace fc
