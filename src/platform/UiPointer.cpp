/*
 * Process sorts each frame's mouse and touch input into Down, Drag and Up, which share pressed_,
 * the id of the object taken at the press. Drag and Up look that object up again through Pressed
 * and leave it alone when the lookup gives null. An id of 0 means nothing is held.
 */
#include "platform/UiPointer.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "platform/UiLayout.h"

namespace fc {

SceneObject* UiPointer::Pressed() const {
  Scene* s = engine_.CurrentScene();
  return s && pressed_ ? s->ById(pressed_) : nullptr;
}

void UiPointer::Down(Vec2 topLeft) {
  Scene* s = engine_.CurrentScene();
  if (!s) return;
  Input& in = engine_.GetInput();
  SceneObject* hit = UiLayout::HitTest(*s, topLeft, in.ScreenWidth(), in.ScreenHeight());
  pressed_ = hit ? hit->Id() : 0;
  if (hit)
    if (auto* b = hit->Get<Button>(); b && b->IsInteractable()) b->pressedNow = true;
  // A press on a slider sets its value at once, before the pointer moves.
  Drag(topLeft);
}

void UiPointer::Drag(Vec2 topLeft) {
  SceneObject* o = Pressed();
  if (!o) return;
  if (auto* sl = o->Get<Slider>(); sl && sl->interactable) {
    Input& in = engine_.GetInput();
    ScreenRect r = UiLayout::RectOf(*o, in.ScreenWidth(), in.ScreenHeight());
    // A slider from 0 to 10 drawn 200 pixels wide from x = 100 gets 2.5 at x = 150. Past the edges
    // the fraction leaves 0..1 and is passed on unclamped.
    if (r.w > 0) sl->SetValue(sl->minValue + (sl->maxValue - sl->minValue) * ((topLeft.x - r.x) / r.w));
  }
}

void UiPointer::Up(Vec2 topLeft) {
  SceneObject* o = Pressed();
  // Cleared after the lookup, which reads it, and before the returns, so a release anywhere ends
  // the hold.
  pressed_ = 0;
  if (!o) return;
  if (auto* b = o->Get<Button>()) b->pressedNow = false;
  Scene* s = engine_.CurrentScene();
  Input& in = engine_.GetInput();
  if (UiLayout::HitTest(*s, topLeft, in.ScreenWidth(), in.ScreenHeight()) != o) return;  // released elsewhere
  if (auto* b = o->Get<Button>())
    b->Press();
  else if (auto* t = o->Get<Toggle>())
    t->Press();
}

void UiPointer::Process() {
  Input& in = engine_.GetInput();
  // The mouse, and the first finger on a touch screen, drive the UI.
  if (in.MouseDownThisFrame())
    Down(in.ToTopLeft(in.MousePosition()));
  else if (in.MouseHeld() && pressed_ && !touching_)
    Drag(in.ToTopLeft(in.MousePosition()));
  // Not part of the chain above: a press and release within one frame run Down, then Up.
  if (in.MouseUpThisFrame()) Up(in.ToTopLeft(in.MousePosition()));
  for (const Touch& t : in.Touches()) {
    if (t.phase == TouchPhase::Began && !touching_) {
      touching_ = true;
      finger_ = t.fingerId;
      Down(in.ToTopLeft(t.position));
    } else if (t.fingerId == finger_ && touching_) {
      if (t.phase == TouchPhase::Moved) Drag(in.ToTopLeft(t.position));
      if (t.phase == TouchPhase::Ended) {
        touching_ = false;
        Up(in.ToTopLeft(t.position));
      } else if (t.phase == TouchPhase::Cancelled) {
        // A cancelled touch lets go without calling Press.
        touching_ = false;
        if (auto* o = Pressed())
          if (auto* b = o->Get<Button>()) b->pressedNow = false;
        pressed_ = 0;
      }
    }
  }
}

}  // namespace fc
