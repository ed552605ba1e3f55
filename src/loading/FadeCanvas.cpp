#include "loading/FadeCanvas.h"

#include <algorithm>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace fc {

void FadeCanvas::OnCreate() {
  canvasGroup = Object().Get<CanvasGroup>();
  StartRoutine(Fading());
}

Routine FadeCanvas::Fading() {
  co_await WaitSeconds(1);
  StartRoutine(Fade(0, 1, false));
  // Counted from the start of the fade in: the hold lasts 3 s less one fade.
  co_await WaitSeconds(3);
  StartRoutine(Fade(1, 0, true));
}

void FadeCanvas::FadeIn() {
  StartRoutine(Fade(0, 1, false));
}

void FadeCanvas::FadeOut() {
  StartRoutine(Fade(1, 0, true));
}

Routine FadeCanvas::Fade(float startAlpha, float endAlpha, bool fadeOut) {
  float elapsed = 0;
  // The first step already moves the alpha by one frame's worth; a duration of 0 jumps to the end.
  while (elapsed < fadeDuration) {
    elapsed += GetEngine().DeltaTime();
    float t = std::clamp(elapsed / fadeDuration, 0.0f, 1.0f);
    if (canvasGroup) canvasGroup->alpha = startAlpha + t * (endAlpha - startAlpha);
    co_await NextFrame();
  }
  if (canvasGroup) canvasGroup->alpha = endAlpha;
  if (fadeOut) GetEngine().LoadScene(kNextScene);
}

void FadeCanvas::Describe(TypeBuilder<FadeCanvas>& t) {
  t.Field("fadeDuration", &FadeCanvas::fadeDuration)
      .Field("canvasGroup", &FadeCanvas::canvasGroup)
      .Op("FadeIn", &FadeCanvas::FadeIn)
      .Op("FadeOut", &FadeCanvas::FadeOut)
      .Op("Fade", &FadeCanvas::Fade)
      .Op("Fading", &FadeCanvas::Fading);
}

}  // namespace fc
