#pragma once
// Where UI elements are on the screen and in which order they are drawn, shared by the front end's
// drawing, its pointer hit tests and scripted presses.
#include <vector>

#include "platform/Math.h"

namespace fc {

class Scene;
class SceneObject;
class Canvas;
class TextMetrics;

// A rectangle in screen pixels, origin at the top left.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct UiElement {
  SceneObject* object;
  ScreenRect rect;
  float alpha;    // product of the canvas groups above it
  bool raycasts;  // no canvas group above it turns hit tests off
  float scale;    // screen pixels per canvas unit
};

class UiLayout {
 public:
  // Screen pixels per canvas unit for a canvas on a screen of this size.
  static float ScaleFactor(const Canvas& canvas, int screenW, int screenH);
  // The rectangle of any object below a canvas (objects without a rect transform fill their parent).
  // With the front end's text metrics, the labels of a text row are where the row puts them.
  static ScreenRect RectOf(const SceneObject& o, int screenW, int screenH, TextMetrics* metrics = nullptr);
  // Every active UI object, canvases by sorting order then scene order, each tree depth first: later
  // elements are drawn over earlier ones.
  static std::vector<UiElement> DrawOrder(const Scene& scene, int screenW, int screenH,
                                          TextMetrics* metrics = nullptr);
  // The same into `out`, which keeps its room: a renderer calling it every frame allocates nothing.
  static void DrawOrder(const Scene& scene, int screenW, int screenH, TextMetrics* metrics,
                        std::vector<UiElement>& out);
  // The topmost active button, toggle or slider under the point (top-left pixels), or null. Images and
  // labels that take hits block what lies beneath them.
  static SceneObject* HitTest(const Scene& scene, Vec2 point, int screenW, int screenH);
};

}  // namespace fc
