#pragma once
// The switches between the main screen and the canvases over it, and the sound switch. It sits on the
// scene object "Main Camera", where the other components find it; its handlers are bound to buttons.
// A switch only shows or hides its own canvas: the one beneath is never touched, so the languages
// canvas opens over the settings and returns to them.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class MainField;

class UIController final : public Component {
 public:
  static void Describe(TypeBuilder<UIController>& t);

  MainField* mainField = nullptr;
  SceneObject* settingsCanvas = nullptr;
  SceneObject* languagesCanvas = nullptr;
  SceneObject* buildingCanvas = nullptr;
  SceneObject* shopCanvas = nullptr;
  // The same objects as MainField's WelcomeCanvas, AccelerationCanvas, ImproveCanvas, IncomeCanvas and
  // postTutorailCanvas.
  SceneObject* welcomeCanvas = nullptr;
  SceneObject* accelerationCanvas = nullptr;
  SceneObject* improveCanvas = nullptr;
  SceneObject* incomeCanvas = nullptr;
  SceneObject* postTutorialCanvas = nullptr;
  // Exactly one is shown: offButton while the sound is on, onButton while it is off.
  SceneObject* offButton = nullptr;
  SceneObject* onButton = nullptr;

  void toSettingsCanvas();
  void returnToMainCanvasFromSettings();
  void toLanguagesCanvas();
  void returnToSettingsCanvasFromLanguages();
  void toBuildingCanvas();
  void returnToMainCanvasFromBuilding();
  void toShopCanvas();
  void returnToMainCanvasFromShop();
  void returnToMainCanvasFromPostTutorial();
  void returnToMainCanvasFromWelcome();
  // Hides the welcome screen, then pays the offline income once.
  void returnToMainCanvasFromWelcomeWithIncome();
  void returnToMainCanvasFromAcceleration();
  void returnToMainCanvasFromImprove();
  void returnToMainCanvasFromIncome();

  void onSound();
  void offSound();

 protected:
  void OnCreate() override;

 private:
  void SetSound(bool on);
};

}  // namespace fc
