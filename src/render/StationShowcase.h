#pragma once
// The station at its fullest, for benchmarks and preview pictures: every pump and building built,
// cars waiting at their spaces and both lanes of the road busy with cars of every look.
#include <vector>

namespace fc {

class Scene;
class SceneObject;

class StationShowcase {
 public:
  // Shows every place, hides the placeholders and adds the cars. Returns the number of cars.
  static int Fill(Scene& scene);
  // Drives the lane cars on by `seconds` (they come round again at the road's ends).
  static void Drive(Scene& scene, float seconds);
};

}  // namespace fc
