#pragma once
// Ray casts against box colliders. A ray that starts inside a collider does not hit it, so a car's ray
// from its own position sees the car ahead, not itself.
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;

class BoxCollider final : public Component {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);
  Vec3 center;         // in the object's space
  Vec3 size{1, 1, 1};  // in the object's space
};

struct RaycastHit {
  SceneObject* object = nullptr;
  float distance = 0;
};

// The nearest collider, active in the scene, that the ray from `origin` along `direction` meets within
// `maxDistance`.
std::optional<RaycastHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace fc
