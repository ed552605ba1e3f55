/*
 * Ties the field names of a world object's look to the members that hold their values.
 */
#include "platform/Visual.h"

namespace fc {

void Visual::Describe(TypeBuilder<Visual>& t) {
  t.Field("model", &Visual::model)
      .Field("variant", &Visual::variant)
      .Field("size", &Visual::size)
      .Field("color", &Visual::color)
      .Field("accent", &Visual::accent)
      .Field("label", &Visual::label)
      .Field("layer", &Visual::layer);
}

}  // namespace fc
