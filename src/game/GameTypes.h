#pragma once

namespace fc {

class Registry;

// Registers every component type of the game (the manager, station, boosts, UI, localization, camera)
// and the state hooks and animation controllers they bring.
void RegisterGameTypes(Registry& registry);

}  // namespace fc
