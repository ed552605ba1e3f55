#pragma once
// The tutorial's pointing arrows: "pointer_down", "pointer_up", "pointer_left" and "pointer_right",
// a bold outlined arrow whose tip is the middle of the side of its rectangle it points to.
#include <string_view>

#include "platform/UiLayout.h"
#include "platform/UiTypes.h"

namespace fc {

class ShapeBatch;

bool IsTutorialSprite(std::string_view name);
// Draws the sprite `name` into `r` tinted by `tint`; false when it is not one of these.
bool DrawTutorialSprite(ShapeBatch& batch, std::string_view name, const ScreenRect& r, Color tint);

}  // namespace fc
