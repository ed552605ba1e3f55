#pragma once
// The camera the world is seen through (orthographic in this game).
#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Camera final : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);
  // The scene's main camera: the active camera on an object tagged "MainCamera", else the first one.
  static Camera* Main(const Scene& scene);

  bool orthographic = true;
  float orthographicSize = 5;
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.55f, 0.75f, 0.45f, 1};
};

}  // namespace fc
