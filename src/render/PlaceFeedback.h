#pragma once
// What answers a car's service, drawn over the world and heard: a ring above each car being served,
// filling as its service goes; a "+amount" rising over the space when the car pays, in the locale's
// notation as the money shows it, faded out within a second; and a coin's sound for a payment, at most
// every so often, so that a busy station does not rattle. It only reads the places (their services and
// payments); nothing of the game or of the save changes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Time.h"

struct SDL_Renderer;

namespace fc {

class ShapeBatch;
class Scene;
class FontLibrary;
class ServicePlace;
class Projection;

class PlaceFeedback {
 public:
  static constexpr float kRiseSeconds = 0.9f;  // how long a "+amount" shows
  static constexpr float kCoinPause = 0.35f;   // game seconds between two coin sounds at least

  PlaceFeedback(SDL_Renderer* renderer, FontLibrary& fonts);
  ~PlaceFeedback();
  PlaceFeedback(const PlaceFeedback&) = delete;
  PlaceFeedback& operator=(const PlaceFeedback&) = delete;
  // Takes note of the payments made since the last frame (and rings the coin), then draws.
  void Draw(const Scene& scene, int w, int h);

  // A "+amount" on its way up: where it started and when.
  struct Rising {
    Vec3 at;
    std::string text;
    Ticks since;
  };
  const std::vector<Rising>& RisingNow() const { return rising_; }

 private:
  void Notice(const Scene& scene, Ticks now);
  void DrawRings(const Projection& proj, Ticks now);
  void DrawRising(const Projection& proj, Ticks now);

  FontLibrary& fonts_;
  std::unique_ptr<ShapeBatch> batch_;
  std::vector<Rising> rising_;
  std::vector<const ServicePlace*> places_;  // this frame's, in a list that keeps its room
  std::unordered_map<const ServicePlace*, std::uint64_t> seen_;  // the last payment noticed at each place
  const Scene* scene_ = nullptr;
  Ticks lastCoin_ = 0;
  bool rang_ = false;
};

}  // namespace fc
