/*
 * Runs one place from its saved state to its payments. OnCreate loads the state and joins running
 * boosts; after that a car reserves a space with GetFreeParkingSpace and passes it to Serve, which
 * waits, pays the manager and frees the space. Upgrades and timed boosts change the same money and
 * time fields that serving reads. The default fields stay free of boosts, and the saved profit
 * comes from them.
 */
#include "station/ServicePlace.h"

#include <algorithm>
#include <optional>

#include "boosts/BoostCountdown.h"
#include "core/Amount.h"
#include "game/MainField.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace fc {

namespace {

// An amount's number part as a number, and its suffix.
std::pair<DecimalNumber, std::string> Parts(const std::string& amountText, const NumberSymbols& symbols) {
  amount::AmountFields f = amount::Split(amountText);
  return {DecimalNumber::Parse(f.number, symbols), std::string(f.suffix)};
}

std::string AmountText(const DecimalNumber& n, const std::string& suffix, const NumberSymbols& symbols) {
  return n.ToString(symbols) + " " + suffix;
}

const DecimalNumber kThousand = DecimalNumber::FromInt(1000);
const DecimalNumber kOne = DecimalNumber::FromInt(1);

}  // namespace

// The designations are copied into the place because IncreaseLetter and DecreaseLetter search this
// copy, which DescribeShared also registers as a property.
ServicePlace::ServicePlace(const PlaceKind& kind) : maxParkingSpaces(kind.maxParkingSpaces), kind_(kind) {
  for (std::size_t i = 0; i < NumbersDesignations.size(); ++i)
    NumbersDesignations[i] = std::string(amount::kNumbersDesignations[i]);
}

const NumberSymbols& ServicePlace::Numbers() const {
  return GetEngine().Svc().device->CurrentLocale().Numbers();
}

void ServicePlace::OnCreate() {
  if (!kind_.startLog.empty()) GetLog().Write(kind_.startLog);
  // The cap of kMaxSpaces keeps every space number within the 64-bit mask and the fixed array of
  // GetFreeParkingSpace.
  parkingSpaces.assign(static_cast<std::size_t>(std::clamp(maxParkingSpaces, 0, kMaxSpaces)), false);
  manager_ = mainFieldObject ? mainFieldObject->Get<fc::MainField>() : nullptr;
  // Used when the linked object is not set or carries no manager.
  if (!manager_) manager_ = GetScene().FindComponent<fc::MainField>(true);
  // A place that cannot tell its number has no keys to read. It leaves with inService_ still
  // false, so GetFreeParkingSpace answers -1 to every car.
  if (!ReadIdentity()) return;
  KeyValueStore& store = *GetEngine().Svc().store;
  // The default "125 " ends with the space that AmountText puts between number and suffix; the
  // suffix is empty here.
  money = defaultMoney = store.GetString(keyPrefix + std::string(kind_.moneyKey), "125 ");
  startMoney = defaultStartMoney = store.GetString(keyPrefix + std::string(kind_.startMoneyKey), "125 ");
  upgradePrice = store.GetString(keyPrefix + "_UpgradePrice", "100 ");
  level = store.GetInt(keyPrefix + "_Lvl", 1);
  processingTime = defaultProcessingTime = ReadProcessingTime();
  inService_ = true;
  GetLog().Write(kind_.initiatedLog);
  // Boosts multiply the money and divide the time read above, so they can be joined only once
  // those are loaded.
  CheckAndActivateBuffs();
  SendProfitInCanvas();
  SendPriceInCanvas();
  SendLvlInCanvas();
  if (manager_) manager_->SendMoneyInCanvas();
}

int ServicePlace::GetFreeParkingSpace() {
  if (!inService_) return -1;
  const int count = static_cast<int>(parkingSpaces.size());
  // A uniformly random visiting order: draws that are already in it are dropped. One generator per
  // place, made at the first request.
  if (!random_) random_.emplace(GetEngine().Svc().random->NewGenerator());
  RandomGenerator& rng = *random_;
  std::array<int, kMaxSpaces> seq{};
  std::uint64_t seen = 0;
  for (int filled = 0; filled < count;) {
    int k = rng.Range(0, count);
    // With two spaces, the draws 1, 1, 0 give the order 1, 0: the second 1 is already marked in
    // the mask.
    if (seen >> k & 1u) continue;
    seen |= std::uint64_t{1} << k;
    seq[filled++] = k;
  }
  for (int i = 0; i < count; ++i) {
    auto space = static_cast<std::size_t>(seq[i]);
    if (!parkingSpaces[space]) {
      // Reserved before the number is returned, so the next request cannot get the same space. It
      // stays taken until ServeProcess releases it.
      parkingSpaces[space] = true;
      return seq[i];
    }
  }
  return -1;
}

Routine ServicePlace::Serve(int space) {
  RoutineHandle serving = StartRoutine(ServeProcess(space));
  co_await serving;
}

Routine ServicePlace::ServeProcess(int space) {
  // The time is taken when the service begins: a boost that starts or ends meanwhile does not change it.
  const float seconds = processingTime.ToFloat();
  const auto at = static_cast<std::size_t>(space);
  if (at < static_cast<std::size_t>(maxParkingSpaces)) {
    // The list grows on demand, up to the highest space served so far.
    if (services_.size() <= at) services_.resize(at + 1);
    services_[at] = {GetEngine().Now(), seconds, true};
  }
  co_await WaitSeconds(seconds);
  // The space is freed after the payment, and also when a broken amount makes the payment fail, so
  // that one bad text does not close a space for good.
  struct Release {
    std::vector<bool>& spaces;
    std::vector<Service>& services;
    std::size_t space;
    ~Release() {
      if (space < spaces.size()) spaces[space] = false;
      if (space < services.size()) services[space].busy = false;
    }
  } release{parkingSpaces, services_, at};
  // The profit is read after the wait, so an upgrade or income boost during the service counts for
  // this car, unlike the time, which was fixed at the start.
  std::string pay = money;
  if (manager_) {
    manager_->AddMoney(pay);
    // One payment is already made above, so a multiplier of 3 adds two more, and 0 or less still
    // leaves the one.
    for (int i = 1; i < manager_->globalMoneyMultiplier; ++i) manager_->AddMoney(pay);
    payments_.push_back(
        {++paid_, GetEngine().Now(), space, pay, std::max(1, manager_->globalMoneyMultiplier)});
    // Only the last eight are kept; their numbers go on counting, so a reader can tell which ones
    // are new.
    if (payments_.size() > 8) payments_.pop_front();
  }
}

// Both ways split the added amount into number and suffix first; the place does the sum itself
// only when it has no manager.
std::string ServicePlace::AddAmounts(const std::string& amountText, const std::string& added) const {
  amount::AmountFields f = amount::Split(added);
  if (manager_) return manager_->Add(amountText, std::string(f.number), std::string(f.suffix));
  return amount::Add(amountText, f.number, f.suffix, Numbers());
}

void ServicePlace::Upgrade() {
  const NumberSymbols& symbols = Numbers();
  auto [price, suffix] = Parts(upgradePrice, symbols);
  level += 1;
  // Grows by startMoney, which a running income boost has multiplied too, so the step matches the
  // boosted profit. The default pair below grows by the unboosted step.
  money = AddAmounts(money, startMoney);
  defaultMoney = AddAmounts(defaultMoney, defaultStartMoney);
  price = price * DecimalNumber::FromParts(109, 2, false);
  // Each upgrade costs 9% more than the last. A price of 950 becomes 1035.5, passes a thousand and
  // is kept as 1.04 with the next suffix.
  if (price >= kThousand) {
    price = price / kThousand;
    suffix = IncreaseLetter(suffix);
  }
  upgradePrice = AmountText(price.RoundTo2(), suffix, symbols);
  KeyValueStore& store = *GetEngine().Svc().store;
  if (kind_.levelKeyFirst) store.SetInt(keyPrefix + "_Lvl", level);
  // The default profit is saved, so that a timed boost does not become permanent through the saved
  // game.
  store.SetString(keyPrefix + std::string(kind_.moneyKey), defaultMoney);
  store.SetString(keyPrefix + "_UpgradePrice", upgradePrice);
  if (!kind_.levelKeyFirst) store.SetInt(keyPrefix + "_Lvl", level);
  SendProfitInCanvas();
  SendPriceInCanvas();
  SendLvlInCanvas();
}

void ServicePlace::ImproveProcessingByTime(int TimeInSeconds, int Multiplier) {
  StartRoutine(SpeedBoostRoutine(TimeInSeconds, Multiplier));
}

void ServicePlace::ImproveMoneyByTime(int TimeInSeconds, int Multiplier) {
  StartRoutine(IncomeBoostRoutine(TimeInSeconds, Multiplier));
}

// A multiplier below 1 cannot be undone (a division by zero, or a profit of 0 that stays 0), so such a
// boost is told in the log and not started.
bool ServicePlace::BoostMultiplierHolds(int Multiplier) {
  if (Multiplier >= 1) return true;
  GetLog().Write(Object().Name() + ": a boost with the multiplier " + std::to_string(Multiplier) +
                 " is not started");
  return false;
}

Routine ServicePlace::SpeedBoostRoutine(int TimeInSeconds, int Multiplier) {
  if (!BoostMultiplierHolds(Multiplier)) co_return;
  const DecimalNumber m = DecimalNumber::FromInt(Multiplier);
  // Works on the current value, so overlapping boosts stack and may end in either order: 10
  // seconds drop to 5 and then 1 under factors 2 and 5, and return to 10.
  processingTime = processingTime / m;
  co_await WaitSeconds(TimeInSeconds);
  processingTime = processingTime * m;
}

Routine ServicePlace::IncomeBoostRoutine(int TimeInSeconds, int Multiplier) {
  if (!BoostMultiplierHolds(Multiplier)) co_return;
  const NumberSymbols& symbols = Numbers();
  const DecimalNumber m = DecimalNumber::FromInt(Multiplier);
  // The routine keeps what it made at the start, unrounded, and undoes exactly that at the end.
  auto boost = [&](std::string& field) {
    auto kept = Parts(field, symbols);
    kept.first = kept.first * m;
    if (kept.first >= kThousand) {
      kept.first = kept.first / kThousand;
      kept.second = IncreaseLetter(kept.second);
    }
    // Only the text is rounded. 333.33 times 5 is kept as 1.66665 and shown as 1.67; undoing from
    // the kept value gives 333.33 again, where the shown one would give 334.
    field = AmountText(kept.first.RoundTo2(), kept.second, symbols);
    return kept;
  };
  auto undo = [&](std::string& field, std::pair<DecimalNumber, std::string> kept) {
    kept.first = kept.first / m;
    // Reverses the step up in suffix: 600 doubled is kept as 1.2 of the next suffix, halves to 0.6
    // and becomes 600 of the suffix before.
    if (kept.first <= kOne) {
      kept.first = kept.first * kThousand;
      kept.second = DecreaseLetter(kept.second);
    }
    field = AmountText(kept.first.RoundTo2(), kept.second, symbols);
  };
  // The step is boosted along with the profit, because Upgrade adds startMoney to money while the
  // boost runs.
  auto keptMoney = boost(money);
  auto keptStart = boost(startMoney);
  SendProfitInCanvas();
  co_await WaitSeconds(TimeInSeconds);
  undo(money, std::move(keptMoney));
  undo(startMoney, std::move(keptStart));
  SendProfitInCanvas();
}

void ServicePlace::CheckAndActivateBuffs() {
  if (!manager_) return;
  struct Join {
    SceneObject* fc::MainField::*timer;
    const char* timerName;
    const char* label;
    bool speed;
    int multiplier;  // 0: the manager's globalTimerMultiplier
  };
  // Each row names the timer object, the child that holds its countdown text, and whether the
  // boost acts on time or on money.
  static constexpr Join kJoins[] = {
      {&fc::MainField::SpeedBonusTimerX2, "SpeedBonusTimerX2", "Text_Timer", true, 2},
      {&fc::MainField::SpeedBonusTimerX5, "SpeedBonusTimerX5", "Text_Timer", true, 5},
      {&fc::MainField::IncomeBonusTimerX2, "IncomeBonusTimerX2", "Text_Timer", false, 2},
      {&fc::MainField::IncomeBonusTimerX5, "IncomeBonusTimerX5", "Text_Timer", false, 5},
      {&fc::MainField::GlobalBonusTimerAcceleration, "GlobalBonusTimerAcceleration", "Text_Value", true, 0},
      {&fc::MainField::GlobalBonusTimerImprove, "GlobalBonusTimerImprove", "Text_Value", false, 0},
  };
  for (const Join& j : kJoins) {
    SceneObject* timer = manager_->*j.timer;
    // A hidden timer means that its boost is not running, so there is nothing to join.
    if (!timer || !timer->ActiveSelf()) continue;
    SceneObject* labelObject = timer->Find(j.label);
    Text* label = labelObject ? labelObject->Get<Text>() : nullptr;
    std::optional<int> seconds = label ? countdown::Read(label->text) : std::nullopt;
    if (!seconds) {
      GetLog().Write(Object().Name() + ": the boost timer " + j.timerName + " shows " +
                     (label ? "'" + label->text + "'" : std::string("no label ") + j.label) +
                     " instead of mm:ss; this place does not join that boost");
      continue;
    }
    // The two global offers have no factor of their own in the table and take the manager's
    // current one.
    int multiplier = j.multiplier ? j.multiplier : manager_->globalTimerMultiplier;
    if (j.multiplier == 0 && j.speed && kind_.logsAccelerationJoin)
      GetLog().Write("timeInSeconds " + std::to_string(*seconds));
    if (j.speed)
      StartRoutine(SpeedBoostRoutine(*seconds, multiplier));
    else
      StartRoutine(IncomeBoostRoutine(*seconds, multiplier));
  }
}

void ServicePlace::SetMenuText(std::string_view path, const std::string& text) {
  // A missing row, child or text component is passed over, so a place can serve and upgrade
  // without its menu.
  if (!menuRow) return;
  SceneObject* o = menuRow->Find(path);
  if (Text* t = o ? o->Get<Text>() : nullptr) t->text = text;
}

void ServicePlace::SendProfitInCanvas() {
  SetMenuText("Text_Info/actualProfitString/Text_Info", money);
}
void ServicePlace::SendPriceInCanvas() {
  SetMenuText("Button_Send/Text_Send", upgradePrice);
}
void ServicePlace::SendLvlInCanvas() {
  SetMenuText("Lvl/Text", std::to_string(level));
}

std::string ServicePlace::IncreaseLetter(const std::string& currentLetter) const {
  return amount::IncreaseLetterIn(NumbersDesignations, currentLetter);
}

std::string ServicePlace::DecreaseLetter(const std::string& currentLetter) const {
  return amount::DecreaseLetterIn(NumbersDesignations, currentLetter);
}

}  // namespace fc
