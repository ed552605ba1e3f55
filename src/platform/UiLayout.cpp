#include "platform/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/TextMetrics.h"
#include "platform/TextRow.h"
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

// Where a text row puts one of its labels, and the scale its text is drawn at.
struct RowPlace {
  const SceneObject* label;
  UnitRect rect;
  float scale;
};

// The labels of the row `row` (its active children with a text, in order) laid out in `r`, into `out`:
// measured at their size, all made smaller by one factor, in steps, until the line fits the row's width.
void LayOutRow(const SceneObject& row, const TextRow& rule, UnitRect r, float scale, TextMetrics& metrics,
               std::vector<RowPlace>& out) {
  // (Lists that keep their room from call to call: the layout runs on the main thread only, and a
  // row is laid out to its end before the next.)
  static std::vector<const Text*> labels;
  static std::vector<TextExtent> extents;
  labels.clear();
  out.clear();
  for (const auto& c : row.Children())
    if (const Text* t = c->Get<Text>(); t && c->ActiveSelf()) labels.push_back(t);
  if (labels.empty()) return;
  extents.assign(labels.size(), TextExtent{});
  float k = 1, width = 0;
  for (int attempt = 0; attempt < 40; ++attempt) {
    width = rule.spacing * scale * static_cast<float>(labels.size() - 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const Text& t = *labels[i];
      extents[i] = metrics.Extent(t.text, t.font, static_cast<float>(t.fontSize) * scale * k, t.bold);
      width += extents[i].width;
    }
    if (width <= r.w * scale || k < 0.2f) break;
    k *= std::max(0.5f, std::min(0.97f, r.w * scale / width));
  }
  // One baseline for all, the tallest line centred in the row (y runs upwards here).
  float tallest = 0, ascent = 0;
  for (const TextExtent& e : extents) {
    tallest = std::max(tallest, e.lineHeight);
    ascent = std::max(ascent, e.ascent);
  }
  float baseline = r.y + r.h / 2 + tallest / scale / 2 - ascent / scale;
  float x = r.x + std::max(0.0f, r.w - width / scale) * std::clamp(rule.justify, 0.0f, 1.0f);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const TextExtent& e = extents[i];
    // A rectangle as tall as the label's line with its baseline on the row's: the label's vertical
    // centring then sets it there. A pixel over its width, against rounding.
    float w = (e.width + 1) / scale, h = e.lineHeight / scale;
    out.push_back({&labels[i]->Object(), {x, baseline + e.ascent / scale - h, w, h}, scale * k});
    x += e.width / scale + rule.spacing;
  }
}

// The places of the rows being walked, a list for each row inside another (`rows` deep): kept from
// frame to frame, and never moved while a shallower row's walk holds its own.
std::vector<RowPlace>& RowList(std::size_t rows) {
  static std::deque<std::vector<RowPlace>> lists;
  while (lists.size() <= rows) lists.emplace_back();
  return lists[rows];
}

void Walk(SceneObject& o, UnitRect parent, float scale, int screenH, float alpha, bool raycasts,
          TextMetrics* metrics, std::vector<UiElement>& out, const RowPlace* placed = nullptr,
          std::size_t rows = 0) {
  if (!o.ActiveInHierarchy()) return;
  UnitRect r = o.Get<Canvas>() ? parent : placed ? placed->rect : Place(o.Get<RectTransform>(), parent);
  if (auto* g = o.Get<CanvasGroup>()) {
    alpha *= g->alpha;
    raycasts = raycasts && g->blocksRaycasts;
  }
  out.push_back({&o, ToScreen(r, scale, screenH), alpha, raycasts, placed ? placed->scale : scale});
  const std::vector<RowPlace>* row = nullptr;
  if (const TextRow* rule = o.Get<TextRow>(); rule && metrics) {
    std::vector<RowPlace>& mine = RowList(rows++);
    LayOutRow(o, *rule, r, scale, *metrics, mine);
    row = &mine;
  }
  for (const auto& c : o.Children()) {
    const RowPlace* at = nullptr;
    if (row)
      for (const RowPlace& p : *row)
        if (p.label == c.get()) at = &p;
    Walk(*c, r, scale, screenH, alpha, raycasts, metrics, out, at, rows);
  }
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

ScreenRect UiLayout::RectOf(const SceneObject& o, int screenW, int screenH, TextMetrics* metrics) {
  const Canvas* canvas = CanvasAbove(o);
  if (!canvas) return {};
  float scale = ScaleFactor(*canvas, screenW, screenH);
  const SceneObject* up = o.Parent();
  if (const TextRow* rule = up ? up->Get<TextRow>() : nullptr; rule && metrics && &o != &canvas->Object()) {
    std::vector<RowPlace> row;
    LayOutRow(*up, *rule, UnitsOf(*up, *canvas, scale, screenW, screenH), scale, *metrics, row);
    for (const RowPlace& p : row)
      if (p.label == &o) return ToScreen(p.rect, scale, screenH);
  }
  return ToScreen(UnitsOf(o, *canvas, scale, screenW, screenH), scale, screenH);
}

std::vector<UiElement> UiLayout::DrawOrder(const Scene& scene, int screenW, int screenH,
                                           TextMetrics* metrics) {
  std::vector<UiElement> out;
  DrawOrder(scene, screenW, screenH, metrics, out);
  return out;
}

void UiLayout::DrawOrder(const Scene& scene, int screenW, int screenH, TextMetrics* metrics,
                         std::vector<UiElement>& out) {
  // Only active top-level canvases start a tree; a canvas inside another is drawn with its parent.
  // The list keeps its room from call to call (the layout runs on the main thread only).
  static std::vector<Canvas*> canvases;
  canvases.clear();
  for (Component* c : scene.ComponentsOf(typeid(Canvas))) {
    if (!c->IsActive()) continue;
    bool nested = false;
    for (SceneObject* p = c->Object().Parent(); p && !nested; p = p->Parent()) nested = p->Get<Canvas>();
    if (!nested) canvases.push_back(static_cast<Canvas*>(c));
  }
  // In sorting order, those of the same order as they were found: by insertion, as they are a handful,
  // and std::stable_sort would take a buffer from the heap every frame.
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
  out.clear();
  for (Canvas* c : canvases) {
    float scale = ScaleFactor(*c, screenW, screenH);
    UnitRect full{0, 0, static_cast<float>(screenW) / scale, static_cast<float>(screenH) / scale};
    Walk(c->Object(), full, scale, screenH, 1.0f, true, metrics, out);
  }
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
