#include "game/GameTypes.h"

#include "game/MainField.h"
#include "platform/Registry.h"

namespace fc {

void RegisterGameTypes(Registry& registry) { registry.Add<MainField>("MainField"); }

}  // namespace fc
