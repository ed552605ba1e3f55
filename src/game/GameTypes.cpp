#include "game/GameTypes.h"

#include "platform/Registry.h"

namespace fc {

void RegisterGameTypes(Registry& registry) { (void)registry; }

}  // namespace fc
