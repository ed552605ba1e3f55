#pragma once
// The right-lane spawner: customer cars (Car_1 to Car_22), which try the station. The cars it makes
// keep their distance from one another by the rules of its traffic (station/Traffic).
#include <memory>

#include "station/CarSpawner.h"
#include "station/Traffic.h"

namespace fc {

class RightCarSpawner final : public CarSpawner {
 public:
  RightCarSpawner() : CarSpawner("") {}
  static void Describe(TypeBuilder<RightCarSpawner>& t) { DescribeSpawner(t); }

  // Shared with its cars, which may outlive it by a moment as the scene ends.
  const std::shared_ptr<Traffic>& GetTraffic() const { return traffic_; }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<Traffic> traffic_;
};

}  // namespace fc
