#pragma once
// Where a UI element sits: anchored to its parent's rectangle, in canvas units with y upwards.
#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;

class RectTransform final : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
};

}  // namespace fc
