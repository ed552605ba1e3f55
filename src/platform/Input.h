#pragma once
// Pointer input as the game reads it: the primary mouse button and the fingers on the screen.
//
// Positions given to the game are in screen pixels with the origin at the bottom left and y upwards
// (the convention the camera code is written in). Windows and scripts report top-left positions; Input
// converts when events are pushed.
#include <vector>

#include "platform/Math.h"

namespace fc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // bottom-left origin
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }

  // Events between frames, positions with a top-left origin as a window reports them.
  void PushMouseDown(float x, float y);
  void PushMouseMove(float x, float y);
  void PushMouseUp();
  void PushTouchBegin(int id, float x, float y);
  void PushTouchMove(int id, float x, float y);
  void PushTouchEnd(int id, bool cancelled = false);

  // Applies what was pushed since the last frame; called by the frame loop at the start of a frame.
  void BeginFrame();

  Vec2 MousePosition() const { return mouse_; }  // bottom-left origin
  bool MouseHeld() const { return held_; }
  bool MouseDownThisFrame() const { return downThisFrame_; }
  bool MouseUpThisFrame() const { return upThisFrame_; }
  const std::vector<Touch>& Touches() const { return touches_; }

  // The same positions with a top-left origin, for UI hit tests.
  Vec2 ToTopLeft(Vec2 bottomLeft) const { return {bottomLeft.x, static_cast<float>(height_) - bottomLeft.y}; }

 private:
  struct Event {
    enum Kind { MouseDown, MouseMove, MouseUp, TouchBegin, TouchMove, TouchEnd, TouchCancel } kind;
    int id;
    Vec2 pos;
  };
  Vec2 FromTopLeft(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

  int width_ = 540, height_ = 960;
  std::vector<Event> queue_;
  Vec2 mouse_;
  bool held_ = false, downThisFrame_ = false, upThisFrame_ = false;
  std::vector<Touch> touches_;
};

}  // namespace fc
