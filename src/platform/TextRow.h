#pragma once
// Lays its child labels out as one line of text: each as wide as its text, the next right after it,
// all on one baseline; when together they are wider than the row, all are drawn smaller by one factor,
// never wrapped. The money and its "/min)" read as one line this way though they are two labels.
// Without the front end's text metrics (headless) the labels keep their own rectangles.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;

class TextRow final : public Component {
 public:
  static void Describe(TypeBuilder<TextRow>& t);

  float spacing = 0;  // canvas units between two labels
  // Where a line narrower than the row sits in it: 0 at its left edge, 0.5 centred, 1 at its right edge.
  float justify = 0;
};

}  // namespace fc
