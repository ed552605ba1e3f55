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

// Equal in every bit, so the same float and the same text.
bool Same(const DecimalNumber& a, const DecimalNumber& b) {
  return a.Coefficient() == b.Coefficient() && a.Scale() == b.Scale() && a.IsNegative() == b.IsNegative();
}

}  // namespace

std::string MainField::CalculateCurrentProfit(bool) {
  const NumberSymbols& symbols = Numbers();
  // The places whose terms are added, in order, with a building's animation time.
  auto eachPlace = [this](auto&& visit) {
    for (SceneObject* o : Pumps) {
      FuelPump* pump = o && o->ActiveSelf() ? o->Get<FuelPump>() : nullptr;
      if (!pump || pump->money.empty()) continue;
      if (!visit(static_cast<const ServicePlace&>(*pump), false, 0.0f)) return;
    }
    for (SceneObject* o : Buildings) {
      Building* building = o && o->ActiveSelf() ? o->Get<Building>() : nullptr;
      if (!building || building->money.empty()) continue;
      auto anim = BuildingAnimDurations.find(building->id);
      float a = anim == BuildingAnimDurations.end() ? 0.0f : anim->second;
      if (!visit(static_cast<const ServicePlace&>(*building), true, a)) return;
    }
  };
  ProfitMemo& memo = profitMemo_;
  bool same = memo.valid && carSpeedMultiplier == memo.speed && symbols == memo.symbols &&
              NumbersDesignations == memo.suffixes;
  if (same) {
    std::size_t n = 0;
    eachPlace([&](const ServicePlace& p, bool building, float a) {
      const ProfitInput* in = n < memo.inputs.size() ? &memo.inputs[n] : nullptr;
      ++n;
      same = in && in->building == building && in->anim == a && Same(in->time, p.processingTime) &&
             Same(in->defaultTime, p.defaultProcessingTime) && in->money == p.money &&
             in->defaultMoney == p.defaultMoney;
      return same;
    });
    same = same && n == memo.inputs.size();
  }
  if (!same) {
    // The terms of the two sums, in the order they are added: the money per car and the cars a minute.
    struct ProfitTerm {
      std::string perCar;
      int cars = 0;
    };
    std::vector<ProfitTerm> boostedTerms, plainTerms;
    std::vector<ProfitInput> inputs;
    const float m = static_cast<float>(carSpeedMultiplier);
    eachPlace([&](const ServicePlace& p, bool building, float a) {
      if (building) {
        boostedTerms.push_back({p.money, BuildingCount(p.processingTime.ToFloat(), a, m)});
        // The speed factor counts here too, unlike for the pumps.
        plainTerms.push_back({p.defaultMoney, BuildingCount(p.defaultProcessingTime.ToFloat(), a, m)});
      } else {
        boostedTerms.push_back({p.money, PumpCount(p.processingTime.ToFloat(), m)});
        plainTerms.push_back({p.defaultMoney, PumpCountWithoutBoosts(p.defaultProcessingTime.ToFloat())});
      }
      inputs.push_back({building, p.money, p.defaultMoney, p.processingTime, p.defaultProcessingTime, a});
      return true;
    });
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
    // Both sums before the memo changes: a text that cannot be read leaves it as it was.
    std::string boosted = sumOf(boostedTerms);
    memo.plain = sumOf(plainTerms);
    memo.boosted = std::move(boosted);
    memo.inputs = std::move(inputs);
    memo.speed = carSpeedMultiplier;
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
