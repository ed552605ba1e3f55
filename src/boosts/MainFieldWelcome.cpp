// The welcome-back screen's entry point in the start-up.
#include "game/MainField.h"

namespace fc {

// Offline earnings and the welcome-back screen arrive with their own feature; the start-up already
// starts this routine where they belong, and for now it ends at once.
Routine MainField::ShowWelcomeCanvas() {
  co_return;
}

}  // namespace fc
