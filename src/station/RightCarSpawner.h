#pragma once
// The right-lane spawner: customer cars (Car_1 to Car_22), which try the station.
#include "station/CarSpawner.h"

namespace fc {

class RightCarSpawner final : public CarSpawner {
 public:
  RightCarSpawner() : CarSpawner("") {}
  static void Describe(TypeBuilder<RightCarSpawner>& t) { DescribeSpawner(t); }
};

}  // namespace fc
