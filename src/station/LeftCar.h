#pragma once
// A passing car on the left lane: it only drives by, at the road's speed, and is removed by its
// animation at the end of the road.
#include <cstdint>
#include <limits>

#include "station/RoadCar.h"

namespace fc {

class LeftCar final : public RoadCar {
 public:
  static void Describe(TypeBuilder<LeftCar>& t);

 protected:
  // Its step only follows the speed factor: once it has, the next ones do nothing while the factor stays.
  void OnFrame() override {
    RoadCar::OnFrame();
    if (SpeedFollowed()) SleepFrames(std::numeric_limits<std::int64_t>::max(), SpeedFactor());
  }
};

}  // namespace fc
