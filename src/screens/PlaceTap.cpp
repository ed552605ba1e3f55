/*
 * Follows one press from frame to frame and, when it ends as a tap, opens the construction menu at
 * the place under it. OnFrame keeps the state of the press and hands its starting point to Tapped,
 * which drops it during the tutorial or over the UI. PlaceAt then casts a ray from the camera
 * against a box built for each plot and takes the nearest hit, and OpenAt shows the menu, the tab
 * and the row. Places, plots and menu rows are matched by their index in MainField's lists, so
 * those lists must keep the same order.
 */
#include "screens/PlaceTap.h"

#include <cmath>
#include <limits>

#include "game/MainField.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiLayout.h"
#include "platform/Visual.h"
#include "screens/BuildMenuHelp.h"
#include "screens/UIController.h"

namespace fc {

namespace {

// How high above the ground a tap still finds a place: over a pump's island, over a building's roof.
constexpr float kPumpHeight = 1.6f, kBuildingHeight = 4.6f;

// An axis-aligned box in world space; low must not exceed high on any axis, which Grow preserves.
struct Box {
  Vec3 low, high;
};

// Widens the box just enough to take in p. It never shrinks, so b must already bound something
// real before the first call.
void Grow(Box& b, Vec3 p) {
  b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
  b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
}

// Where along the ray the box begins, or nothing when the ray misses it.
std::optional<float> Enter(const Box& b, Vec3 origin, Vec3 dir) {
  // The ray is inside the box where its spans between the three pairs of faces overlap; t0 is the
  // latest entry so far and t1 the earliest exit.
  float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float lo[3] = {b.low.x, b.low.y, b.low.z}, hi[3] = {b.high.x, b.high.y, b.high.z};
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to these faces would divide by almost zero. It is between them along its
    // whole length or nowhere, so the origin alone decides.
    if (std::fabs(d[k]) < 1e-8f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return std::nullopt;
      continue;
    }
    float a = (lo[k] - o[k]) / d[k], c = (hi[k] - o[k]) / d[k];
    // A ray going backwards meets the high face first, hence min and max: with faces at 0 and 2,
    // origin 5 and direction -1, a is 5 and c is 3, so it enters at 3 and leaves at 5.
    t0 = std::max(t0, std::min(a, c));
    t1 = std::min(t1, std::max(a, c));
  }
  if (t0 > t1) return std::nullopt;
  return t0;
}

// The ground a place takes: its plot (the placeholder stays in the scene when the place is built), and
// the parking spaces beside it, up to `height`.
std::optional<Box> GroundOf(const SceneObject* place, const SceneObject* plot, float height) {
  if (!plot) return std::nullopt;
  const Visual* v = plot->Get<Visual>();
  Vec3 c = plot->GetTransform().Position();
  // Only the footprint comes from the visual; the height is the caller's. A plot without a visual
  // gets a square of 2 by 2 units.
  Vec3 half = v ? Vec3{v->size.x / 2, 0, v->size.z / 2} : Vec3{1, 0, 1};
  Box b{{c.x - half.x, c.y, c.z - half.z}, {c.x + half.x, c.y + height, c.z + half.z}};
  if (place)
    for (const auto& child : place->Children())
      if (child->Name().rfind("Space_", 0) == 0) {
        Vec3 s = child->GetTransform().Position();
        // Two opposite corners are enough, since Grow works on each axis separately: a space adds
        // a rectangle of 2 by 1.2 units around its position.
        Grow(b, s + Vec3{-1.0f, 0, -0.6f});
        Grow(b, s + Vec3{1.0f, 0, 0.6f});
      }
  return b;
}

}  // namespace

void PlaceTap::Describe(TypeBuilder<PlaceTap>& t) {
  t.Field("slop", &PlaceTap::slop)
      .Field("longest", &PlaceTap::longest)
      .Field("canvasTag", &PlaceTap::canvasTag)
      .Field("menu", &PlaceTap::menu);
}

void PlaceTap::OnCreate() {
  mainField_ = GetScene().FindComponent<MainField>(true);
  screens_ = Object().Get<UIController>();
  if (!screens_) screens_ = GetScene().FindComponent<UIController>(true);
}

bool PlaceTap::OverUi(Vec2 screen) const {
  const Input& in = GetEngine().GetInput();
  // Tap points count from the bottom left, the layout's rectangles from the top left.
  Vec2 topLeft = in.ToTopLeft(screen);
  for (const UiElement& e : UiLayout::DrawOrder(GetScene(), in.ScreenWidth(), in.ScreenHeight())) {
    if (!e.raycasts || !e.rect.Contains(topLeft)) continue;
    const SceneObject& o = *e.object;
    const Image* image = o.Get<Image>();
    const Text* text = o.Get<Text>();
    // An element with none of these lets the tap through to the station, even if it covers the
    // point.
    if ((image && image->raycastTarget) || (text && text->raycastTarget) || o.Get<Button>() ||
        o.Get<Toggle>() || o.Get<Slider>())
      return true;
  }
  return false;
}

std::optional<std::pair<std::string, int>> PlaceTap::PlaceAt(Vec2 screen) const {
  const Camera* cam = Camera::Main(GetScene());
  if (!cam || !mainField_) return std::nullopt;
  const Input& in = GetEngine().GetInput();
  const Transform& t = cam->Object().GetTransform();
  // Pixels per world unit: orthographicSize is half the view's height, so a 1000 pixel screen with
  // size 5 gives 100. The lower bound keeps the division away from zero.
  float ppu = static_cast<float>(in.ScreenHeight()) / (2 * std::max(0.01f, cam->orthographicSize));
  Quat r = t.Rotation();
  // In an orthographic view the rays are parallel, so the tapped point moves the origin and not
  // the direction: at 100 pixels per unit, a tap 200 pixels right of the centre starts 2 units
  // along the camera's right axis.
  Vec3 origin = t.Position() +
                r.Rotate({1, 0, 0}) * ((screen.x - static_cast<float>(in.ScreenWidth()) / 2) / ppu) +
                r.Rotate({0, 1, 0}) * ((screen.y - static_cast<float>(in.ScreenHeight()) / 2) / ppu);
  Vec3 dir = r.Rotate({0, 0, 1});
  std::optional<std::pair<std::string, int>> best;
  float nearest = std::numeric_limits<float>::infinity();
  auto consider = [&](const char* kind, const std::vector<SceneObject*>& places,
                      const std::vector<SceneObject*>& plots, float height) {
    for (std::size_t n = 0; n < places.size() && n < plots.size(); ++n) {
      std::optional<Box> b = GroundOf(places[n], plots[n], height);
      if (!b) continue;
      // The strict comparison leaves a tie to the place considered first, so a pump wins over a
      // building at the same distance.
      if (std::optional<float> at = Enter(*b, origin, dir); at && *at < nearest) {
        nearest = *at;
        best = std::make_pair(std::string(kind), static_cast<int>(n));
      }
    }
  };
  consider("pump", mainField_->Pumps, mainField_->TrashPumps, kPumpHeight);
  consider("build", mainField_->Buildings, mainField_->TrashBuildings, kBuildingHeight);
  return best;
}

void PlaceTap::OpenAt(const std::string& kind, int number) {
  if (!mainField_) return;
  if (screens_)
    screens_->toBuildingCanvas();
  else if (SceneObject* m = GetScene().FindAny(menu))
    m->SetActive(true);
  const bool pump = kind == "pump";
  // The menu is already shown here, and the tab has to be switched before the row is looked up,
  // because a row that is not active in the hierarchy is not flashed.
  if (SceneObject* tab = GetScene().FindPath(menu + (pump ? "/PumpsTab" : "/ServicesTab")))
    if (Toggle* toggle = tab->Get<Toggle>()) toggle->SetIsOn(true);
  const auto& rows = pump ? mainField_->PumpsMenuStrings : mainField_->BuildingsMenuStrings;
  if (number >= 0 && static_cast<std::size_t>(number) < rows.size())
    if (SceneObject* row = rows[static_cast<std::size_t>(number)]; row && row->ActiveInHierarchy())
      if (RowHelp* help = row->Get<RowHelp>()) help->Flash();
}

void PlaceTap::Tapped(Vec2 screen) {
  // The first run's tutorial leads the player through the menu step by step; a tap would skip its locks.
  if (!mainField_ || !mainField_->tutorialPassedOrStarted || OverUi(screen)) return;
  if (auto place = PlaceAt(screen)) OpenAt(place->first, place->second);
}

void PlaceTap::OnFrame() {
  const Input& in = GetEngine().GetInput();
  // No press under way and none beginning: nothing to follow, whether a screen is open or not, so the
  // screens are not asked.
  if (!down_ && in.Touches().empty() && !in.MouseDownThisFrame()) return;
  const Ticks now = GetEngine().Now();
  // An open screen also drops a press begun before it appeared, so a release after the screen
  // closes opens nothing.
  if (GetScene().AnyActiveWithTag(canvasTag)) {
    down_ = false;
    return;
  }
  // A finger, or the mouse; a window that makes mouse presses of touches gives the same tap once.
  bool ended = false;
  Vec2 at;
  const auto& touches = in.Touches();
  if (touches.size() == 1) {
    const Touch& t = touches[0];
    if (t.phase == TouchPhase::Began) {
      down_ = true;
      downAt_ = t.position;
      downSince_ = now;
      // Remembered so that the lift of a different finger does not end this press.
      finger_ = t.fingerId;
    } else if ((t.phase == TouchPhase::Ended) && down_ && t.fingerId == finger_) {
      ended = true;
      at = t.position;
    } else if (t.phase == TouchPhase::Cancelled) {
      down_ = false;
    }
  } else if (touches.size() > 1) {
    // The finger left over after a pinch brings no new Began, so lifting it is no tap either.
    down_ = false;  // a pinch
  } else if (in.MouseDownThisFrame()) {
    down_ = true;
    downAt_ = in.MousePosition();
    downSince_ = now;
    // -1 marks a press of the mouse; a mouse release ends only such a press.
    finger_ = -1;
  } else if (in.MouseUpThisFrame() && down_ && finger_ < 0) {
    ended = true;
    at = in.MousePosition();
  }
  if (down_ && !ended) {
    Vec2 here = touches.size() == 1 ? touches[0].position : in.MousePosition();
    // Checked while the press lasts, so a drag that comes back to its start is still no tap.
    if ((here - downAt_).Length() > slop) down_ = false;  // a drag
  }
  if (!ended) return;
  down_ = false;
  // The release can arrive in a frame with its own movement, so the distance is tested once more.
  // With the defaults, 5 pixels in 0.5 seconds is a tap and 0.7 seconds is too long. The place is
  // looked up where the press began, not where it ended.
  if ((at - downAt_).Length() <= slop && TicksToSeconds(now - downSince_) <= longest) Tapped(downAt_);
}

}  // namespace fc
