// The sound and tutorial steps of the start-up, and the tutorial's hand-over after a construction.
#include "game/MainField.h"

namespace fc {

// Applying the saved sound choice comes with the screens' sound switch.
void MainField::InitSound() {}

// The first-run tutorial comes with its own feature.
void MainField::InitTutorial() {}
void MainField::TutorialAfterConstruction() {}

}  // namespace fc
