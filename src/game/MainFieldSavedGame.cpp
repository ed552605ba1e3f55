// Loading and saving the game manager's part of the saved game, and the first-time values of the
// places that are not built yet.
#include "boosts/BoostCountdown.h"
#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/MainField.h"
#include "game/SaveLocale.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "station/CarRoutes.h"
#include "station/PlaceKinds.h"

namespace fc {

namespace {

// The time stamp of now in the device locale's general date-and-time form.
std::string TimeStamp(Engine& e) {
  return e.Svc().device->CurrentLocale().FormatDateTime(e.Svc().clock->Now());
}

// A remainder is a small part of the money: one that is not an amount of a known suffix would stop
// every income, so it is dropped rather than read.
std::string LoadRemainder(const KeyValueStore& s, const char* key, const NumberSymbols& symbols, Log& log) {
  std::string text = s.GetString(key, Wallet::kNoRemainder);
  try {
    const amount::AmountFields f = amount::Split(text);
    if (amount::Rank(f.suffix) >= 0) {
      (void)DecimalNumber::Parse(f.number, symbols);
      return text;
    }
  } catch (const std::exception&) {
  }
  log.Write(std::string(key) + " '" + text + "' is not an amount and is dropped");
  return std::string(Wallet::kNoRemainder);
}

const std::string* CountdownText(SceneObject* timer) {
  if (!timer || !timer->ActiveSelf()) return nullptr;
  SceneObject* label = timer->Child(1);
  Text* t = label ? label->Get<Text>() : nullptr;
  if (!t) throw std::runtime_error("the countdown of " + timer->Name() + " has no label as its second child");
  return &t->text;
}

}  // namespace

void MainField::LoadPlayerData() {
  KeyValueStore& s = Store();
  save_locale::BringIntoCurrentLocale(s, *GetEngine().Svc().device, GetLog());
  LastActive = s.GetString("LastActive", "");
  if (!LastActive.empty() && !GetEngine().Svc().device->CurrentLocale().ParseDateTime(LastActive)) {
    // Written under another locale: the time away cannot be known, so it counts as a first start
    // rather than failing the start-up and leaving the station unshown.
    GetLog().Write("LastActive '" + LastActive + "' cannot be read in this locale and is treated as absent");
    LastActive.clear();
  }
  soundStatus = s.GetInt("SoundStatus", 1) != 0;
  SpeedBonusTimerX2RemainingTime = s.GetInt("SpeedBonusTimerX2RemainingTime", 0) / 60;
  SpeedBonusTimerX5RemainingTime = s.GetInt("SpeedBonusTimerX5RemainingTime", 0) / 60;
  IncomeBonusTimerX2RemainingTime = s.GetInt("IncomeBonusTimerX2RemainingTime", 0) / 60;
  IncomeBonusTimerX5RemainingTime = s.GetInt("IncomeBonusTimerX5RemainingTime", 0) / 60;
  AccelerationRemainingTime = s.GetInt("AccelerationRemainingTime", 0) / 60;
  AccelerationRemainingMultiplier = s.GetInt("AccelerationRemainingMultiplier", 0);
  ImproveRemainingTime = s.GetInt("ImproveRemainingTime", 0) / 60;
  ImproveRemainingMultiplier = s.GetInt("ImproveRemainingMultiplier", 0);
  std::string start = BuiltIn("1,5 k ");
  wallet.CurrentMoney = s.GetString("CurrentMoney", start);
  wallet.TotalMoney = s.GetString("TotalMoney", start);
  wallet.CurrentMoneyRemainder = LoadRemainder(s, "CurrentMoneyRemainder", Numbers(), GetLog());
  wallet.TotalMoneyRemainder = LoadRemainder(s, "TotalMoneyRemainder", Numbers(), GetLog());
  wallet.DiamondsCount = s.GetInt("DiamondsCount", 55);
  CurrentProfitPerMinute = s.GetString("CurrentProfitPerMinute", "");
  LoadedCurrentProfitPerMinute = CurrentProfitPerMinute;
  playerDataLoaded = true;
  MaxOfflineMinutes = s.GetInt("MaxOfflineMinutes", 180);
  FirstBuildIsActive = s.GetInt("FirstBuildIsActive", 0) != 0;
  SecondBuildIsActive = s.GetInt("SecondBuildIsActive", 0) != 0;
  rateUsShowed = s.GetInt("rateUsShowed", 0) != 0;
  s.SetString("LastActive", TimeStamp(GetEngine()));
  for (const char* key :
       {"SpeedBonusTimerX2RemainingTime", "SpeedBonusTimerX5RemainingTime", "IncomeBonusTimerX2RemainingTime",
        "IncomeBonusTimerX5RemainingTime", "AccelerationRemainingTime", "AccelerationRemainingMultiplier",
        "ImproveRemainingTime", "ImproveRemainingMultiplier"})
    s.SetInt(key, 0);
  tutorialPassedOrStarted = s.GetInt("tutorialStarted", 0) != 0;
  GetLog().Write("SpeedBonusTimerX2RemainingTime: " + std::to_string(SpeedBonusTimerX2RemainingTime) +
                 ", SpeedBonusTimerX5RemainingTime: " + std::to_string(SpeedBonusTimerX5RemainingTime) +
                 ", " +
                 "IncomeBonusTimerX2RemainingTime: " + std::to_string(IncomeBonusTimerX2RemainingTime) +
                 ", IncomeBonusTimerX5RemainingTime: " + std::to_string(IncomeBonusTimerX5RemainingTime) +
                 ", AccelerationRemainingTime: " + std::to_string(AccelerationRemainingTime) + "," +
                 " AccelerationRemainingMultiplier: " + std::to_string(AccelerationRemainingMultiplier) +
                 ", ImproveRemainingTime: " + std::to_string(ImproveRemainingTime) +
                 ", ImproveRemainingMultiplier: " + std::to_string(ImproveRemainingMultiplier) +
                 ", CurrentProfitPerMinute: " + CurrentProfitPerMinute);
  // The same times the cars' drives to the buildings are made with, so the estimate matches the road.
  BuildingAnimDurations.clear();
  for (std::size_t i = 0; i < CarRoutes::kBuildingAnimation.size(); ++i)
    BuildingAnimDurations[static_cast<int>(i)] = CarRoutes::kBuildingAnimation[i];
  allButtons = GetScene().FindComponents<Button>(true);
}

void MainField::SavePlayerData() {
  KeyValueStore& s = Store();
  std::string now = TimeStamp(GetEngine());
  if (startProcessFinished) LastActive = now;
  s.SetString("LastActive", now);
  struct Boost {
    SceneObject* timer;
    const char* key;
    const char* multiplierKey;
    int multiplier;
  };
  const Boost boosts[] = {
      {IncomeBonusTimerX5, "IncomeBonusTimerX5RemainingTime", nullptr, 0},
      {IncomeBonusTimerX2, "IncomeBonusTimerX2RemainingTime", nullptr, 0},
      {SpeedBonusTimerX5, "SpeedBonusTimerX5RemainingTime", nullptr, 0},
      {SpeedBonusTimerX2, "SpeedBonusTimerX2RemainingTime", nullptr, 0},
      {GlobalBonusTimerAcceleration, "AccelerationRemainingTime", "AccelerationRemainingMultiplier",
       GlobalBonusTimerAccelerationMultiplier},
      {GlobalBonusTimerImprove, "ImproveRemainingTime", "ImproveRemainingMultiplier",
       GlobalBonusTimerImproveMultiplier},
  };
  for (const Boost& b : boosts) {
    const std::string* label = CountdownText(b.timer);
    if (!label) continue;
    // The saved form reads the label's mm:ss as hours and minutes, which makes 60 times the seconds
    // left (05:30 is stored as 19800). Saved games depend on this form.
    std::optional<int> seconds = countdown::Read(*label);
    if (!seconds) {
      GetLog().Write("The boost timer " + b.timer->Name() + " shows '" + *label +
                     "' instead of mm:ss; that boost is not saved");
      continue;
    }
    s.SetInt(b.key, 60 * *seconds);
    if (b.multiplierKey) s.SetInt(b.multiplierKey, b.multiplier);
  }
  // A flush that failed keeps what it could not write pending for the next one; it is no save.
  if (!s.Flush()) {
    GetLog().Write("Player data not saved: " + s.SaveProblem());
    return;
  }
  GetLog().Write("Player data saved");
}

void MainField::InitializePumpsValues() {
  InitializePlaceValues(kPumpKind);
}
void MainField::InitializeBuildingsValues() {
  InitializePlaceValues(kBuildingKind);
}

// An unbuilt place gets its first profit, build price (and processing time) under its keys; a built
// one replaces its placeholder.
void MainField::InitializePlaceValues(const PlaceKind& kind) {
  KeyValueStore& s = Store();
  const std::vector<std::string>& profits = this->*kind.profits;
  for (std::size_t n = 0; n < kind.count; ++n) {
    std::string prefix = std::string(kind.keyPrefix) + std::to_string(n);
    if (s.GetInt(prefix + "_Lvl", 0) <= 0) {
      s.SetString(prefix + std::string(kind.moneyKey), profits.at(n));
      s.SetString(prefix + std::string(kind.startMoneyKey), profits.at(n));
      s.SetString(prefix + "_UpgradePrice", (this->*kind.buildPrices).at(n));
      if (kind.processingTimes) s.SetInt(prefix + "_ProcessingTime", (this->*kind.processingTimes).at(n));
    } else {
      if (SceneObject* placeholder = (this->*kind.placeholders).at(n)) placeholder->SetActive(false);
      if (SceneObject* place = (this->*kind.places).at(n)) place->SetActive(true);
    }
  }
}

void MainField::DescribeSavedGame(TypeBuilder<MainField>& t) {
  t.Field("SpeedBonusTimerX2RemainingTime", &MainField::SpeedBonusTimerX2RemainingTime)
      .Field("SpeedBonusTimerX5RemainingTime", &MainField::SpeedBonusTimerX5RemainingTime)
      .Field("IncomeBonusTimerX2RemainingTime", &MainField::IncomeBonusTimerX2RemainingTime)
      .Field("IncomeBonusTimerX5RemainingTime", &MainField::IncomeBonusTimerX5RemainingTime)
      .Field("AccelerationRemainingTime", &MainField::AccelerationRemainingTime)
      .Field("AccelerationRemainingMultiplier", &MainField::AccelerationRemainingMultiplier)
      .Field("ImproveRemainingTime", &MainField::ImproveRemainingTime)
      .Field("ImproveRemainingMultiplier", &MainField::ImproveRemainingMultiplier)
      .Field("PumpsProfits", &MainField::PumpsProfits)
      .Field("PumpsBuldPrices", &MainField::PumpsBuldPrices)
      .Field("BuildingsProfits", &MainField::BuildingsProfits)
      .Field("BuildingsBuldPrices", &MainField::BuildingsBuldPrices)
      .Field("BuildingsProcessingTime", &MainField::BuildingsProcessingTime)
      .Field("Pumps", &MainField::Pumps)
      .Field("TrashPumps", &MainField::TrashPumps)
      .Field("Buildings", &MainField::Buildings)
      .Field("TrashBuildings", &MainField::TrashBuildings)
      .Op("LoadPlayerData", &MainField::LoadPlayerData)
      .Op("InitializePumpsValues", &MainField::InitializePumpsValues)
      .Op("InitializeBuildingsValues", &MainField::InitializeBuildingsValues);
}

}  // namespace fc
