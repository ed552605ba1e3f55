// The tutorial step of the start-up, and the tutorial's hand-over after a construction.
#include "game/MainField.h"

namespace fc {

// The first-run tutorial comes with its own feature.
void MainField::InitTutorial() {}
void MainField::TutorialAfterConstruction() {}

}  // namespace fc
