/*
 * Describes the canvas's scaling and sorting fields by name; no layout is computed here.
 */
#include "platform/Canvas.h"

#include "platform/Registry.h"

namespace fc {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("match", &Canvas::match)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace fc
