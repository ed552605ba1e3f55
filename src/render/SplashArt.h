#pragma once
// The game's own art for the scenes before the game: its logo ("forecourt_logo") and the loading
// spinner ("spinner"), drawn from shapes like the other procedural sprites of the UI.
#include <string>

#include "platform/UiLayout.h"
#include "platform/UiTypes.h"

namespace fc {

class ShapeBatch;

class SplashArt {
 public:
  static bool Draws(const std::string& sprite);
  // Draws the sprite inside `r`, tinted; `turnDegrees` is the object's turn about its z axis, drawn
  // anticlockwise on the screen for a positive angle, as the UI's y axis points up.
  static void Draw(ShapeBatch& batch, const std::string& sprite, const ScreenRect& r, Color tint,
                   float turnDegrees);
};

}  // namespace fc
