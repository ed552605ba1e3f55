#pragma once
// The left-lane spawner: passing cars (Car_1 1 to Car_22 1), which only drive by.
#include "station/CarSpawner.h"

namespace fc {

class LeftCarSpawner final : public CarSpawner {
 public:
  LeftCarSpawner() : CarSpawner(" 1") {}
  static void Describe(TypeBuilder<LeftCarSpawner>& t) { DescribeSpawner(t); }
};

}  // namespace fc
