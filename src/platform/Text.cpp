/*
 * Registers the label's fields under the names that scene files use, each bound directly to its
 * member without a setter.
 */
#include "platform/Text.h"

namespace fc {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace fc
