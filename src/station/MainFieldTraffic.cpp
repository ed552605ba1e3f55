// The game manager's part of the traffic: choosing a pump or a service for a car, and the car speed
// boost.
#include "game/MainField.h"
#include "platform/Registry.h"

namespace fc {

// Until the station's pumps and services exist, no car finds a place.
std::pair<SceneObject*, int> MainField::ChoosePump() { return {nullptr, -1}; }
std::pair<SceneObject*, int> MainField::ChooseService() { return {nullptr, -1}; }
Routine MainField::IncreaseCarsSpeed(int, int) { co_return; }

void MainField::DescribeTraffic(TypeBuilder<MainField>& t) { (void)t; }

}  // namespace fc
