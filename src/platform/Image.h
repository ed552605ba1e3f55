#pragma once
// A coloured shape or sprite, optionally filled only in part (a progress bar).
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Image final : public Component, public Alphable {
 public:
  static void Describe(TypeBuilder<Image>& t);
  void SetAnimatedAlpha(float a) override { color.a = a; }

  Color color;
  std::string sprite;         // a sprite name the front end draws ("" is a plain rectangle)
  float cornerRadius = 0;     // canvas units
  float fillAmount = 1;       // 0..1
  std::string fillMethod;     // "" (whole), "horizontal", "vertical", "radial"
  bool raycastTarget = true;  // blocks and receives pointer presses
};

}  // namespace fc
