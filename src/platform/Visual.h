#pragma once
// How a world object looks. The front end draws each active Visual as a procedural model of the kind
// named by `model`, at the object's world position, rotation and scale; nothing here draws.
//
// Models (the front end's catalogue; see render/WorldModels): "ground", "road", "forecourt",
// "pump" (a fuel pump island with its two spaces), "building" (`variant` 0..5: cafe, car wash, hot-dog
// stand, car service, pizza, ramen), "placeholder" (an unbuilt place), "car" (`variant` 1..22: its
// look), "cloud" (a construction puff), "box", "cylinder", "sign" (shows `label`).
#include <string>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class Visual final : public Component, public Alphable {
 public:
  static void Describe(TypeBuilder<Visual>& t);
  void SetAnimatedAlpha(float a) override { color.a = a; }

  std::string model = "box";
  int variant = 0;
  Vec3 size{1, 1, 1};  // in the object's space, before its scale
  Color color{0.8f, 0.8f, 0.8f, 1};
  Color accent{0.2f, 0.2f, 0.2f, 1};
  std::string label;
  int layer = 0;  // drawn after lower layers where they overlap (ground 0, road 1, ...)
};

}  // namespace fc
