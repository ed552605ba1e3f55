#pragma once

namespace fc {

class Registry;

// Registers the engine's own component types (Transform, Animator, colliders, UI widgets, camera, sound)
// and their fields and operations.
void RegisterEngineTypes(Registry& registry);

}  // namespace fc
