// Offline earnings and the welcome-back screen. At start the time since the last save becomes an
// income: the stored boost-free profit per minute times the minutes away, up to the cap, plus what the
// boosts still running at that save would have added. Short absences, and a station without a pump,
// are paid silently; otherwise the screen offers the income once, twice for free or three times for
// diamonds.
#include <charconv>
#include <chrono>
#include <cmath>

#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/MainField.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "screens/UIController.h"

namespace fc {

namespace {

// While the device is online the screen waits for the advertising service, but not for ever: a start
// that failed, a device without the service or a slow network would otherwise keep the income away.
constexpr double kAdsWaitSeconds = 5;

void SetText(SceneObject* root, std::string_view path, const std::string& text) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  if (Text* t = o ? o->Get<Text>() : nullptr) t->text = text;
}

// "[-][d.]hh:mm:ss", the time away as the log shows it.
std::string DurationText(std::chrono::microseconds d) {
  bool negative = d.count() < 0;
  long long s = std::llabs(std::chrono::duration_cast<std::chrono::seconds>(d).count());
  char buf[48];
  long long days = s / 86400;
  int h = static_cast<int>(s / 3600 % 24), m = static_cast<int>(s / 60 % 60), sec = static_cast<int>(s % 60);
  if (days > 0)
    std::snprintf(buf, sizeof buf, "%s%lld.%02d:%02d:%02d", negative ? "-" : "", days, h, m, sec);
  else
    std::snprintf(buf, sizeof buf, "%s%02d:%02d:%02d", negative ? "-" : "", h, m, sec);
  return buf;
}

// The minutes as the log shows them: shortest form, with the locale's decimal separator.
std::string MinutesText(double minutes, const NumberSymbols& symbols) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, minutes);
  std::string s(buf, r.ptr);
  if (std::size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, symbols.decimalSeparator);
  return s;
}

}  // namespace

std::string MainField::CalculateOfflineEarnings(double offlineMinutes) {
  GetLog().Write("CurrentProfitPerMinute " + LoadedCurrentProfitPerMinute);
  const NumberSymbols& symbols = Numbers();
  std::string_view numberText, s0;
  std::optional<DecimalNumber> P;
  try {
    amount::AmountFields f = amount::Split(LoadedCurrentProfitPerMinute);
    numberText = f.number;
    s0 = f.suffix;
    P = DecimalNumber::TryParse(numberText, symbols);
  } catch (const AmountFormatError&) {
  }
  if (!P) {
    // Stored by every refresh of the money display after a start-up; without it nothing can be paid.
    GetLog().Write("The stored profit per minute '" + LoadedCurrentProfitPerMinute +
                   "' is not an amount; the offline income is 0");
    return "0 ";
  }
  double m = offlineMinutes;
  if (MaxOfflineMinutes < m) m = MaxOfflineMinutes;
  if (m < 0) {
    // A clock set back makes the absence negative; it pays nothing rather than taking money away.
    GetLog().Write("The time away is negative (" + MinutesText(m, symbols) +
                   " minutes); the offline income is 0");
    return "0 ";
  }
  DecimalNumber T = *P * DecimalNumber::FromDouble(m);
  std::string s(s0);
  const DecimalNumber thousand = DecimalNumber::FromInt(1000);
  while (T >= thousand) {
    T = T / thousand;
    s = IncreaseLetter(s);
  }
  std::string R = amount::Rounded(T, s, symbols);
  GetLog().Write("totalOfflineEarning: " + R + ", offlineMinutes " + MinutesText(m, symbols));
  // Each boost still running at the last save adds its multiplier less one times the profit for every
  // minute it would have run; speed boosts count like income boosts. A begun last minute counts for the
  // part of it that was away, not whole: rounded up, every reload with a boost running (each return from
  // the background is one) would pay a full boosted minute that nobody was away for.
  const std::pair<int, int> boosts[] = {
      {SpeedBonusTimerX2RemainingTime, 2},
      {SpeedBonusTimerX5RemainingTime, 5},
      {IncomeBonusTimerX2RemainingTime, 2},
      {IncomeBonusTimerX5RemainingTime, 5},
      {AccelerationRemainingTime, AccelerationRemainingMultiplier},
      {ImproveRemainingTime, ImproveRemainingMultiplier},
  };
  const std::string number(numberText), suffix(s0);
  for (const auto& [remaining, multiplier] : boosts) {
    const int left = remaining / 60;
    const double k = std::min(static_cast<double>(left), m);
    if (k <= 0) continue;
    const double whole = std::floor(k);
    const double part = k - whole;
    const std::string partNumber = part > 0 ? (*P * DecimalNumber::FromDouble(part)).ToString(symbols) : "";
    for (int extra = 1; extra < multiplier; ++extra) {
      for (int minute = 0; minute < static_cast<int>(whole); ++minute) R = Add(R, number, suffix);
      if (!partNumber.empty()) R = Add(R, partNumber, suffix);
    }
  }
  return R;
}

Routine MainField::ShowWelcomeCanvas() {
  if (LastActive.empty()) co_return;
  welcomeProcessIsActive = true;
  Engine& engine = GetEngine();
  const Locale& locale = engine.Svc().device->CurrentLocale();
  std::optional<UtcTime> last = locale.ParseDateTime(LastActive);
  double m = 0;
  if (!last) {
    GetLog().Write("LastActive '" + LastActive + "' cannot be read; the time away counts as none");
    OfflineIncome = "0 ";
  } else {
    auto d = engine.Svc().clock->Now() - *last;
    GetLog().Write("LastActiveTime: " + LastActive + " TimeDiff: " + DurationText(d));
    m = std::chrono::duration<double, std::ratio<60>>(d).count();
    OfflineIncome = CalculateOfflineEarnings(m);
  }
  GetLog().Write("Offline income: '" + OfflineIncome + "'");
  if (!last || m < 1 || !FirstBuildIsActive) {
    AddMoney(OfflineIncome);
  } else {
    GetLog().Write("Try to activate welcome canvas");
    if (engine.Svc().device->InternetReachable()) {
      GetLog().Write("Bad internet status");
      const Ticks deadline = engine.Now() + SecondsToTicks(kAdsWaitSeconds);
      co_await WaitUntil([this, deadline] { return adsServiceReady || GetEngine().Now() >= deadline; });
      if (!adsServiceReady)
        GetLog().Write(
            "The advertising service is not ready after 5 seconds; the welcome screen is shown anyway");
    }
    if (WelcomeCanvas) WelcomeCanvas->SetActive(true);
    if (GetX2WithoutAd) GetX2WithoutAd->SetActive(true);
    welcomeIncomeClaimable = true;
    SetText(WelcomeCanvas, "Popup/Status_Coin/Text_Value", OfflineIncome);
    SetText(WelcomeCanvas, "Popup/offlineTime/hoursGroup/hoursValue",
            std::to_string(static_cast<long long>(std::floor(m / 60))));
    SetText(WelcomeCanvas, "Popup/offlineTime/hoursGroup/minutesValue",
            std::to_string(static_cast<long long>(m) % 60));
    if (SceneObject* bar = WelcomeCanvas ? WelcomeCanvas->Find("Popup/SliderBar_Loading") : nullptr)
      if (auto* slider = bar->Get<Slider>())
        slider->SetValue(static_cast<float>(m / MaxOfflineMinutes) * 100.0f);
    std::string cap = locale.FormatFloat(static_cast<float>(MaxOfflineMinutes) / 60.0f);
    SetText(WelcomeCanvas, "Popup/SliderBar_Loading/maxTimeValue/Text_Loading", cap);
    SetText(WelcomeCanvas, "Popup/maxIncomeString/MaxIncomeValue", cap);
  }
  welcomeProcessIsActive = false;
  LastActive = locale.FormatDateTime(engine.Svc().clock->Now());
  Store().SetString("LastActive", LastActive);
}

bool MainField::WelcomeIncomeWaiting() const {
  return welcomeIncomeClaimable && WelcomeCanvas && WelcomeCanvas->ActiveInHierarchy();
}

void MainField::AddOfflineIncome() {
  welcomeIncomeClaimable = false;
  AddMoney(OfflineIncome);
}

// Closes the screen through the switch the close button uses, or by itself in a scene without one.
static void CloseWelcome(MainField& m) {
  if (UIController* ui = m.FindUIController())
    ui->returnToMainCanvasFromWelcome();
  else if (m.WelcomeCanvas)
    m.WelcomeCanvas->SetActive(false);
}

void MainField::AddOfflineIncomeX2() {
  welcomeIncomeClaimable = false;
  AddMoney(OfflineIncome);
  AddMoney(OfflineIncome);
  CloseWelcome(*this);
}

void MainField::AddOfflineIncomeByGems(int price) {
  if (wallet.DiamondsCount < price) return;
  welcomeIncomeClaimable = false;
  wallet.DiamondsCount -= price;
  Store().SetInt("DiamondsCount", wallet.DiamondsCount);
  SendMoneyInCanvas();
  GetLog().Write("Add income by gems '" + OfflineIncome + "'");
  for (int i = 0; i < 3; ++i) AddMoney(OfflineIncome);
  SendEvent("AddOfflineIncomeByGems");
  CloseWelcome(*this);
}

void MainField::DescribeWelcome(TypeBuilder<MainField>& t) {
  t.Field("OfflineIncome", &MainField::OfflineIncome)
      .Field("adsServiceReady", &MainField::adsServiceReady)
      .Field("WelcomeCanvas", &MainField::WelcomeCanvas)
      .Field("GetX2WithoutAd", &MainField::GetX2WithoutAd)
      .Field("welcomeIncomeClaimable", &MainField::welcomeIncomeClaimable)
      .Op("ShowWelcomeCanvas", &MainField::ShowWelcomeCanvas)
      .Op("CalculateOfflineEarnings", &MainField::CalculateOfflineEarnings)
      .Op("AddOfflineIncome", &MainField::AddOfflineIncome)
      .Op("AddOfflineIncomeX2", &MainField::AddOfflineIncomeX2)
      .Op("AddOfflineIncomeByGems", &MainField::AddOfflineIncomeByGems);
}

}  // namespace fc
