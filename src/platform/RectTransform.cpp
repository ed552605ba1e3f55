/*
 * Registers a UI rectangle's five layout values as vector fields, read and written straight on the
 * members, with no setter between.
 */
#include "platform/RectTransform.h"

#include "platform/Registry.h"

namespace fc {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace fc
