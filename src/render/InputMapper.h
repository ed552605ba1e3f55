#pragma once
// Turns SDL's mouse and finger events into the engine's pointer input, the same calls `forecourt
// drive` makes: window coordinates are scaled to the drawn pixels (high-DPI screens), and SDL's large
// finger ids become small ones (0, 1, 2 ... the lowest free), as phones number their touches.
#include <cstdint>
#include <vector>

union SDL_Event;

namespace fc {

class Input;

class InputMapper {
 public:
  // Window size in window coordinates and in drawn pixels.
  void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
  // Feeds one event to `input`; returns true when it was pointer input. The mouse wheel's steps since
  // the last call are added to `wheel`.
  bool Handle(const SDL_Event& e, Input& input, float& wheel);
  int FingerCount() const { return static_cast<int>(fingers_.size()); }

 private:
  int IdOf(std::int64_t f, bool create);
  float sx_ = 1, sy_ = 1;
  int pixelW_ = 540, pixelH_ = 960;
  std::vector<std::pair<std::int64_t, int>> fingers_;
};

}  // namespace fc
