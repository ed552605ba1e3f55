// The first-run tutorial: seven steps that lead a new player to the first pump and the first service
// building. While it runs every control the step does not need is locked (greyed, ignoring presses),
// arrows point at the next control and popups on the tutorial canvas explain; the end of a
// construction effect moves it on. It is offered in the first run only: the key "tutorialStarted" is
// written when it begins, so any later start treats it as over, finished or not.
#include "game/MainField.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Toggle.h"

namespace fc {

namespace {

constexpr const char* kTutorialTag = "Tutorial";
constexpr const char* kTypeToggleTag = "BuildingsTypeToggle";

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void Lock(Button* b, bool locked) {
  if (b) b->interactable = !locked;
}

}  // namespace

// The build menu's category toggles, hidden ones included: the menu is closed when the tutorial
// starts.
static void LockTypeToggles(Scene& scene, bool locked) {
  for (SceneObject* o : scene.FindAllWithTag(kTypeToggleTag, true))
    if (Toggle* t = o->Get<Toggle>()) t->interactable = !locked;
}

static SceneObject* Popup(SceneObject* tutorialCanvas, const char* name) {
  return tutorialCanvas ? tutorialCanvas->Find(name) : nullptr;
}

static void Passed(MainField& m, bool& flag, const char* key) {
  flag = true;
  m.Store().SetInt(key, 1);
}

void MainField::InitTutorial() {
  if (tutorialPassedOrStarted) return;
  Show(tutorialCanvas, true);
  for (Button* b : allButtons)
    if (b->Object().Tag() != kTutorialTag) Lock(b, true);
  LockTypeToggles(GetScene(), true);
  Lock(BuildingsButton, true);
  Show(Popup(tutorialCanvas, "WelcomePopup"), true);
  // Over from the next start on; this run keeps tutorialPassedOrStarted false until DisableTutorial.
  Store().SetInt("tutorialStarted", 1);
}

// The welcome popup's button: on to the build menu.
void MainField::SetTutorialStep1() {
  if (tutorialPassedOrStarted) return;
  Show(Popup(tutorialCanvas, "WelcomePopup"), false);
  Show(Popup(tutorialCanvas, "ConstructionPopup"), true);
  Lock(BuildingsButton, false);
  Show(ArrowToBuildings, true);
}

// The first press of the build button: point at the first pump's buy button.
void MainField::SetTutorialStep2() {
  if (tutorialPassedOrStarted || step2Passed) return;
  Passed(*this, step1Passed, "step1Passed");
  Lock(BuildingsButton, true);
  Show(ArrowToBuildings, false);
  Show(Popup(tutorialCanvas, "ConstructionPopup"), false);
  Show(ArrowToPump1, true);
}

// The first pump's buy button; its construction effect brings step 4.
void MainField::SetTutorialStep3() {
  if (tutorialPassedOrStarted) return;
  Passed(*this, step2Passed, "step2Passed");
  Show(ArrowToPump1, false);
}

void MainField::SetTutorialStep4() {
  if (tutorialPassedOrStarted) return;
  Passed(*this, step3Passed, "step3Passed");
  Lock(pump1Button, true);
  Show(ArrowToIncome, true);
  Show(Popup(tutorialCanvas, "IncomePopup"), true);
}

// The income popup's button: back to the build menu, for a service building.
void MainField::SetTutorialStep5() {
  if (tutorialPassedOrStarted) return;
  Passed(*this, step4Passed, "step4Passed");
  Show(ArrowToIncome, false);
  Show(Popup(tutorialCanvas, "IncomePopup"), false);
  Lock(BuildingsButton, false);
  Show(ArrowToBuildings, true);
  Show(Popup(tutorialCanvas, "ServicesPopup"), true);
}

// Every press of the build button after the first pump's: point at the services tab.
void MainField::SetTutorialStep6() {
  if (tutorialPassedOrStarted || !step2Passed) return;
  Passed(*this, step5Passed, "step5Passed");
  LockTypeToggles(GetScene(), false);
  Lock(BuildingsButton, true);
  Show(ArrowToBuildings, false);
  Show(Popup(tutorialCanvas, "ServicesPopup"), false);
  Show(ArrowToServices, true);
}

// The services tab: point at the first building's buy button, where the first pump's was.
void MainField::SetTutorialStep7() {
  if (tutorialPassedOrStarted) return;
  Passed(*this, step6Passed, "step6Passed");
  Show(ArrowToServices, false);
  LockTypeToggles(GetScene(), true);
  Show(ArrowToPump1, true);
}

void MainField::DisableTutorial() {
  if (tutorialPassedOrStarted) return;
  for (Button* b : allButtons) Lock(b, false);
  // The two the steps lock by name, also where the scene's list of buttons lacks them.
  Lock(BuildingsButton, false);
  Lock(pump1Button, false);
  LockTypeToggles(GetScene(), false);
  tutorialPassedOrStarted = true;
  Store().SetInt("tutorialPassed", 1);
  for (SceneObject* arrow : {ArrowToBuildings, ArrowToPump1, ArrowToIncome, ArrowToServices})
    Show(arrow, false);
  Show(tutorialCanvas, false);
  Show(postTutorailCanvas, true);
}

void MainField::SendSkipTutorialEvent() {
  SendEvent("SkipTutorial");
}

// Step 7 puts the first pump's arrow on the cafe's buy button, whose press is no step: a press the money
// does not cover must leave the arrow pointing. So it goes when the construction starts; until the end
// of the effect 4 seconds on it would point at the forecourt, where the menu was.
void MainField::TutorialAsConstructionBegins() {
  if (tutorialPassedOrStarted) return;
  Show(ArrowToPump1, false);
}

void MainField::TutorialAfterConstruction() {
  if (tutorialPassedOrStarted) return;
  if (step4Passed)
    DisableTutorial();
  else
    SetTutorialStep4();
}

void MainField::DescribeTutorial(TypeBuilder<MainField>& t) {
  t.Field("step1Passed", &MainField::step1Passed)
      .Field("step2Passed", &MainField::step2Passed)
      .Field("step3Passed", &MainField::step3Passed)
      .Field("step4Passed", &MainField::step4Passed)
      .Field("step5Passed", &MainField::step5Passed)
      .Field("step6Passed", &MainField::step6Passed)
      .Field("tutorialCanvas", &MainField::tutorialCanvas)
      .Field("ArrowToBuildings", &MainField::ArrowToBuildings)
      .Field("ArrowToPump1", &MainField::ArrowToPump1)
      .Field("ArrowToIncome", &MainField::ArrowToIncome)
      .Field("ArrowToServices", &MainField::ArrowToServices)
      .Field("postTutorailCanvas", &MainField::postTutorailCanvas)
      .Field("BuildingsButton", &MainField::BuildingsButton)
      .Field("pump1Button", &MainField::pump1Button)
      .Op("InitTutorial", &MainField::InitTutorial)
      .Op("SetTutorialStep1", &MainField::SetTutorialStep1)
      .Op("SetTutorialStep2", &MainField::SetTutorialStep2)
      .Op("SetTutorialStep3", &MainField::SetTutorialStep3)
      .Op("SetTutorialStep4", &MainField::SetTutorialStep4)
      .Op("SetTutorialStep5", &MainField::SetTutorialStep5)
      .Op("SetTutorialStep6", &MainField::SetTutorialStep6)
      .Op("SetTutorialStep7", &MainField::SetTutorialStep7)
      .Op("DisableTutorial", &MainField::DisableTutorial)
      .Op("SendSkipTutorialEvent", &MainField::SendSkipTutorialEvent)
      .Op("TutorialAfterConstruction", &MainField::TutorialAfterConstruction);
}

}  // namespace fc
