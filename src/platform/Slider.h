#pragma once
// A value between a minimum and a maximum, drawn as a bar; the player may drag it when interactable.
#include <vector>

#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Slider final : public Component {
 public:
  static void Describe(TypeBuilder<Slider>& t);
  void SetValue(float v);
  float Normalized() const;

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool interactable = false;
  Color fillColor{0.3f, 0.7f, 0.3f, 1};
  std::vector<Binding> onValueChanged;
};

}  // namespace fc
