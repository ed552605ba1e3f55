#pragma once
// A lane's source of cars: an endless routine that copies a random one of the 22 car templates of its
// lane as a child of the spawner and then pauses 0.3 to 0.7 seconds, divided by its speed factor.
#include <set>
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace fc {

class CarSpawner : public Component {
 public:
  static constexpr int kTemplates = 22;

  std::string carTemplate;  // the template copied for the latest car
  float waitingTime = 0;    // the latest pause before the division by the speed factor
  int speedMultiplier = 1;

  Routine SpawnCar();
  // "Car_" + n + the lane's suffix.
  std::string TemplateName(int n) const;

 protected:
  // `templateSuffix` follows the number in the template names of the lane ("" or " 1").
  explicit CarSpawner(std::string templateSuffix) : suffix_(std::move(templateSuffix)) {}
  void OnCreate() override;

  template <class D>
  static void DescribeSpawner(TypeBuilder<D>& t) {
    t.template Field<std::string>("carTemplate", &CarSpawner::carTemplate)
        .template Field<float>("waitingTime", &CarSpawner::waitingTime)
        .template Field<int>("speedMultiplier", &CarSpawner::speedMultiplier)
        .Op("SpawnCar", static_cast<Routine (D::*)()>(&CarSpawner::SpawnCar));
  }

 private:
  std::string suffix_;
  std::set<std::string> reported_;  // missing templates already logged
};

}  // namespace fc
