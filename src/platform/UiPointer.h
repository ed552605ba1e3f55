#pragma once
// Turns the primary pointer (mouse or first finger) into presses of buttons and toggles and drags of
// sliders: press down on a control, release over the same control, and it is pressed.
#include <cstdint>

#include "platform/Math.h"

namespace fc {

class Engine;
class SceneObject;

class UiPointer {
 public:
  explicit UiPointer(Engine& engine) : engine_(engine) {}
  // Call once a frame after input (the engine's onPointer hook).
  void Process();
  // The control the pointer went down on, while it is held.
  std::uint64_t PressedId() const { return pressed_; }

 private:
  void Down(Vec2 topLeft);
  void Up(Vec2 topLeft);
  void Drag(Vec2 topLeft);
  SceneObject* Pressed() const;

  Engine& engine_;
  std::uint64_t pressed_ = 0;
  bool touching_ = false;
  int finger_ = -1;
};

}  // namespace fc
