/*
 * Keeps a slider's value within its range and runs its bindings when the value changes.
 */
#include "platform/Slider.h"

#include <algorithm>

#include "platform/Engine.h"

namespace fc {

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Property<float>(
          "value", [](const Slider& s) { return s.value; }, [](Slider& s, float v) { s.SetValue(v); })
      .Field("interactable", &Slider::interactable)
      .Field("fillColor", &Slider::fillColor)
      .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetValue(float v) {
  // Like any slider, the value stays within its range.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  // An unchanged value ends here, so a binding that sets the same value again does not loop.
  if (clamped == value) return;
  value = clamped;
  if (!Created()) return;
  // The copy keeps the loop valid if a binding edits the list.
  std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) InvokeBinding(GetEngine(), b, Value(static_cast<double>(value)), this);
}

float Slider::Normalized() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

}  // namespace fc
