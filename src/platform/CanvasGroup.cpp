/*
 * Exposes the group's fade and lock fields by name, each bound to its member.
 */
#include "platform/CanvasGroup.h"

namespace fc {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace fc
