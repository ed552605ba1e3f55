#pragma once
// Dragging with the primary mouse button drags the view; the scene starts with the camera at its
// start position.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;

class CameraMoveByMouse final : public Component {
 public:
  static void Describe(TypeBuilder<CameraMoveByMouse>& t);
  CameraMoveByMouse() { WantFrames(); }

  static constexpr Vec3 kStartPosition{-17.95222f, 16.8f, 40.70101f};

  bool AnyCanvasIsActive() const;

  float horizontalMoveSpeed = 0.05f;
  float moveSpeed = 0.1f;
  Vec3 mouseStart;
  std::string canvasTag = "UI";
  Vec2 xBoundaries{-30, 10};
  Vec2 zBoundaries{-14, 54};
  Vec3 lastPosition;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace fc
