#pragma once
// The flags of the nine languages, drawn from shapes: sharp at any size and recognisable at 32 px.
// Sprite names "flag_en" (the United Kingdom), "flag_fr", "flag_de", "flag_es", "flag_pt",
// "flag_ru", "flag_zh", "flag_ja", "flag_ko".
#include <string_view>

#include "platform/UiLayout.h"
#include "platform/UiTypes.h"

namespace fc {

class ShapeBatch;

bool IsFlagSprite(std::string_view name);
// Draws the flag in a 3:2 area centred in `r`, with a thin frame so that a white flag shows on a white
// panel. False, drawing nothing, when `name` is no flag.
bool DrawFlagSprite(ShapeBatch& batch, std::string_view name, const ScreenRect& r, Color tint);

}  // namespace fc
