// The sound step of the start-up: the saved sound choice applied to the listener, through the same
// switch the settings use, which also shows the matching sound button.
#include "game/MainField.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "screens/UIController.h"

namespace fc {

UIController* MainField::FindUIController() const {
  SceneObject* camera = GetScene().FindAny("Main Camera");
  return camera ? camera->Get<UIController>() : nullptr;
}

void MainField::InitSound() {
  if (UIController* ui = FindUIController()) {
    if (soundStatus)
      ui->onSound();
    else
      ui->offSound();
    return;
  }
  // A scene without the switch still honours the choice.
  GetLog().Write("No UIController on \"Main Camera\": the sound is set without its buttons");
  if (Audio* audio = GetEngine().Svc().audio) audio->SetListenerVolume(soundStatus ? 1.0f : 0.0f);
}

}  // namespace fc
