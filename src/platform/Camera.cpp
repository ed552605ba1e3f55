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
  // Asked for several times a frame: the cameras themselves, without a list of tagged objects.
  Camera* first = nullptr;
  for (Component* c : scene.ComponentsOf(typeid(Camera))) {
    if (!c->IsActive()) continue;
    if (c->Object().Tag() == "MainCamera") return static_cast<Camera*>(c);
    if (!first) first = static_cast<Camera*>(c);
  }
  return first;
}

}  // namespace fc
