#pragma once
// The loading screen: its spinner turns for `logoDuration` seconds, then the target scene is loaded in
// the background while the spinner keeps turning, and replaces this scene once it is ready. So the
// screen is shown at least `logoDuration` seconds, however fast the game scene could load.
//
// A load that fails (the scene file missing or malformed) stops the spinner and shows the reason on
// the screen, in `errorText`; the engine has written it to the log.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class SceneLoad;
class SceneObject;
class Text;

class LoadingScreenManager final : public Component {
 public:
  static constexpr const char* kFailedText = "The game could not be loaded.";
  static void Describe(TypeBuilder<LoadingScreenManager>& t);

  SceneObject* progressBar = nullptr;  // the spinner
  std::string targetScene;
  float rotationSpeed = 100;  // degrees a second
  float logoDuration = 3;     // seconds before the load begins
  Text* errorText = nullptr;  // shown only when the load fails

  Routine LoadScene();
  Routine RotateSlider();
  Routine RotateSliderLoad();
  // The background load once it has begun (null before).
  const SceneLoad* Load() const { return load_.get(); }

 protected:
  void OnStart() override;

 private:
  void TurnSpinner();
  void ShowFailure(const std::string& reason);

  std::shared_ptr<SceneLoad> load_;
};

}  // namespace fc
