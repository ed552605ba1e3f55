// The sound step of the start-up: the saved sound choice applied to the listener.
#include "game/MainField.h"

namespace fc {

// Applying the saved sound choice comes with the screens' sound switch.
void MainField::InitSound() {}

}  // namespace fc
