// The timed boosts of the game manager. A boost is fanned out to every active pump and building, which
// each run their own timed routine, and a speed boost to the road as well; its timer element counts the
// time down. A shown timer element is the boost's state: the save stores its label and places built
// later read it to join (boosts/BoostCountdown.h).
#include <chrono>

#include "boosts/BoostCountdown.h"
#include "game/MainField.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

namespace {

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

bool Shown(const SceneObject* o) {
  return o && o->ActiveSelf();
}

// Every place that is active now; places that are not built, or not initialised yet, join later from
// the timer labels.
template <class Place, class F>
void ForActive(const std::vector<SceneObject*>& places, F&& f) {
  for (SceneObject* o : places)
    if (o && o->ActiveInHierarchy())
      if (Place* p = o->Get<Place>()) f(*p);
}

}  // namespace

Routine MainField::BonusTimer(int bonusDuration, SceneObject* bonusButton, SceneObject* bonusTimer) {
  SceneObject* labelObject = bonusTimer ? bonusTimer->Child(1) : nullptr;
  Text* label = labelObject ? labelObject->Get<Text>() : nullptr;
  if (!label) {
    GetLog().Write("The boost timer " + (bonusTimer ? bonusTimer->Name() : std::string("(none)")) +
                   " has no countdown label as its second child; the boost shows no countdown");
    EndBonus(bonusButton, bonusTimer);
    co_return;
  }
  float remaining = static_cast<float>(bonusDuration);
  while (remaining > 0) {
    countdown::Write(label->text, remaining);
    co_await NextFrame{};
    remaining -= GetEngine().DeltaTime();
  }
  label->text.clear();
  EndBonus(bonusButton, bonusTimer);
}

void MainField::EndBonus(SceneObject* bonusButton, SceneObject* bonusTimer) {
  Show(bonusButton, true);
  Show(bonusTimer, false);  // an offer timer is its own button, so it ends hidden
  GetLog().Write("Bonus effect has ended");
}

// A multiplier below 1 would divide the places' times by zero or turn their profits negative.
static bool BoostMultiplierHolds(Log& log, const char* operation, int multiplier) {
  if (multiplier >= 1) return true;
  log.Write(std::string(operation) + ": a multiplier of " + std::to_string(multiplier) +
            " boosts nothing; the boost is not started");
  return false;
}

void MainField::ImproveProcessingByTimeWithMultiplier(int timeInSeconds, int multiplier, bool globalTimer) {
  if (!BoostMultiplierHolds(GetLog(), "ImproveProcessingByTimeWithMultiplier", multiplier)) return;
  ForActive<FuelPump>(Pumps, [&](FuelPump& p) { p.ImproveProcessingByTime(timeInSeconds, multiplier); });
  ForActive<Building>(Buildings, [&](Building& b) { b.ImproveProcessingByTime(timeInSeconds, multiplier); });
  globalTimerMultiplier = multiplier;
  StartRoutine(IncreaseCarsSpeed(timeInSeconds, multiplier));
  StartRoutine(RecalculateProfit(timeInSeconds));
  // A second offer while one runs boosts again but keeps the running countdown and its multiplier.
  if (globalTimer && GlobalBonusTimerAcceleration && !Shown(GlobalBonusTimerAcceleration)) {
    Show(GlobalBonusTimerAcceleration, true);
    StartRoutine(BonusTimer(timeInSeconds, GlobalBonusTimerAcceleration, GlobalBonusTimerAcceleration));
    GlobalBonusTimerAccelerationMultiplier = multiplier;
  }
  SavePlayerData();
}

void MainField::ImproveMoneyByTime(int timeInSeconds, int multiplier, bool globalTimer) {
  if (!BoostMultiplierHolds(GetLog(), "ImproveMoneyByTime", multiplier)) return;
  ForActive<FuelPump>(Pumps, [&](FuelPump& p) { p.ImproveMoneyByTime(timeInSeconds, multiplier); });
  ForActive<Building>(Buildings, [&](Building& b) { b.ImproveMoneyByTime(timeInSeconds, multiplier); });
  globalTimerMultiplier = multiplier;
  StartRoutine(RecalculateProfit(timeInSeconds));
  if (globalTimer && GlobalBonusTimerImprove && !Shown(GlobalBonusTimerImprove)) {
    Show(GlobalBonusTimerImprove, true);
    StartRoutine(BonusTimer(timeInSeconds, GlobalBonusTimerImprove, GlobalBonusTimerImprove));
    GlobalBonusTimerImproveMultiplier = multiplier;
  }
  SavePlayerData();
}

void MainField::StartBonusTimers() {
  if (LastActive.empty()) return;
  Engine& engine = GetEngine();
  std::optional<UtcTime> last = engine.Svc().device->CurrentLocale().ParseDateTime(LastActive);
  if (!last) {
    GetLog().Write("The boosts are not resumed: LastActive '" + LastActive + "' cannot be read");
    return;
  }
  auto away = std::chrono::duration_cast<std::chrono::seconds>(engine.Svc().clock->Now() - *last).count();
  // A clock set back would otherwise lengthen every boost by the time it went back.
  long long e = away < 0 ? 0 : away;
  // The time left of a boost, or 0 (after a line in the log) for a stored time that cannot be.
  auto left = [&](const char* name, int stored) -> long long {
    if (stored < 0) {
      GetLog().Write(std::string(name) + " " + std::to_string(stored) +
                     " is negative; that boost is not resumed");
      return 0;
    }
    return stored - e;
  };
  struct ShopBoost {
    const char* name;
    int stored;
    SceneObject* button;
    SceneObject* timer;
    int multiplier;
    bool speed;
  };
  const ShopBoost shop[] = {
      {"SpeedBonusTimerX2RemainingTime", SpeedBonusTimerX2RemainingTime, ButtonSpeedX2, SpeedBonusTimerX2, 2,
       true},
      {"SpeedBonusTimerX5RemainingTime", SpeedBonusTimerX5RemainingTime, ButtonSpeedX5, SpeedBonusTimerX5, 5,
       true},
      {"IncomeBonusTimerX2RemainingTime", IncomeBonusTimerX2RemainingTime, ButtonIncomeX2, IncomeBonusTimerX2,
       2, false},
      {"IncomeBonusTimerX5RemainingTime", IncomeBonusTimerX5RemainingTime, ButtonIncomeX5, IncomeBonusTimerX5,
       5, false},
  };
  for (const ShopBoost& b : shop) {
    long long d = left(b.name, b.stored);
    if (d < 1) continue;
    int seconds = static_cast<int>(d);
    Show(b.button, false);
    Show(b.timer, true);
    StartRoutine(BonusTimer(seconds, b.button, b.timer));
    if (b.speed)
      ImproveProcessingByTimeWithMultiplier(seconds, b.multiplier, false);
    else
      ImproveMoneyByTime(seconds, b.multiplier, false);
  }
  if (long long d = left("AccelerationRemainingTime", AccelerationRemainingTime); d >= 1)
    ImproveProcessingByTimeWithMultiplier(static_cast<int>(d), AccelerationRemainingMultiplier, true);
  if (long long d = left("ImproveRemainingTime", ImproveRemainingTime); d >= 1)
    ImproveMoneyByTime(static_cast<int>(d), ImproveRemainingMultiplier, true);
  SavePlayerData();
}

void MainField::DescribeBoosts(TypeBuilder<MainField>& t) {
  t.Field("SpeedBonusTimerX2", &MainField::SpeedBonusTimerX2)
      .Field("SpeedBonusTimerX5", &MainField::SpeedBonusTimerX5)
      .Field("IncomeBonusTimerX2", &MainField::IncomeBonusTimerX2)
      .Field("IncomeBonusTimerX5", &MainField::IncomeBonusTimerX5)
      .Field("GlobalBonusTimerAcceleration", &MainField::GlobalBonusTimerAcceleration)
      .Field("GlobalBonusTimerImprove", &MainField::GlobalBonusTimerImprove)
      .Field("ButtonSpeedX2", &MainField::ButtonSpeedX2)
      .Field("ButtonSpeedX5", &MainField::ButtonSpeedX5)
      .Field("ButtonIncomeX2", &MainField::ButtonIncomeX2)
      .Field("ButtonIncomeX5", &MainField::ButtonIncomeX5)
      .Field("GlobalBonusTimerAccelerationMultiplier", &MainField::GlobalBonusTimerAccelerationMultiplier)
      .Field("GlobalBonusTimerImproveMultiplier", &MainField::GlobalBonusTimerImproveMultiplier)
      .Field("globalTimerMultiplier", &MainField::globalTimerMultiplier)
      .Field("globalMoneyMultiplier", &MainField::globalMoneyMultiplier)
      .Op("StartBonusTimers", &MainField::StartBonusTimers)
      .Op("BonusTimer", &MainField::BonusTimer)
      .Op("EndBonus", &MainField::EndBonus)
      .Op("ImproveProcessingByTimeWithMultiplier", &MainField::ImproveProcessingByTimeWithMultiplier)
      .Op("ImproveMoneyByTime", &MainField::ImproveMoneyByTime);
}

}  // namespace fc
