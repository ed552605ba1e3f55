// Drag, pinch and fly of the camera, driven through the engine's input as a window or script drives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "camera/CameraMoveByMouse.h"
#include "camera/CameraMoveByTouch.h"
#include "camera/CameraPan.h"
#include "camera/CameraTypes.h"
#include "platform/Camera.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [-17.95222, 16.8, 40.70101], "rotation": [48, 140, 0],
   "components": [
     {"type": "Camera", "orthographicSize": 12},
     {"type": "CameraMoveByTouch", "horizontalMoveSpeed": 13.5, "moveSpeed": 48, "zoomSpeed": 0.1},
     {"type": "CameraMoveByMouse", "horizontalMoveSpeed": 13.5, "moveSpeed": 48},
     {"type": "CameraPan", "startPosition": [0, 16.8, 0], "endPosition": [4, 16.8, 8], "panTime": 2}]},
  {"name": "ShopCanvas", "tag": "UI", "active": false, "children": [{"name": "Popup", "tag": "UI"}]}
]})";

std::filesystem::path CameraAssets() {
  // One folder a process: the test cases run in parallel processes.
  auto dir =
      std::filesystem::temp_directory_path() / ("forecourt_camera_test_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Camera.json") << kScene;
  return dir;
}

class CameraControlTest : public ::testing::Test {
 protected:
  CameraControlTest() : t(RegisterCameraTypes, CameraAssets()) {
    t.Load("Camera");
    t.Frames(1);
    cam = t.scene().FindPath("Main Camera");
    touch = cam->Get<CameraMoveByTouch>();
    mouse = cam->Get<CameraMoveByMouse>();
    pan = cam->Get<CameraPan>();
  }
  Vec3 Pos() const { return cam->GetTransform().Position(); }
  float Size() { return Camera::Main(t.scene())->orthographicSize; }
  Input& In() { return t.engine().GetInput(); }
  // One mouse drag from (x0, y0) to (x1, y1), top-left pixels, over three frames.
  void MouseDrag(float x0, float y0, float x1, float y1) {
    In().PushMouseDown(x0, y0);
    t.Frames(1);
    In().PushMouseMove(x1, y1);
    t.Frames(1);
    In().PushMouseUp();
    t.Frames(1);
  }
  void Pinch(float fromGap, float toGap) {
    In().PushTouchBegin(1, 270 - fromGap / 2, 480);
    In().PushTouchBegin(2, 270 + fromGap / 2, 480);
    t.Frames(1);
    In().PushTouchMove(1, 270 - toGap / 2, 480);
    In().PushTouchMove(2, 270 + toGap / 2, 480);
    t.Frames(1);
    In().PushTouchEnd(1);
    In().PushTouchEnd(2);
    t.Frames(2);
  }
  static void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }

  TestEngine t;
  SceneObject* cam;
  CameraMoveByTouch* touch;
  CameraMoveByMouse* mouse;
  CameraPan* pan;
};

TEST_F(CameraControlTest, MouseStartPutsTheCameraOnItsStartPosition) {
  EXPECT_EQ(Pos(), CameraMoveByMouse::kStartPosition);
}

TEST_F(CameraControlTest, MousePressMovesNothingAndHeldMotionPansAgainstThePointer) {
  Vec3 start = Pos();
  In().PushMouseDown(100, 500);
  t.Frames(1);
  EXPECT_EQ(Pos(), start);
  In().PushMouseMove(100 + 54, 500);  // a tenth of the width to the right
  t.Frames(1);
  // The camera goes a tenth of horizontalMoveSpeed to its own left, at the same height.
  Vec3 right = cam->GetTransform().Rotation().Rotate({1, 0, 0});
  Vec3 expected = start - right * 1.35f;
  ExpectNear(Pos(), {expected.x, start.y, expected.z});
  // Holding still moves nothing more; releasing ends the drag.
  t.Frames(1);
  ExpectNear(Pos(), {expected.x, start.y, expected.z});
  In().PushMouseUp();
  In().PushMouseMove(400, 100);
  t.Frames(2);
  ExpectNear(Pos(), {expected.x, start.y, expected.z});
}

TEST_F(CameraControlTest, DraggingUpTheScreenMovesTheCameraBackAlongItsView) {
  Vec3 start = Pos();
  MouseDrag(270, 600, 270, 504);  // upwards on the screen
  Vec3 fwd = cam->GetTransform().Forward();
  Vec3 moved = Pos() - start;
  EXPECT_LT(moved.x * fwd.x + moved.z * fwd.z, 0);  // the ground follows the pointer up, away
  EXPECT_FLOAT_EQ(Pos().y, start.y);
}

TEST_F(CameraControlTest, DragsStopAtTheBoundsAndNeverChangeTheHeight) {
  struct Case {
    const char* what;
    Vec3 from;
    float x0, y0, x1, y1;  // a drag, top-left pixels
    Vec3 expected;         // only the clamped coordinates are checked (NaN: not checked)
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      // Looking along +x/-z, the camera's right points to -x: dragging right pushes it to its left, +x.
      {"past x = 10", {9.5f, 16.8f, 20}, 0, 480, 540, 480, {10, 16.8f, nan}},
      {"past x = -30", {-29.5f, 16.8f, 20}, 540, 480, 0, 480, {-30, 16.8f, nan}},
      // Dragging down the screen moves the camera forward (+x, -z): z falls to its lower bound.
      {"past z = -14", {0, 16.8f, -13.5f}, 270, 0, 270, 960, {nan, 16.8f, -14}},
      {"past z = 54", {-20, 16.8f, 53.5f}, 270, 960, 270, 0, {nan, 16.8f, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cam->GetTransform().SetPosition(c.from);
    MouseDrag(c.x0, c.y0, c.x1, c.y1);
    Vec3 p = Pos();
    if (!std::isnan(c.expected.x)) {
      EXPECT_FLOAT_EQ(p.x, c.expected.x);
    }
    if (!std::isnan(c.expected.z)) {
      EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
    EXPECT_FLOAT_EQ(p.y, 16.8f);
  }
}

TEST_F(CameraControlTest, AnOpenUiScreenBlocksDragAndPinchAndFreezesTheTouchState) {
  t.scene().FindPath("ShopCanvas")->SetActive(true);
  EXPECT_TRUE(touch->AnyCanvasIsActive());
  EXPECT_TRUE(mouse->AnyCanvasIsActive());
  Vec3 start = Pos();
  float size = Size();
  int finger = touch->panFingerId;
  Vec2 last = touch->lastTouchPosition;
  MouseDrag(100, 100, 400, 800);
  In().PushTouchBegin(7, 100, 100);
  t.Frames(1);
  In().PushTouchMove(7, 300, 600);
  t.Frames(1);
  Pinch(100, 400);
  EXPECT_EQ(Pos(), start);
  EXPECT_EQ(Size(), size);
  EXPECT_EQ(touch->panFingerId, finger);
  EXPECT_EQ(touch->lastTouchPosition, last);
  EXPECT_FALSE(touch->isZooming);
  EXPECT_FALSE(touch->wasZoomingLastFrame);

  // A UI-tagged object inside an inactive parent does not block.
  t.scene().FindPath("ShopCanvas")->SetActive(false);
  EXPECT_FALSE(touch->AnyCanvasIsActive());

  // A pinch whose fingers lift while a screen is open is still a pinch until the screen closes.
  In().PushTouchEnd(7);
  t.Frames(1);
  In().PushTouchBegin(1, 200, 480);
  In().PushTouchBegin(2, 340, 480);
  t.Frames(1);
  t.scene().FindPath("ShopCanvas")->SetActive(true);
  In().PushTouchEnd(1);
  In().PushTouchEnd(2);
  t.Frames(3);
  EXPECT_TRUE(touch->isZooming);
  t.scene().FindPath("ShopCanvas")->SetActive(false);
  t.Frames(1);
  EXPECT_FALSE(touch->isZooming);
}

TEST_F(CameraControlTest, OneFingerPansOnlyWithTheFingerThatBegan) {
  Vec3 start = Pos();
  In().PushTouchBegin(3, 200, 400);
  t.Frames(1);
  EXPECT_EQ(touch->panFingerId, 3);
  EXPECT_EQ(touch->lastTouchPosition, (Vec2{200, 560}));  // bottom-left origin
  In().PushTouchMove(3, 254, 400);
  t.Frames(1);
  Vec3 afterPan = Pos();
  EXPECT_NE(afterPan, start);
  In().PushTouchEnd(3);
  t.Frames(1);
  EXPECT_EQ(touch->panFingerId, -1);

  // Finger 4 begins while a screen is open, so it never becomes the panning finger.
  t.scene().FindPath("ShopCanvas")->SetActive(true);
  In().PushTouchBegin(4, 100, 100);
  t.Frames(1);
  t.scene().FindPath("ShopCanvas")->SetActive(false);
  In().PushTouchMove(4, 400, 700);
  t.Frames(1);
  EXPECT_EQ(Pos(), afterPan);
}

TEST_F(CameraControlTest, PinchZoomsWithinTheDistanceLimits) {
  // The very first two-finger frame only records the midpoint.
  In().PushTouchBegin(1, 200, 480);
  In().PushTouchBegin(2, 340, 480);
  t.Frames(1);
  EXPECT_TRUE(touch->isZooming);
  EXPECT_EQ(touch->lastPanPosition, (Vec2{270, 480}));
  EXPECT_FLOAT_EQ(Size(), 12);
  In().PushTouchMove(1, 190, 480);
  In().PushTouchMove(2, 350, 480);  // 20 px wider: 2 units smaller
  t.Frames(1);
  EXPECT_FLOAT_EQ(Size(), 10);
  In().PushTouchEnd(1);
  In().PushTouchEnd(2);
  t.Frames(2);
  EXPECT_FALSE(touch->isZooming);

  Pinch(100, 500);  // spreading far: held at the smallest size
  EXPECT_FLOAT_EQ(Size(), 10);
  for (int i = 0; i < 3; ++i) Pinch(540, 0);  // pinching far in: held at the largest
  EXPECT_FLOAT_EQ(Size(), 100);
  Pinch(0, 300);
  EXPECT_FLOAT_EQ(Size(), 70);
}

TEST_F(CameraControlTest, AfterAPinchTheRemainingFingerDoesNotPanUntilAllAreLifted) {
  In().PushTouchBegin(1, 200, 480);
  In().PushTouchBegin(2, 340, 480);
  t.Frames(2);
  In().PushTouchEnd(2);
  t.Frames(1);
  Vec3 start = Pos();
  In().PushTouchMove(1, 400, 700);
  t.Frames(2);
  EXPECT_EQ(Pos(), start);
  EXPECT_TRUE(touch->isZooming);

  In().PushTouchEnd(1);
  t.Frames(2);
  EXPECT_FALSE(touch->isZooming);
  In().PushTouchBegin(5, 100, 480);
  t.Frames(1);
  In().PushTouchMove(5, 300, 480);
  t.Frames(1);
  EXPECT_NE(Pos(), start);
}

TEST_F(CameraControlTest, FlyWithZeroTimeLandsInItsFirstStep) {
  pan->FlyWithParams({1, 2, 3}, 0);
  EXPECT_EQ(Pos(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(pan->isPanning);
}

TEST_F(CameraControlTest, FlyEasesHalfWayAtHalfTimeAndLandsExactly) {
  Vec3 start = Pos();
  Vec3 end{0, 16.8f, 10};
  pan->FlyWithParams(end, 2);
  EXPECT_TRUE(pan->isPanning);
  EXPECT_EQ(Pos(), start);
  t.Seconds(0.5);
  ExpectNear(Pos(), start + (end - start) * 0.15625f, 0.05f);
  t.Seconds(0.5);
  ExpectNear(Pos(), start + (end - start) * 0.5f, 0.02f);
  t.Seconds(1.1);
  EXPECT_EQ(Pos(), end);
  EXPECT_FALSE(pan->isPanning);
}

TEST_F(CameraControlTest, FlyGoesFromItsOwnStartAndTwoFlightsBothRun) {
  pan->Fly();
  EXPECT_EQ(Pos(), pan->startPosition);  // not from where the camera was
  t.Seconds(0.5);
  pan->FlyWithParams({-10, 16.8f, 30}, 0.5f);
  t.Seconds(0.6);
  // The shorter flight has ended and cleared the flag while the first still moves the camera.
  EXPECT_FALSE(pan->isPanning);
  Vec3 mid = Pos();
  t.Seconds(0.2);
  EXPECT_NE(Pos(), mid);
  t.Seconds(1);
  EXPECT_EQ(Pos(), pan->endPosition);
}

TEST(CameraTypes, RegisteringTwiceIsHarmless) {
  Registry r;
  RegisterCameraTypes(r);
  RegisterCameraTypes(r);
  ASSERT_NE(r.Find("CameraMoveByTouch"), nullptr);
  EXPECT_NE(r.Find("CameraPan")->Op("FlyWithParams", 2), nullptr);
  EXPECT_NE(r.Find("CameraMoveByTouch")->Op("ZoomCamera", 2), nullptr);
}

}  // namespace
}  // namespace fc::test
