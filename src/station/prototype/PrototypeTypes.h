#pragma once
// The component types of the single-pump scene.
namespace fc {

class Registry;

void RegisterPrototypeTypes(Registry& registry);

}  // namespace fc
