#include "screens/BuildMenuHelp.h"

#include <cmath>
#include <optional>

#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/MainField.h"
#include "localization/LocalizationManager.h"
#include "localization/TranslateTextFields.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "station/PlaceKinds.h"
#include "station/ServicePlace.h"

namespace fc {

namespace {

// How often the texts are worked out again: the money changes with nearly every frame of a busy
// station, and a clock that moves four times a second reads as live.
constexpr double kRefreshSeconds = 0.25;
constexpr double kFlashSeconds = 1.2;

// The value of an amount text, number times 1000 to the rank of its suffix; nothing when it is no amount.
std::optional<double> ValueOf(const std::string& text, const NumberSymbols& symbols) {
  amount::AmountFields f;
  try {
    f = amount::Split(text);
  } catch (const std::exception&) {
    return std::nullopt;  // an empty text (no profit worked out yet) or no amount at all
  }
  std::optional<DecimalNumber> n = DecimalNumber::TryParse(f.number, symbols);
  int rank = amount::Rank(f.suffix);
  if (!n || rank < 0) return std::nullopt;
  return n->ToDouble() * std::pow(1000.0, rank);
}

Color Mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

// Place `n` of the kind once it is built, or nothing.
const ServicePlace* PlaceIn(const MainField& m, const PlaceKind& kind, int n) {
  const std::vector<SceneObject*>& list = m.*kind.places;
  if (n < 0 || static_cast<std::size_t>(n) >= list.size() || !list[static_cast<std::size_t>(n)])
    return nullptr;
  const SceneObject* o = list[static_cast<std::size_t>(n)];
  return o->ActiveSelf() ? kind.placeOn(*o) : nullptr;
}

}  // namespace

std::string WaitText(double seconds, std::string_view secondsForm, std::string_view minutesForm,
                     std::string_view hoursForm) {
  std::string_view form = hoursForm;
  std::string number;
  if (seconds < 60) {
    form = secondsForm;
    number = std::to_string(std::max(1L, static_cast<long>(std::ceil(seconds))));
  } else if (seconds < 2 * 3600) {
    form = minutesForm;
    number = std::to_string(static_cast<long>(std::ceil(seconds / 60)));
  } else {
    double hours = std::ceil(seconds / 3600);
    number = hours > 9999 ? "9999+" : std::to_string(static_cast<long>(hours));
  }
  std::string out(form);
  if (std::size_t at = out.find('#'); at != std::string::npos) out.replace(at, 1, number);
  return out;
}

double SecondsToAfford(const std::string& price, const std::string& money, const std::string& perMinute,
                       const NumberSymbols& symbols) {
  std::optional<double> p = ValueOf(price, symbols), m = ValueOf(money, symbols),
                        r = ValueOf(perMinute, symbols);
  if (!p || !m || !r || *r <= 0) return -1;
  return std::max(0.0, (*p - *m) / *r * 60);
}

void RowHelp::Describe(TypeBuilder<RowHelp>& t) {
  t.Field("kind", &RowHelp::kind)
      .Field("number", &RowHelp::number)
      .Field("gainLabel", &RowHelp::gainLabel)
      .Field("priceLabel", &RowHelp::priceLabel)
      .Field("waitMark", &RowHelp::waitMark)
      .Field("waitLabel", &RowHelp::waitLabel)
      .Field("carLabel", &RowHelp::carLabel)
      .Field("background", &RowHelp::background)
      .Field("flashColor", &RowHelp::flashColor)
      .Property<bool>(
          "lit", [](const RowHelp& r) { return r.flashUntil_ > r.GetEngine().Now(); },
          [](RowHelp&, bool) { throw FieldError("lit follows a tap on the row's place"); })
      .Op("Flash", &RowHelp::Flash)
      .Op("Refresh", &RowHelp::Refresh);
}

void RowHelp::OnCreate() {
  mainField_ = GetScene().FindComponent<MainField>(true);
  catalogue_ = GetScene().FindComponent<LocalizationManager>(true);
  language_ = GetScene().FindComponent<TranslateTextFields>(true);
  auto label = [this](const std::string& path) -> Text* {
    SceneObject* o = Object().Find(path);
    return o ? o->Get<Text>() : nullptr;
  };
  gain_ = label(gainLabel);
  price_ = label(priceLabel);
  wait_ = label(waitLabel);
  car_ = label(carLabel);
  waitMark_ = Object().Find(waitMark);
  if (SceneObject* b = Object().Find(background)) background_ = b->Get<Image>();
  if (background_) backgroundColor_ = background_->color;
}

const ServicePlace* RowHelp::Place() const {
  if (!mainField_) return nullptr;
  return PlaceIn(*mainField_, PlaceKindNamed(kind), number);
}

std::string RowHelp::Translated(const char* key) const {
  if (!catalogue_ || !language_) return key;
  return catalogue_->Translate(language_->GetCurrentLang(), key);
}

void RowHelp::Flash() {
  flashUntil_ = GetEngine().Now() + SecondsToTicks(kFlashSeconds);
}

void RowHelp::Refresh() {
  nextRefresh_ = GetEngine().Now() + SecondsToTicks(kRefreshSeconds);
  if (!mainField_) return;
  const NumberSymbols& symbols = mainField_->Numbers();
  // What the next level adds per car: the increment of a built place, the first level's profit of one
  // to build.
  if (gain_) {
    std::string added;
    if (const ServicePlace* p = Place()) {
      added = p->startMoney;
    } else {
      const std::vector<std::string>& profits = mainField_->*PlaceKindNamed(kind).profits;
      if (number >= 0 && static_cast<std::size_t>(number) < profits.size())
        added = profits[static_cast<std::size_t>(number)];  // in the locale's notation since the start
    }
    gain_->text = added.empty()
                      ? ""
                      : "+" + std::string(amount::WithoutTrailingBlanks(added)) + (car_ ? car_->text : "");
  }
  if (!waitMark_ || !wait_ || !price_) return;
  bool covered = true;
  try {
    covered = price_->text.empty() || mainField_->Covers(price_->text);
  } catch (const std::exception&) {
  }
  double seconds = covered ? -1
                           : SecondsToAfford(price_->text, mainField_->wallet.CurrentMoney,
                                             mainField_->CurrentProfitPerMinute, symbols);
  const bool waits = seconds >= 0;
  if (waits)
    wait_->text = WaitText(seconds, Translated("in # s"), Translated("in # min"), Translated("in # h"));
  waitMark_->SetActive(waits);
  // The price in the middle of its button, or above the wait when there is one.
  if (RectTransform* r = price_->Object().Get<RectTransform>())
    r->anchorMin.y = r->anchorMax.y = waits ? 0.62f : 0.5f;
}

void RowHelp::OnActivate() {
  Refresh();
  // A menu closed while the row was lit shows it plain when it opens again.
  if (background_ && flashUntil_ > 0 && flashUntil_ <= GetEngine().Now()) {
    background_->color = backgroundColor_;
    flashUntil_ = 0;
  }
}

void RowHelp::OnFrame() {
  Ticks now = GetEngine().Now();
  if (now >= nextRefresh_) Refresh();
  if (background_ && (flashUntil_ > 0)) {
    double left = TicksToSeconds(flashUntil_ - now);
    if (left <= 0) {
      background_->color = backgroundColor_;
      flashUntil_ = 0;
    } else {
      // Bright at once, back to the row's colour as the moment passes.
      background_->color = Mix(backgroundColor_, flashColor, static_cast<float>(left / kFlashSeconds));
    }
  }
}

void AffordableBadge::Describe(TypeBuilder<AffordableBadge>& t) {
  t.Field("badge", &AffordableBadge::badge)
      .Property<bool>(
          "shown", [](const AffordableBadge& b) { return b.shown; },
          [](AffordableBadge&, bool) { throw FieldError("shown follows the money and the prices"); });
}

void AffordableBadge::OnCreate() {
  mainField_ = GetScene().FindComponent<MainField>(true);
  badge_ = Object().Find(badge);
  if (badge_) badge_->SetActive(false);
}

bool AffordableBadge::AnythingAffordable(const MainField& m) {
  // As m.Covers, a text that cannot be read meaning no, with the money read once for all the prices
  // and each price only when its text or the number symbols changed since the last look.
  const NumberSymbols& symbols = m.Numbers();
  if (symbols != pricesSymbols_) {
    prices_.clear();
    pricesSymbols_ = symbols;
  }
  Wallet::PriceCheck check(m.wallet, symbols);
  std::size_t asked = 0;
  auto covers = [&](const std::string& price) {
    if (price.empty()) return false;
    if (asked == prices_.size()) prices_.emplace_back();
    Wallet::Price& read = prices_[asked++];
    read.Update(price, symbols);
    return check.Covers(read);
  };
  auto offers = [&](const PlaceKind& kind) {
    // Rows open one after another: every built place's upgrade, and the build of the first one not built.
    const std::vector<std::string>& prices = m.*kind.buildPrices;
    for (std::size_t n = 0; n < (m.*kind.places).size(); ++n) {
      if (const ServicePlace* p = PlaceIn(m, kind, static_cast<int>(n))) {
        if (covers(p->upgradePrice)) return true;
        continue;
      }
      // A second construction waits for the first.
      return !m.constructionUnderway && n < prices.size() && covers(prices[n]);
    }
    return false;
  };
  return offers(kPumpKind) || offers(kBuildingKind);
}

void AffordableBadge::OnFrame() {
  if (!mainField_ || !badge_) return;
  Ticks now = GetEngine().Now();
  // The money moves with nearly every frame of a busy station: a look four times a second is enough.
  if (now < nextCheck_) return;
  nextCheck_ = now + SecondsToTicks(kRefreshSeconds);
  // A button the tutorial has locked invites no press.
  const Button* button = Object().Get<Button>();
  shown = (!button || button->IsInteractable()) && AnythingAffordable(*mainField_);
  badge_->SetActive(shown);
}

}  // namespace fc
