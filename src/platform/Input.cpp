/*
 * Queues mouse and finger events as they arrive and applies them together in BeginFrame, so the
 * game reads one steady state for the whole frame. Positions are flipped to the bottom-left origin
 * when pushed, with the screen height of that moment.
 */
#include "platform/Input.h"

#include <algorithm>

namespace fc {

void Input::PushMouseDown(float x, float y) {
  queue_.push_back({Event::MouseDown, 0, FromTopLeft(x, y)});
}
void Input::PushMouseMove(float x, float y) {
  queue_.push_back({Event::MouseMove, 0, FromTopLeft(x, y)});
}
void Input::PushMouseUp() {
  // mouse_ may lag behind moves still in the queue, which does not matter: BeginFrame ignores the
  // position of a release.
  queue_.push_back({Event::MouseUp, 0, mouse_});
}
void Input::PushTouchBegin(int id, float x, float y) {
  queue_.push_back({Event::TouchBegin, id, FromTopLeft(x, y)});
}
void Input::PushTouchMove(int id, float x, float y) {
  queue_.push_back({Event::TouchMove, id, FromTopLeft(x, y)});
}
void Input::PushTouchEnd(int id, bool cancelled) {
  queue_.push_back({cancelled ? Event::TouchCancel : Event::TouchEnd, id, {}});
}

void Input::BeginFrame() {
  // These flags last one frame. A press and release queued together set both and leave held_
  // false, so a quick click is still seen.
  downThisFrame_ = upThisFrame_ = false;
  // Fingers that ended last frame are gone; the others stand still until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::MouseDown:
        mouse_ = e.pos;
        if (!held_) downThisFrame_ = true;
        held_ = true;
        break;
      case Event::MouseMove:
        mouse_ = e.pos;
        break;
      case Event::MouseUp:
        if (held_) upThisFrame_ = true;
        held_ = false;
        break;
      case Event::TouchBegin: {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        if (it == touches_.end()) touches_.push_back({e.id, e.pos, {}, TouchPhase::Began});
        break;
      }
      case Event::TouchMove: {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        if (it == touches_.end()) break;
        // Moves within a frame add up: from x 10 to 14 and then to 20 gives 4 + 6 = 10.
        it->deltaPosition = it->deltaPosition + (e.pos - it->position);
        it->position = e.pos;
        // A finger that lands and moves in the same frame stays Began, or the game would miss its
        // start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        break;
      }
      case Event::TouchEnd:
      case Event::TouchCancel: {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        if (it != touches_.end())
          it->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
        break;
      }
    }
  }
  queue_.clear();
}

}  // namespace fc
