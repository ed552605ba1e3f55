// The reward offers' entry point, started once a pump exists.
#include "game/MainField.h"

namespace fc {

// The reward offers arrive with their own feature; the start-up and the first pump's construction
// already start this routine, which for now ends at once.
Routine MainField::ActivateBuffs() {
  co_return;
}

}  // namespace fc
