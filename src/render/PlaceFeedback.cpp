#include "render/PlaceFeedback.h"

#include <algorithm>
#include <cmath>

#include "core/Amount.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "render/FontLibrary.h"
#include "render/Projection.h"
#include "render/ShapeBatch.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {

namespace {

constexpr float kRingHeight = 1.3f;  // units above a space: over the car's roof
constexpr float kTextHeight = 1.9f;  // where a "+amount" starts
constexpr float kRise = 1.4f;        // and how far it rises, in units
constexpr float kFarthest = 3.0f;    // pixels a unit: zoomed out further, nothing is drawn
constexpr float kCoinVolume = 0.35f;

// The active pumps and buildings, into a list kept from frame to frame, so that a frame allocates nothing.
void CollectPlaces(const Scene& scene, std::vector<const ServicePlace*>& out) {
  out.clear();
  for (Component* c : scene.ComponentsOf(typeid(FuelPump)))
    if (c->IsActive()) out.push_back(static_cast<const FuelPump*>(c));
  for (Component* c : scene.ComponentsOf(typeid(Building)))
    if (c->IsActive()) out.push_back(static_cast<const Building*>(c));
}

const SceneObject* SpaceOf(const ServicePlace& place, int space) {
  return place.Object().Find("Space_" + std::to_string(space));
}

// "+" and the amount as the money shows it, without the blank an amount with no suffix ends in.
std::string PlusText(const ServicePlace::Payment& p) {
  std::string t = "+" + std::string(amount::WithoutTrailingBlanks(p.amount));
  if (p.times > 1) t += " x" + std::to_string(p.times);
  return t;
}

}  // namespace

PlaceFeedback::PlaceFeedback(SDL_Renderer* renderer, FontLibrary& fonts)
    : fonts_(fonts), batch_(std::make_unique<ShapeBatch>(renderer)) {}

PlaceFeedback::~PlaceFeedback() = default;

void PlaceFeedback::Notice(const Scene& scene, Ticks now) {
  if (&scene != scene_) {  // another scene: what was seen belongs to the old one
    scene_ = &scene;
    seen_.clear();
    rising_.clear();
    rang_ = false;
  }
  bool paid = false;
  for (const ServicePlace* place : places_) {
    auto [it, first] = seen_.try_emplace(place, 0);
    // Numbers only grow at one place: a smaller one is a new place where an old one was.
    if (!place->Payments().empty() && place->Payments().back().number < it->second) {
      it->second = 0;
      first = true;
    }
    for (const ServicePlace::Payment& p : place->Payments()) {
      if (p.number <= it->second) continue;
      it->second = p.number;
      // A payment made before this screen came shows for what is left of its time, but rings no coin.
      if (TicksToSeconds(now - p.at) >= kRiseSeconds) continue;
      const SceneObject* space = SpaceOf(*place, p.space);
      Vec3 at = (space ? space->GetTransform().Position() : place->Object().GetTransform().Position()) +
                Vec3{0, kTextHeight, 0};
      rising_.push_back({at, PlusText(p), p.at});
      paid = paid || !first;
    }
  }
  rising_.erase(
      std::remove_if(rising_.begin(), rising_.end(),
                     [&](const Rising& r) { return TicksToSeconds(now - r.since) >= kRiseSeconds; }),
      rising_.end());
  if (!paid) return;
  Audio* audio = scene.GetEngine().Svc().audio;
  if (audio && (!rang_ || TicksToSeconds(now - lastCoin_) >= kCoinPause)) {
    audio->Play("payment", 0, kCoinVolume);
    lastCoin_ = now;
    rang_ = true;
  }
}

void PlaceFeedback::DrawRings(const Projection& proj, Ticks now) {
  float r = std::clamp(proj.PixelsPerUnit() * 0.42f, 5.0f, 18.0f);
  const SDL_Color back{20, 28, 36, 170}, fill{112, 220, 120, 255}, rim{255, 255, 255, 200};
  for (const ServicePlace* place : places_) {
    const auto& services = place->Services();
    for (std::size_t k = 0; k < services.size(); ++k) {
      const ServicePlace::Service& s = services[k];
      if (!s.busy) continue;
      const SceneObject* space = SpaceOf(*place, static_cast<int>(k));
      if (!space) continue;
      Vec2 c = proj.ToScreen(space->GetTransform().Position() + Vec3{0, kRingHeight, 0});
      float done = s.seconds > 0
                       ? std::clamp(static_cast<float>(TicksToSeconds(now - s.since)) / s.seconds, 0.0f, 1.0f)
                       : 1.0f;
      batch_->Circle(c, r, back, 20);
      batch_->Pie(c, r * 0.86f, done, fill, 24);
      batch_->Circle(c, r * 0.5f, back, 16);
      batch_->Ring(c, r, r + 1.2f, rim, 20);
    }
  }
  batch_->Flush();
}

void PlaceFeedback::DrawRising(const Projection& proj, Ticks now) {
  float px = std::clamp(proj.PixelsPerUnit() * 0.85f, 13.0f, 26.0f);
  for (const Rising& r : rising_) {
    float age = static_cast<float>(TicksToSeconds(now - r.since)) / kRiseSeconds;
    // Up at an easing pace, fully there for the first third, then fading out.
    float up = 1 - (1 - age) * (1 - age);
    float alpha = age < 0.35f ? 1.0f : std::max(0.0f, 1 - (age - 0.35f) / 0.65f);
    Vec2 c = proj.ToScreen(r.at + Vec3{0, kRise * up, 0});
    ScreenRect box{c.x - 120, c.y - px, 240, 2 * px};
    fonts_.Draw(r.text, FontLibrary::Face::General, px, true, {0.08f, 0.1f, 0.12f, 0.6f * alpha},
                {box.x + 1.5f, box.y + 1.5f, box.w, box.h}, "center");
    fonts_.Draw(r.text, FontLibrary::Face::General, px, true, {1.0f, 0.86f, 0.25f, alpha}, box, "center");
  }
}

void PlaceFeedback::Draw(const Scene& scene, int w, int h) {
  Ticks now = scene.GetEngine().Now();
  CollectPlaces(scene, places_);
  Notice(scene, now);
  const Camera* cam = Camera::Main(scene);
  if (!cam) return;
  Projection proj = Projection::Of(*cam, w, h);
  if (proj.PixelsPerUnit() < kFarthest) return;
  DrawRings(proj, now);
  DrawRising(proj, now);
}

}  // namespace fc
