#pragma once
// A text label.
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Text final : public Component, public Alphable {
 public:
  static void Describe(TypeBuilder<Text>& t);
  void SetAnimatedAlpha(float a) override { color.a = a; }

  std::string text;
  std::string font = "general";  // a font name; the front end maps it to a face
  int fontSize = 24;
  Color color{0.1f, 0.1f, 0.1f, 1};
  // "left", "center", "right", each optionally with "top" or "bottom" ("top left").
  std::string alignment = "center";
  bool bold = false;
  bool raycastTarget = false;
};

}  // namespace fc
