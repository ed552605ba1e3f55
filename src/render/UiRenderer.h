#pragma once
// Draws the UI over the world: every active element of every canvas in the layout's draw order —
// images (plain, rounded, procedural sprites, partly filled), labels, buttons with their pressed and
// disabled looks, toggles and sliders — faded by their canvas groups.
#include <SDL.h>

#include <string>

#include "platform/UiLayout.h"
#include "render/ShapeBatch.h"

namespace fc {

class Scene;
class FontLibrary;
class Image;

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
      : renderer_(renderer), fonts_(fonts), batch_(renderer) {}
  void Draw(const Scene& scene, int screenW, int screenH);
  // The names of the procedural sprites an Image can show.
  static bool KnownSprite(const std::string& name);

 private:
  void DrawImage(const Image& image, const ScreenRect& r, Color tint, float scale);
  void DrawSprite(const std::string& sprite, const ScreenRect& r, Color tint);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  ShapeBatch batch_;
  std::vector<UiElement> order_;
};

}  // namespace fc
