#pragma once
// The station's component types, the car controllers made from the layout and their state hook.
namespace fc {

class Registry;

void RegisterStationTypes(Registry& registry);

}  // namespace fc
