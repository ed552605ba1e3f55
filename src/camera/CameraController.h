#pragma once
// What the two camera controllers, by mouse and by touch, share: the drag speeds, the ground bounds the
// camera stays within, and the test whether a UI screen is open and owns the pointer.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace fc {

class CameraController : public Component {
 public:
  // True while any object tagged `canvasTag` is active: a UI screen is open and owns the pointer.
  bool AnyCanvasIsActive() const;

  float horizontalMoveSpeed = 0.05f;
  float moveSpeed;
  std::string canvasTag = "UI";
  Vec2 xBoundaries{-30, 10};
  Vec2 zBoundaries{-14, 54};

 protected:
  explicit CameraController(float defaultMoveSpeed) : moveSpeed(defaultMoveSpeed) { WantFrames(); }

  // Drags the camera against the pointer from one screen position to another, within the bounds.
  void Drag(Vec2 from, Vec2 to);

  // Registers the shared fields and the UI test under the derived type's name.
  template <class D>
  static void DescribeShared(TypeBuilder<D>& t) {
    t.template Field<float>("horizontalMoveSpeed", &D::horizontalMoveSpeed)
        .template Field<float>("moveSpeed", &D::moveSpeed)
        .template Field<std::string>("canvasTag", &D::canvasTag)
        .template Field<Vec2>("xBoundaries", &D::xBoundaries)
        .template Field<Vec2>("zBoundaries", &D::zBoundaries)
        .Op("AnyCanvasIsActive", static_cast<bool (D::*)() const>(&D::AnyCanvasIsActive));
  }
};

}  // namespace fc
