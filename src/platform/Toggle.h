#pragma once
// An on/off switch, optionally one of a group of which at most one is on.
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UiTypes.h"

namespace fc {

class ToggleGroup;

class Toggle final : public Component {
 public:
  static void Describe(TypeBuilder<Toggle>& t);

  // Switches the toggle; bindings run when the value changes. Turning one on turns the others of its
  // group off.
  void SetIsOn(bool on);
  // The same without running any binding: for code that shows a state it did not choose.
  void SetIsOnWithoutNotify(bool on);
  // What a press or click does: on, or off unless the group needs one to stay on.
  bool Press();
  bool IsInteractable() const;

  bool isOn = false;
  bool interactable = true;
  ToggleGroup* group = nullptr;
  SceneObject* graphic = nullptr;  // shown while the toggle is on (a check mark, a highlighted tab)
  std::vector<Binding> onValueChanged;

 private:
  void Set(bool on, bool notify);
};

class ToggleGroup final : public Component {
 public:
  static void Describe(TypeBuilder<ToggleGroup>& t);
  bool allowSwitchOff = false;
};

}  // namespace fc
