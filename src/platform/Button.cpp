#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"

namespace fc {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("pressedTint", &Button::pressedTint)
      .Field("disabledTint", &Button::disabledTint)
      .Op("Press", &Button::Press);
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (auto* g = o->Get<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

bool Button::Press() {
  if (!IsActive() || !IsInteractable()) return false;
  // The list is copied: a binding may change the scene, and with it this button's bindings.
  std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) InvokeBinding(GetEngine(), b, std::nullopt, this);
  return true;
}

}  // namespace fc
