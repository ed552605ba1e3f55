// The reward offers: once a pump stands, a present appears every so often while no offer boost runs,
// and pressing it opens one of three popups drawn at random: a speed boost, an income boost (both run
// as offer boosts with the offer timers) or cash worth two, four or six minutes of the station's
// profit. The popup's free claim grants it; its close button lets it go.
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "boosts/RewardOffer.h"
#include "core/Amount.h"
#include "game/MainField.h"
#include "localization/LocalizationManager.h"
#include "localization/TranslateTextFields.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "screens/UIController.h"

namespace fc {

namespace {

bool Shown(const SceneObject* o) {
  return o && o->ActiveSelf();
}

void Play(AudioSource* source) {
  if (source) source->Play();
}

// The element of `popup` at "Popup_Common/Popup/" + `name`.
SceneObject* PopupPart(SceneObject* popup, const std::string& name) {
  return popup ? popup->Find("Popup_Common/Popup/" + name) : nullptr;
}

RewardOffer* OfferOf(SceneObject* popup, const char* element) {
  SceneObject* o = PopupPart(popup, element);
  return o ? o->Get<RewardOffer>() : nullptr;
}

// An offer variant such as "90 3 1.5 minutes": the duration, the multiplier, the duration as shown and
// its unit word.
struct Variant {
  int duration = 0;
  int multiplier = 0;
  std::string shown, unit;
};

int WholeNumber(const std::string& field, const std::string& variant) {
  int v = 0;
  auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  if (r.ec != std::errc() || r.ptr != field.data() + field.size())
    throw std::runtime_error("the offer variant '" + variant + "' has '" + field + "' for a whole number");
  return v;
}

Variant Split(const std::string& variant) {
  std::istringstream in(variant);
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  if (f.size() != 4)
    throw std::runtime_error("the offer variant '" + variant + "' is not a duration, a multiplier, " +
                             "a shown duration and a unit word");
  return {WholeNumber(f[0], variant), WholeNumber(f[1], variant), f[2], f[3]};
}

// The boost a claim would grant, or a line in the log why it grants none.
bool BoostHolds(Log& log, const char* claim, const RewardOffer* offer) {
  if (!offer) {
    log.Write(std::string(claim) + ": the popup has no offer; nothing is granted");
    return false;
  }
  if (offer->Duration > 0 && offer->Multiplier > 0) return true;
  log.Write(std::string(claim) + ": an offer of " + std::to_string(offer->Duration) + " seconds at x" +
            std::to_string(offer->Multiplier) + " grants nothing");
  return false;
}

}  // namespace

Routine MainField::ActivateBuffs() {
  if (!EventButton) {
    GetLog().Write("The scene has no present button (EventButton); no reward offers are made");
    co_return;
  }
  while (true) {
    co_await WaitSeconds(45);
    if (Shown(GlobalBonusTimerAcceleration) || Shown(GlobalBonusTimerImprove)) continue;
    Play(PresentSoundSource);
    EventButton->SetActive(true);
    co_await WaitWhile([this] { return Shown(EventButton); });

    // A new generator from the platform's source for each offer, as the seeded one of scripted runs
    // hands out: the kind first, then the variant.
    RandomGenerator rng = GetEngine().Svc().random->NewGenerator();
    const std::size_t kind = static_cast<std::size_t>(rng.Range(0, 3));
    const std::size_t v = static_cast<std::size_t>(rng.Range(0, 3));
    const Variant variant = Split(DurationBuffsTypes[v]);
    const std::string key =
        "X" + std::to_string(variant.multiplier) + " for " + variant.shown + " " + variant.unit;
    const std::string caption = langDictiories && textTranslater
                                    ? langDictiories->Translate(textTranslater->currentLanguage, key)
                                    : key;

    SceneObject* popup = nullptr;
    SceneObject* freeButton = nullptr;
    if (BuffsTypes[kind] == "Income") {
      popup = IncomeCanvas;
      freeButton = incomeGetFreeButton;
      // The profit per minute with the boosts that run now, added to itself to two, four or six times.
      const std::string c = CalculateCurrentProfit(true);
      const amount::AmountFields f = amount::Split(c);
      const std::string number(f.number), suffix(f.suffix);
      std::string a = c;
      for (int i = 1; i < IncomeBuffMultipliers[v]; ++i) a = Add(a, number, suffix);
      if (SceneObject* result = PopupPart(popup, "Result"))
        if (Text* label = result->Get<Text>()) label->text = "+ " + a;
      if (RewardOffer* offer = OfferOf(popup, "ADButtonIncome")) offer->Income = a;
    } else {
      const bool acceleration = BuffsTypes[kind] == "Acceleration";
      popup = acceleration ? AccelerationCanvas : ImproveCanvas;
      freeButton = acceleration ? accelerationGetFreeButton : improveGetFreeButton;
      if (SceneObject* result = PopupPart(popup, "Result"))
        if (Text* label = result->Get<Text>()) label->text = caption;
      if (RewardOffer* offer = OfferOf(popup, acceleration ? "ADButtonAcceleration" : "ADButtonImprove")) {
        offer->Duration = variant.duration;
        offer->Multiplier = variant.multiplier;
      }
    }
    if (!popup) {
      GetLog().Write("The scene has no popup for the " + BuffsTypes[kind] + " offer; it is not made");
      continue;
    }
    if (freeButton) freeButton->SetActive(true);
    popup->SetActive(true);
    co_await WaitWhile([popup] { return Shown(popup); });
    if (ImprovedByAd) {
      ImprovedByAd = false;
      co_await WaitSeconds(variant.duration);
    }
  }
}

void MainField::AddAccelerationEvent() {
  const RewardOffer* offer = OfferOf(AccelerationCanvas, "ADButtonAcceleration");
  if (BoostHolds(GetLog(), "AddAccelerationEvent", offer)) {
    ImproveProcessingByTimeWithMultiplier(offer->Duration, offer->Multiplier, true);
    ImprovedByAd = true;
    Play(TickTockSoundSource);
    SendEvent("AccelerationAD", {{"duration", offer->Duration}, {"multiplier", offer->Multiplier}});
  }
  if (UIController* ui = FindUIController()) ui->returnToMainCanvasFromAcceleration();
}

void MainField::AddImproveEvent() {
  const RewardOffer* offer = OfferOf(ImproveCanvas, "ADButtonImprove");
  if (BoostHolds(GetLog(), "AddImproveEvent", offer)) {
    ImproveMoneyByTime(offer->Duration, offer->Multiplier, true);
    ImprovedByAd = true;
    Play(TickTockSoundSource);
    SendEvent("ImproveAD", {{"duration", offer->Duration}, {"multiplier", offer->Multiplier}});
  }
  if (UIController* ui = FindUIController()) ui->returnToMainCanvasFromImprove();
}

void MainField::AddIncomeEvent() {
  const RewardOffer* offer = OfferOf(IncomeCanvas, "ADButtonIncome");
  std::string income = offer ? offer->Income : std::string();
  bool pays = false;
  try {
    // What AddMoney would refuse, refused before anything is paid or reported.
    amount::CheckWalletAmount(income, Numbers());
    pays = true;
  } catch (const std::exception& e) {
    GetLog().Write("AddIncomeEvent: the offer's income '" + income + "' is not paid: " + e.what());
  }
  if (pays) {
    AddMoney(income);
    Play(CashSoundSource);
    SendEvent("IncomeAD", {{"income", income}});
  }
  if (UIController* ui = FindUIController()) ui->returnToMainCanvasFromIncome();
}

void MainField::DescribeOffers(TypeBuilder<MainField>& t) {
  t.Field("EventButton", &MainField::EventButton)
      .Field("AccelerationCanvas", &MainField::AccelerationCanvas)
      .Field("ImproveCanvas", &MainField::ImproveCanvas)
      .Field("IncomeCanvas", &MainField::IncomeCanvas)
      .Field("accelerationGetFreeButton", &MainField::accelerationGetFreeButton)
      .Field("improveGetFreeButton", &MainField::improveGetFreeButton)
      .Field("incomeGetFreeButton", &MainField::incomeGetFreeButton)
      .Field("PresentSoundSource", &MainField::PresentSoundSource)
      .Field("CashSoundSource", &MainField::CashSoundSource)
      .Field("ImprovedByAd", &MainField::ImprovedByAd)
      .Op("ActivateBuffs", &MainField::ActivateBuffs)
      .Op("AddAccelerationEvent", &MainField::AddAccelerationEvent)
      .Op("AddImproveEvent", &MainField::AddImproveEvent)
      .Op("AddIncomeEvent", &MainField::AddIncomeEvent);
}

}  // namespace fc
