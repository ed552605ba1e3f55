#pragma once
// The first scene's canvas: faded in, held and faded out by its canvas group, after which the loading
// scene is loaded. The time line with the initial values: nothing for 1 s, a fade in to 2 s, fully
// shown to 4 s, a fade out to 5 s, then "LoadingScene".
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class CanvasGroup;

class FadeCanvas final : public Component {
 public:
  static constexpr const char* kNextScene = "LoadingScene";
  static void Describe(TypeBuilder<FadeCanvas>& t);

  float fadeDuration = 1;
  CanvasGroup* canvasGroup = nullptr;  // always the one on this object, taken at creation

  void FadeIn();
  void FadeOut();
  // One fade of the group's alpha; a fade out ends by loading the next scene. Fades started while
  // another runs are not stopped: each writes the alpha every frame until it ends.
  Routine Fade(float startAlpha, float endAlpha, bool fadeOut);
  Routine Fading();

 protected:
  void OnCreate() override;
};

}  // namespace fc
