/*
 * Registers the row's two layout fields by name; no layout happens here.
 */
#include "platform/TextRow.h"

#include "platform/Registry.h"

namespace fc {

void TextRow::Describe(TypeBuilder<TextRow>& t) {
  t.Field("spacing", &TextRow::spacing);
  t.Field("justify", &TextRow::justify);
}

}  // namespace fc
