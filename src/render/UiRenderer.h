#pragma once
// Draws the UI over the world: every active element of every canvas in the layout's draw order —
// images (plain, rounded, procedural sprites, partly filled), labels, buttons with their pressed and
// disabled looks, toggles and sliders — faded by their canvas groups. A group that is partly faded is
// drawn as one picture: its elements are drawn into a layer at their full strength and the layer is
// laid over what is behind it at the group's alpha, so that elements of the group do not show through
// one another while it fades.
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
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  // Lays the UI out for the frame about to be drawn, and tells where it will certainly paint over
  // whatever lies beneath: the middle of the largest plain panel drawn opaque (empty where there is none).
  // Draw, which lays out again unless this came first, draws that layout.
  SDL_Rect Prepare(const Scene& scene, int screenW, int screenH);
  void Draw(const Scene& scene, int screenW, int screenH);
  // Whether Prepare looks for that panel at all (on unless turned off, as tests do to compare); what is
  // drawn before the panel leaves out what it paints over.
  void HideCovered(bool hide) { hideCovered_ = hide; }
  // The surface the renderer draws into, where it is SDL's software renderer's (ShapeBatch::BlendInto).
  void BlendInto(SDL_Surface* target) { batch_.BlendInto(target); }
  // The names of the procedural sprites an Image can show.
  static bool KnownSprite(const std::string& name);

 private:
  void DrawImage(const Image& image, const ScreenRect& r, Color tint, float scale);
  // Elements [begin, end) of the draw order, their alphas multiplied by `alphaScale`.
  void DrawRange(std::size_t begin, std::size_t end, float alphaScale, bool layers, int screenW, int screenH);
  void DrawElement(const UiElement& e, float alpha);
  // The group whose element is at `begin`, its subtree ending before `end`, faded to `alpha` as a whole.
  void DrawLayer(std::size_t begin, std::size_t end, float alpha, int screenW, int screenH);
  bool MakeLayers(int w, int h);
  std::size_t SubtreeEnd(std::size_t i) const;
  void DrawSprite(const std::string& name, const ScreenRect& r, Color tint);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  ShapeBatch batch_;
  std::vector<UiElement> order_;
  bool prepared_ = false;
  // What Prepare found: the panel's place in order_ (none: order_.size()) and the pixels it paints over.
  std::size_t coverAt_ = 0;
  SDL_Rect cover_{0, 0, 0, 0};
  bool hideCovered_ = true;
  // A faded group's coverage (drawn over transparent black) and colour (over opaque black).
  SDL_Texture* coverage_ = nullptr;
  SDL_Texture* colour_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  bool layersFailed_ = false;
};

}  // namespace fc
