/*
 * Translates SDL pointer events into Input calls in drawn pixels. Mouse positions are multiplied
 * by the scale from SetSizes, while fingers, which SDL reports as fractions of the window, are
 * multiplied by the pixel size; SetSizes must therefore follow each change of the window. fingers_
 * holds the touches now down.
 */
#include "render/InputMapper.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Input.h"

namespace fc {

// A window 540 wide drawn at 1080 pixels gives a scale of 2. A size of zero gives 1 instead of a
// division by zero.
void InputMapper::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
  sx_ = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1;
  sy_ = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1;
  pixelW_ = pixelW;
  pixelH_ = pixelH;
}

int InputMapper::IdOf(std::int64_t f, bool create) {
  for (auto& [sdl, id] : fingers_)
    if (sdl == f) return id;
  if (!create) return -1;
  // With 0 and 2 in use, the new finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& p) { return p.second == id; })) ++id;
  fingers_.push_back({f, id});
  return id;
}

bool InputMapper::Handle(const SDL_Event& e, Input& in, float& wheel) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A touch screen also reports each touch as a mouse; the finger events carry it already.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      in.PushMouseDown(static_cast<float>(e.button.x) * sx_, static_cast<float>(e.button.y) * sy_);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // PushMouseUp takes no position, so the move goes first to release at the right spot.
      in.PushMouseMove(static_cast<float>(e.button.x) * sx_, static_cast<float>(e.button.y) * sy_);
      in.PushMouseUp();
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      in.PushMouseMove(static_cast<float>(e.motion.x) * sx_, static_cast<float>(e.motion.y) * sy_);
      return true;
    case SDL_MOUSEWHEEL:
      // Adds up over several events; the caller sets it back.
      wheel += e.wheel.preciseY;
      return true;
    case SDL_FINGERDOWN:
      in.PushTouchBegin(IdOf(e.tfinger.fingerId, true), e.tfinger.x * static_cast<float>(pixelW_),
                        e.tfinger.y * static_cast<float>(pixelH_));
      return true;
    case SDL_FINGERMOTION: {
      int id = IdOf(e.tfinger.fingerId, false);
      // A finger whose start was not seen has no id and is ignored.
      if (id < 0) return false;
      in.PushTouchMove(id, e.tfinger.x * static_cast<float>(pixelW_),
                       e.tfinger.y * static_cast<float>(pixelH_));
      return true;
    }
    case SDL_FINGERUP: {
      int id = IdOf(e.tfinger.fingerId, false);
      if (id < 0) return false;
      in.PushTouchMove(id, e.tfinger.x * static_cast<float>(pixelW_),
                       e.tfinger.y * static_cast<float>(pixelH_));
      in.PushTouchEnd(id);
      // The id becomes free only after the end has been sent with it.
      fingers_.erase(
          std::remove_if(fingers_.begin(), fingers_.end(), [&](const auto& p) { return p.second == id; }),
          fingers_.end());
      return true;
    }
    default:
      return false;
  }
}

}  // namespace fc
