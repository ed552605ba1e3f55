#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

namespace fc {

namespace {

// A rectangle in canvas units with y upwards, as the layout works.
struct UnitRect {
  float x, y, w, h;
};

const Canvas* CanvasAbove(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (auto* c = p->Get<Canvas>()) return c;
  return nullptr;
}

UnitRect Place(const RectTransform* rt, UnitRect parent) {
  if (!rt) return parent;
  float minX = parent.x + rt->anchorMin.x * parent.w;
  float maxX = parent.x + rt->anchorMax.x * parent.w;
  float minY = parent.y + rt->anchorMin.y * parent.h;
  float maxY = parent.y + rt->anchorMax.y * parent.h;
  float w = (maxX - minX) + rt->sizeDelta.x;
  float h = (maxY - minY) + rt->sizeDelta.y;
  float px = minX + (maxX - minX) * rt->pivot.x + rt->anchoredPosition.x;
  float py = minY + (maxY - minY) * rt->pivot.y + rt->anchoredPosition.y;
  return {px - rt->pivot.x * w, py - rt->pivot.y * h, w, h};
}

UnitRect UnitsOf(const SceneObject& o, const Canvas& canvas, float scale, int screenW, int screenH) {
  if (&o == &canvas.Object())
    return {0, 0, static_cast<float>(screenW) / scale, static_cast<float>(screenH) / scale};
  UnitRect parent = UnitsOf(*o.Parent(), canvas, scale, screenW, screenH);
  return Place(o.Get<RectTransform>(), parent);
}

ScreenRect ToScreen(UnitRect u, float scale, int screenH) {
  return {u.x * scale, static_cast<float>(screenH) - (u.y + u.h) * scale, u.w * scale, u.h * scale};
}

void Walk(SceneObject& o, UnitRect parent, float scale, int screenH, float alpha, bool raycasts,
          std::vector<UiElement>& out) {
  if (!o.ActiveInHierarchy()) return;
  UnitRect r = o.Get<Canvas>() ? parent : Place(o.Get<RectTransform>(), parent);
  if (auto* g = o.Get<CanvasGroup>()) {
    alpha *= g->alpha;
    raycasts = raycasts && g->blocksRaycasts;
  }
  out.push_back({&o, ToScreen(r, scale, screenH), alpha, raycasts, scale});
  for (const auto& c : o.Children()) Walk(*c, r, scale, screenH, alpha, raycasts, out);
}

}  // namespace

float UiLayout::ScaleFactor(const Canvas& canvas, int screenW, int screenH) {
  float rw = canvas.referenceResolution.x > 0 ? canvas.referenceResolution.x : 540;
  float rh = canvas.referenceResolution.y > 0 ? canvas.referenceResolution.y : 960;
  float lw = std::log2(static_cast<float>(screenW) / rw);
  float lh = std::log2(static_cast<float>(screenH) / rh);
  // Never larger than lets the whole reference area fit the screen: the canvases are laid out for it,
  // and a short or wide window (or a tall phone) would otherwise push their close buttons off the edge.
  return std::min(std::exp2(lw + (lh - lw) * canvas.match), std::exp2(std::min(lw, lh)));
}

ScreenRect UiLayout::RectOf(const SceneObject& o, int screenW, int screenH) {
  const Canvas* canvas = CanvasAbove(o);
  if (!canvas) return {};
  float scale = ScaleFactor(*canvas, screenW, screenH);
  return ToScreen(UnitsOf(o, *canvas, scale, screenW, screenH), scale, screenH);
}

std::vector<UiElement> UiLayout::DrawOrder(const Scene& scene, int screenW, int screenH) {
  std::vector<Canvas*> canvases = scene.FindComponents<Canvas>(false);
  // Only top-level canvases start a tree; a canvas inside another is drawn with its parent.
  canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                [](Canvas* c) {
                                  for (SceneObject* p = c->Object().Parent(); p; p = p->Parent())
                                    if (p->Get<Canvas>()) return true;
                                  return false;
                                }),
                 canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* c : canvases) {
    float scale = ScaleFactor(*c, screenW, screenH);
    UnitRect full{0, 0, static_cast<float>(screenW) / scale, static_cast<float>(screenH) / scale};
    Walk(c->Object(), full, scale, screenH, 1.0f, true, out);
  }
  return out;
}

SceneObject* UiLayout::HitTest(const Scene& scene, Vec2 point, int screenW, int screenH) {
  std::vector<UiElement> order = DrawOrder(scene, screenW, screenH);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!it->raycasts || !it->rect.Contains(point)) continue;
    SceneObject* o = it->object;
    bool takesHits = (o->Get<Image>() && o->Get<Image>()->raycastTarget) ||
                     (o->Get<Text>() && o->Get<Text>()->raycastTarget) || o->Get<Button>() ||
                     o->Get<Toggle>() || o->Get<Slider>();
    if (!takesHits) continue;
    // The control this element belongs to: itself or the nearest one above it.
    for (SceneObject* p = o; p; p = p->Parent())
      if (p->Get<Button>() || p->Get<Toggle>() || p->Get<Slider>()) return p;
    return nullptr;  // a blocker with no control
  }
  return nullptr;
}

}  // namespace fc
