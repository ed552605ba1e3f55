#pragma once
// The animation controllers of the cars, made from the station layout of the scene: the road's
// waypoints (the children of "Road"), the pumps and buildings with their parking spaces (children
// "Space_k") and the two spawners, whose local space the cars drive in.
//
// Durations at speed 1 are those the profit estimate assumes: a pump visit's two drives take 5 s
// together, and a visit to building n its animation time plus 2.5 s. Every car drives the lanes it
// shares with others at one speed, so that none catches up with the one ahead; the time a visit has
// to spare it spends standing in its parking space.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Animator.h"
#include "station/Traffic.h"

namespace fc {

class Scene;
class Registry;

class CarRoutes {
 public:
  static constexpr std::string_view kCustomerController = "CustomerCar";
  static constexpr std::string_view kPassingController = "PassingCar";

  static constexpr float kEntrance = 2.5f;       // from the spawner to the entrance
  static constexpr float kToPump = 2.5f;         // entrance to the pump space: with the entrance, the time a
  static constexpr float kFromPump = 2.5f;       // space is held before its service begins
  static constexpr float kFromBuilding = 1.25f;  // backing out of a building space onto the lane
  static constexpr float kCruise = 14.0f;        // units a second on the open road
  // The customer cars' size on the ground (their templates' box), and the room each keeps before and
  // behind it and at its sides (cars park 1.14 apart at the two nearest pumps).
  static constexpr float kCarLength = 1.9f, kCarWidth = 0.9f, kSpacingLength = 0.1f, kSpacingWidth = 0.05f;
  // The animation time of each building's visit (the drive there is that plus 1.25 s).
  static constexpr std::array<float, 6> kBuildingAnimation = {1.0f, 3.75f, 5.8f, 10.0f, 11.0f, 13.75f};

  static std::shared_ptr<const AnimController> Customer(const Scene& scene);
  static std::shared_ptr<const AnimController> Passing(const Scene& scene);

  // Where the customers give way: the exit lane joins the right lane, which must never stop, only when
  // the lane is clear for a stretch before the merge. In the right spawner's space; none when the scene
  // has no such road.
  static std::vector<Traffic::GiveWay> GiveWays(const Scene& scene);

  // Registers both controllers as made by code, from the scene current when the first car needs one.
  static void Register(Registry& registry);
};

}  // namespace fc
