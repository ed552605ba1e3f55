#include "platform/Camera.h"

#include "platform/Scene.h"

namespace fc {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("background", &Camera::background);
}

Camera* Camera::Main(const Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag("MainCamera", false))
    if (auto* c = o->Get<Camera>()) return c;
  return scene.FindComponent<Camera>();
}

}  // namespace fc
