#pragma once
// The car source of the single-pump scene (on the object "CarSpawner"): the leaving car asks it for
// the next one, so exactly one car is in the scene at a time.
#include <string>

#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;

class SpawnCar final : public Component {
 public:
  static void Describe(TypeBuilder<SpawnCar>& t);

  std::string PoliceCar;  // the car template copied for each new car

  void SpawnACar();
};

}  // namespace fc
