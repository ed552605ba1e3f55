#pragma once
// A passing car on the left lane: it only drives by, at the road's speed, and is removed by its
// animation at the end of the road.
#include "station/RoadCar.h"

namespace fc {

class LeftCar final : public RoadCar {
 public:
  static void Describe(TypeBuilder<LeftCar>& t);
};

}  // namespace fc
