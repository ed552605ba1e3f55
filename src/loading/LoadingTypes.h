#pragma once
// The component types of the first scene and the loading screen.
namespace fc {

class Registry;

void RegisterLoadingTypes(Registry& registry);

}  // namespace fc
