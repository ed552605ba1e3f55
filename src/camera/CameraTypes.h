#pragma once

namespace fc {

class Registry;

// Registers CameraMoveByTouch, CameraMoveByMouse and CameraPan. Calling it again does nothing, so both
// the game's registration and a test's set-up may call it.
void RegisterCameraTypes(Registry& registry);

}  // namespace fc
