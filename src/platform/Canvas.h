#pragma once
// The root of a UI tree drawn over the world. Its units scale with the screen from a reference
// resolution, so a layout made for a 540 x 960 phone keeps its proportions in any window.
#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;

class Canvas final : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  Vec2 referenceResolution{540, 960};
  float match = 0.5f;  // 0 follows the width, 1 the height
  int sortingOrder = 0;
};

}  // namespace fc
