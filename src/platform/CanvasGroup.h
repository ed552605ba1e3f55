#pragma once
// Fades and locks a whole UI subtree.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class CanvasGroup final : public Component, public Alphable {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);
  void SetAnimatedAlpha(float a) override { alpha = a; }

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace fc
