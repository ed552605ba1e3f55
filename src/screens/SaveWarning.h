#pragma once
// The warning on the main screen while the game cannot be saved ("The game cannot be saved: the disk
// is full"): what is earned meanwhile is kept in memory and written once the store can write again,
// and the player should know not to close the game until then.
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace fc {

class Text;

class SaveWarning final : public Component {
 public:
  SaveWarning() { WantFrames(); }
  static void Describe(TypeBuilder<SaveWarning>& t);

  std::string label = "SaveWarning";  // child path of the label, hidden while all is saved
  std::string message = "The game cannot be saved: ";

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  SceneObject* label_ = nullptr;
  std::string shown_;
};

}  // namespace fc
