/*
 * Shows and hides the canvases over the main screen and applies the sound choice. The canvas
 * handlers go through one helper and keep no record of what is open; the active state of the
 * objects is the only state. Both sound handlers lead to SetSound, which brings the listener,
 * MainField, the store and the two buttons into agreement. MainField calls the same handlers at
 * start-up, and PlaceTap opens the construction menu through toBuildingCanvas.
 */
#include "screens/UIController.h"

#include "game/MainField.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"

namespace fc {

namespace {
// Canvases and buttons are optional: one that a scene leaves unset is skipped, and its handler
// does nothing.
void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void UIController::OnCreate() {
  // A field already set is kept; the search is just the fallback.
  if (!mainField) mainField = GetScene().FindComponent<MainField>(true);
}

void UIController::toSettingsCanvas() {
  Show(settingsCanvas, true);
}
void UIController::returnToMainCanvasFromSettings() {
  Show(settingsCanvas, false);
}
void UIController::toLanguagesCanvas() {
  Show(languagesCanvas, true);
}
void UIController::returnToSettingsCanvasFromLanguages() {
  Show(languagesCanvas, false);
}
void UIController::toBuildingCanvas() {
  Show(buildingCanvas, true);
}
void UIController::returnToMainCanvasFromBuilding() {
  Show(buildingCanvas, false);
}
void UIController::toShopCanvas() {
  Show(shopCanvas, true);
}
void UIController::returnToMainCanvasFromShop() {
  Show(shopCanvas, false);
}
void UIController::returnToMainCanvasFromPostTutorial() {
  Show(postTutorialCanvas, false);
}
void UIController::returnToMainCanvasFromWelcome() {
  Show(welcomeCanvas, false);
}
// The other way out of the same welcome canvas, returnToMainCanvasFromWelcome, leaves the income
// unpaid, so the choice of handler for a button decides whether the player gets it.
void UIController::returnToMainCanvasFromWelcomeWithIncome() {
  Show(welcomeCanvas, false);
  if (mainField) mainField->AddOfflineIncome();
}
void UIController::returnToMainCanvasFromAcceleration() {
  Show(accelerationCanvas, false);
}
void UIController::returnToMainCanvasFromImprove() {
  Show(improveCanvas, false);
}
void UIController::returnToMainCanvasFromIncome() {
  Show(incomeCanvas, false);
}

// The single place where the sound choice changes. Setting one of its parts elsewhere would let
// the volume, the saved value and the visible button drift apart.
void UIController::SetSound(bool on) {
  // Without an audio service the choice is still recorded and the buttons still follow it.
  if (Audio* audio = GetEngine().Svc().audio) audio->SetListenerVolume(on ? 1.0f : 0.0f);
  if (mainField) mainField->soundStatus = on;
  GetEngine().Svc().store->SetInt("SoundStatus", on ? 1 : 0);
  // The visible button offers the opposite of the current state: after SetSound(true) the player
  // sees offButton.
  Show(offButton, on);
  Show(onButton, !on);
}

void UIController::onSound() {
  SetSound(true);
}
void UIController::offSound() {
  SetSound(false);
}

// Handlers are registered under their own names; a new one needs an Op here as well as its
// declaration.
void UIController::Describe(TypeBuilder<UIController>& t) {
  t.Field("mainField", &UIController::mainField)
      .Field("settingsCanvas", &UIController::settingsCanvas)
      .Field("languagesCanvas", &UIController::languagesCanvas)
      .Field("buildingCanvas", &UIController::buildingCanvas)
      .Field("shopCanvas", &UIController::shopCanvas)
      .Field("welcomeCanvas", &UIController::welcomeCanvas)
      .Field("accelerationCanvas", &UIController::accelerationCanvas)
      .Field("improveCanvas", &UIController::improveCanvas)
      .Field("incomeCanvas", &UIController::incomeCanvas)
      .Field("postTutorialCanvas", &UIController::postTutorialCanvas)
      .Field("offButton", &UIController::offButton)
      .Field("onButton", &UIController::onButton)
      .Op("toSettingsCanvas", &UIController::toSettingsCanvas)
      .Op("returnToMainCanvasFromSettings", &UIController::returnToMainCanvasFromSettings)
      .Op("toLanguagesCanvas", &UIController::toLanguagesCanvas)
      .Op("returnToSettingsCanvasFromLanguages", &UIController::returnToSettingsCanvasFromLanguages)
      .Op("toBuildingCanvas", &UIController::toBuildingCanvas)
      .Op("returnToMainCanvasFromBuilding", &UIController::returnToMainCanvasFromBuilding)
      .Op("toShopCanvas", &UIController::toShopCanvas)
      .Op("returnToMainCanvasFromShop", &UIController::returnToMainCanvasFromShop)
      .Op("returnToMainCanvasFromPostTutorial", &UIController::returnToMainCanvasFromPostTutorial)
      .Op("returnToMainCanvasFromWelcome", &UIController::returnToMainCanvasFromWelcome)
      .Op("returnToMainCanvasFromWelcomeWithIncome", &UIController::returnToMainCanvasFromWelcomeWithIncome)
      .Op("returnToMainCanvasFromAcceleration", &UIController::returnToMainCanvasFromAcceleration)
      .Op("returnToMainCanvasFromImprove", &UIController::returnToMainCanvasFromImprove)
      .Op("returnToMainCanvasFromIncome", &UIController::returnToMainCanvasFromIncome)
      .Op("onSound", &UIController::onSound)
      .Op("offSound", &UIController::offSound);
}

}  // namespace fc
