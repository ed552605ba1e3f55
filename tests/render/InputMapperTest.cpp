// SDL's pointer events reach the engine's input as the window's pixels, with small finger ids.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/Input.h"
#include "render/InputMapper.h"

namespace fc::test {
namespace {

// The event is a union, so the type decides whether the motion or the button part is filled; x and
// y are in window units, counted from the top.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(InputMapperTest, WindowCoordinatesBecomeDrawnPixelsOnAHighDpiScreen) {
  Input in;
  in.SetScreenSize(1080, 1920);
  InputMapper m;
  // The drawn picture has twice the window's size each way, so (100, 200) becomes (200, 400) from
  // the top, and with y counted from the bottom (200, 1520).
  m.SetSizes(540, 960, 1080, 1920);
  float wheel = 0;
  EXPECT_TRUE(m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), in, wheel));
  in.BeginFrame();
  EXPECT_TRUE(in.MouseDownThisFrame());
  EXPECT_EQ(in.MousePosition(), (Vec2{200, 1920 - 400}));
  m.Handle(Mouse(SDL_MOUSEMOTION, 110, 200), in, wheel);
  m.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 210), in, wheel);
  // The move and the release fall in the same frame, and the position read is that of the later
  // event.
  in.BeginFrame();
  EXPECT_TRUE(in.MouseUpThisFrame());
  EXPECT_EQ(in.MousePosition(), (Vec2{240, 1920 - 420})) << "released where the button came up";
  // A touch screen's copy of a touch as a mouse is left out: the finger events carry it.
  EXPECT_FALSE(m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), in, wheel));
  in.BeginFrame();
  EXPECT_FALSE(in.MouseHeld());
}

TEST(InputMapperTest, FingersGetTheLowestFreeIdAndMoveInPixels) {
  Input in;
  InputMapper m;
  m.SetSizes(540, 960, 540, 960);
  float wheel = 0;
  // This id does not fit in 32 bits, yet the touch gets the id 0.
  m.Handle(Finger(SDL_FINGERDOWN, 912345678901LL, 0.5f, 0.5f), in, wheel);
  m.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), in, wheel);
  in.BeginFrame();
  ASSERT_EQ(in.Touches().size(), 2u);
  EXPECT_EQ(in.Touches()[0].fingerId, 0);
  EXPECT_EQ(in.Touches()[1].fingerId, 1);
  // 0.25 * 540 = 135 across, and (1 - 0.75) * 960 = 240 up from the bottom.
  EXPECT_EQ(in.Touches()[1].position, (Vec2{135, 240}));
  m.Handle(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.75f), in, wheel);
  in.BeginFrame();
  EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Moved);
  // From 0.25 to 0.3 of the width is 0.05 * 540 = 27 pixels; the tolerance takes up float
  // rounding.
  EXPECT_NEAR(in.Touches()[1].deltaPosition.x, 27, 1e-3);
  m.Handle(Finger(SDL_FINGERUP, 912345678901LL, 0.5f, 0.5f), in, wheel);
  in.BeginFrame();
  in.BeginFrame();
  // The freed id 0 goes to the next finger.
  m.Handle(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), in, wheel);
  in.BeginFrame();
  ASSERT_EQ(in.Touches().size(), 2u);
  // The new finger comes second in the list though its id is the lower one, so a place in the list
  // is not a finger id.
  EXPECT_EQ(in.Touches()[1].fingerId, 0);
  EXPECT_FALSE(m.Handle(Finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f), in, wheel)) << "a finger never seen down";

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1.5f;
  // Handle adds to the caller's wheel value, 1.5 + 1.5 = 3, and takes it from preciseY, as the
  // whole-step field stays zero here.
  m.Handle(w, in, wheel);
  m.Handle(w, in, wheel);
  EXPECT_FLOAT_EQ(wheel, 3);
}

}  // namespace
}  // namespace fc::test
