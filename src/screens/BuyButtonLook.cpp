#include "screens/BuyButtonLook.h"

#include "game/MainField.h"
#include "platform/Image.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace fc {

void BuyButtonLook::Describe(TypeBuilder<BuyButtonLook>& t) {
  t.Field("priceLabel", &BuyButtonLook::priceLabel)
      .Field("notEnoughMark", &BuyButtonLook::notEnoughMark)
      .Field("kind", &BuyButtonLook::kind)
      .Field("number", &BuyButtonLook::number)
      .Field("coveredColor", &BuyButtonLook::coveredColor)
      .Field("notCoveredColor", &BuyButtonLook::notCoveredColor)
      .Property<bool>(
          "covered", [](const BuyButtonLook& b) { return b.covered; },
          [](BuyButtonLook&, bool) { throw FieldError("covered follows the money and the price"); });
}

void BuyButtonLook::OnCreate() {
  mainField_ = GetScene().FindComponent<MainField>(true);
  if (SceneObject* p = Object().Find(priceLabel)) price_ = p->Get<Text>();
  image_ = Object().Get<Image>();
  mark_ = Object().Find(notEnoughMark);
}

void BuyButtonLook::Show(bool coveredNow) {
  covered = coveredNow;
  if (image_) image_->color = coveredNow ? coveredColor : notCoveredColor;
  if (mark_) mark_->SetActive(!coveredNow);
}

bool BuyButtonLook::Builds() const {
  if (kind.empty() || number < 0) return false;
  const std::vector<SceneObject*>& places = kind == "pump" ? mainField_->Pumps : mainField_->Buildings;
  auto n = static_cast<std::size_t>(number);
  return n >= places.size() || !places[n] || !places[n]->ActiveSelf();
}

void BuyButtonLook::Refresh(bool force) {
  if (!mainField_ || !price_) return;
  const std::string& money = mainField_->wallet.CurrentMoney;
  const std::string& owed = mainField_->wallet.CurrentMoneyRemainder;
  const bool underway = mainField_->constructionUnderway;
  // Only a change of the money (with its remainder), the price or a construction's start or end can
  // change the answer; a menu that opens looks at once.
  if (!force && shownOnce_ && price_->text == lastPrice_ && money == lastMoney_ && owed == lastRemainder_ &&
      underway == lastUnderway_)
    return;
  lastUnderway_ = underway;
  lastPrice_ = price_->text;
  lastMoney_ = money;
  lastRemainder_ = owed;
  shownOnce_ = true;
  if (lastPrice_.empty() || money.empty()) return;
  bool coveredNow = true;
  try {
    // The very test a request makes: covered when the larger of the two is the money text itself.
    coveredNow = mainField_->Covers(lastPrice_);
  } catch (const std::exception&) {
    coveredNow = true;  // a label that is not an amount yet: nothing to mark
  }
  Show(coveredNow && !(underway && Builds()));
}

}  // namespace fc
