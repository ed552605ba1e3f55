/*
 * Switches toggles, keeps a group to one that is on, and runs the bindings. Presses and both
 * setters end in Set, which updates the graphic, the value and the group before any binding of
 * this toggle runs.
 */
#include "platform/Toggle.h"

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace fc {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Property<bool>(
       "isOn", [](const Toggle& g) { return g.isOn; }, [](Toggle& g, bool v) { g.SetIsOn(v); })
      .Field("interactable", &Toggle::interactable)
      .Field("group", &Toggle::group)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Op("SetIsOn", &Toggle::SetIsOn)
      .Op("Press", &Toggle::Press);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) {
  t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

bool Toggle::IsInteractable() const {
  if (!interactable) return false;
  // A CanvasGroup on the toggle itself or on any ancestor can block it.
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (auto* g = o->Get<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  // Comes before the early return, so the graphic is brought into line even when the value stays
  // the same.
  if (graphic) graphic->SetActive(on);
  if (isOn == on) return;
  isOn = on;
  if (on && group) {
    for (Toggle* other : GetScene().FindComponents<Toggle>(true))
      if (other != this && other->group == group && other->isOn) other->Set(false, notify);
  }
  // Before the object is live (a scene being built) only the value is set.
  if (!notify || !Created()) return;
  std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) {
    // A binding whose `when` is neither "on" nor "off" runs for both changes.
    if ((b.when == "on" && !on) || (b.when == "off" && on)) continue;
    InvokeBinding(GetEngine(), b, Value(static_cast<std::int64_t>(on)), this);
  }
}

bool Toggle::Press() {
  if (!IsActive() || !IsInteractable()) return false;
  // Returns true although nothing changes: the press still counts as taken.
  if (isOn && group && !group->allowSwitchOff) return true;  // the one that is on stays on
  SetIsOn(!isOn);
  return true;
}

}  // namespace fc
