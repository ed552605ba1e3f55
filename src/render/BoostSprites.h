#pragma once
// The sprites of the boost timers in the HUD. Six can run at once and are drawn every frame, so each is a
// handful of triangles: "banknote" (two notes, for the income boosts).
#include <string_view>

#include "platform/UiLayout.h"
#include "platform/UiTypes.h"

namespace fc {

class ShapeBatch;

bool IsBoostSprite(std::string_view name);
// Draws the sprite `name` into `r` tinted by `tint`; false when it is not one of these.
bool DrawBoostSprite(ShapeBatch& batch, std::string_view name, const ScreenRect& r, Color tint);

}  // namespace fc
