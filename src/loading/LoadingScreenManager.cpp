/*
 * Runs the loading screen as a chain of routines. OnStart starts LoadScene, which starts
 * RotateSlider for the logo time and then hands over to RotateSliderLoad; both turn the spinner
 * through TurnSpinner, one step a frame.
 */
#include "loading/LoadingScreenManager.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace fc {

void LoadingScreenManager::OnStart() {
  StartRoutine(LoadScene());
}

Routine LoadingScreenManager::LoadScene() {
  StartRoutine(RotateSlider());
  co_await WaitSeconds(logoDuration);
  StartRoutine(RotateSliderLoad());
}

void LoadingScreenManager::TurnSpinner() {
  if (!progressBar) return;
  Transform& t = progressBar->GetTransform();
  // Scaled by the frame time, so the speed does not depend on the frame rate: 100 degrees a second
  // and a frame of 0.02 s give 2 degrees.
  t.SetLocalRotation(t.LocalRotation() * Quat::Euler(0, 0, rotationSpeed * GetEngine().DeltaTime()));
}

Routine LoadingScreenManager::RotateSlider() {
  float elapsed = 0;
  while (elapsed < logoDuration) {
    elapsed += GetEngine().DeltaTime();
    TurnSpinner();
    co_await NextFrame();
  }
}

Routine LoadingScreenManager::RotateSliderLoad() {
  // Kept in the member so that Load() can hand it out while the routine polls it.
  load_ = GetEngine().LoadSceneAsync(targetScene);
  // This scene ends when the loaded one replaces it, and this routine with it.
  while (!load_->IsDone()) {
    if (load_->Failed()) {
      ShowFailure(load_->Error());
      co_return;
    }
    TurnSpinner();
    co_await NextFrame();
  }
}

void LoadingScreenManager::ShowFailure(const std::string& reason) {
  if (progressBar) progressBar->SetActive(false);
  if (!errorText) return;
  // The text is set before its object is activated, so the label never appears with its earlier
  // content.
  errorText->text = std::string(kFailedText) + "\n" + reason;
  errorText->Object().SetActive(true);
}

void LoadingScreenManager::Describe(TypeBuilder<LoadingScreenManager>& t) {
  t.Field("progressBar", &LoadingScreenManager::progressBar)
      .Field("targetScene", &LoadingScreenManager::targetScene)
      .Field("rotationSpeed", &LoadingScreenManager::rotationSpeed)
      .Field("logoDuration", &LoadingScreenManager::logoDuration)
      .Field("errorText", &LoadingScreenManager::errorText)
      .Op("LoadScene", &LoadingScreenManager::LoadScene)
      .Op("RotateSlider", &LoadingScreenManager::RotateSlider)
      .Op("RotateSliderLoad", &LoadingScreenManager::RotateSliderLoad);
}

}  // namespace fc
