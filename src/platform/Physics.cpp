#include "platform/Physics.h"

#include <cmath>
#include <limits>

#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

std::optional<RaycastHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance) {
  Vec3 dir = direction.Normalized();
  std::optional<RaycastHit> best;
  for (Component* c : scene.ComponentsOf(typeid(BoxCollider))) {
    if (!c->IsActive()) continue;
    auto* box = static_cast<BoxCollider*>(c);
    const Transform& t = box->Object().GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 half{std::fabs(box->size.x * scale.x) * 0.5f, std::fabs(box->size.y * scale.y) * 0.5f,
              std::fabs(box->size.z * scale.z) * 0.5f};
    Vec3 centre = t.TransformPoint(box->center);
    // Most boxes are nowhere near the ray: a sphere around each rules them out before the exact test.
    Vec3 toCentre = centre - origin;
    float radius = half.Length();
    float along = Vec3::Dot(toCentre, dir);
    if (along < -radius || along > maxDistance + radius) continue;
    Vec3 off = toCentre - dir * along;
    if (Vec3::Dot(off, off) > radius * radius) continue;
    // Into the box's own frame, where it is axis-aligned.
    Quat inv = t.Rotation().Inverse();
    Vec3 o = inv.Rotate(origin - centre);
    Vec3 d = inv.Rotate(dir);
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {half.x, half.y, half.z};
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      if (std::fabs(da[k]) < 1e-8f) {
        if (oa[k] < -ha[k] || oa[k] > ha[k]) miss = true;
        continue;
      }
      float t1 = (-ha[k] - oa[k]) / da[k];
      float t2 = (ha[k] - oa[k]) / da[k];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::fmax(tmin, t1);
      tmax = std::fmin(tmax, t2);
      if (tmin > tmax) miss = true;
    }
    if (miss || tmin <= 0 || tmin > maxDistance) continue;  // behind, inside, or too far
    if (!best || tmin < best->distance) best = RaycastHit{&box->Object(), tmin};
  }
  return best;
}

}  // namespace fc
