#pragma once
// A button: pressing it runs its bindings, when it is active and interactable.
#include <vector>

#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Button final : public Component {
 public:
  static void Describe(TypeBuilder<Button>& t);

  // Runs the bindings; false (and nothing runs) when the button is not active or not interactable.
  bool Press();
  // Interactable itself and not under a non-interactable canvas group.
  bool IsInteractable() const;

  bool interactable = true;
  std::vector<Binding> onClick;
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint{0.55f, 0.55f, 0.55f, 0.75f};
  bool pressedNow = false;  // held down under the pointer; the front end draws it
};

}  // namespace fc
