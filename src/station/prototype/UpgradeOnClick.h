#pragma once
// The upgrade button of the single-pump scene: a press buys the pump's next level, and the button's
// label shows the level, the money per car and the next price.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class SceneObject;
class Text;

class UpgradeOnClick final : public Component {
 public:
  static void Describe(TypeBuilder<UpgradeOnClick>& t);

  SceneObject* MainPlane = nullptr;
  int UpgradePrice = 0;
  int MoneyByCar = 0;
  int TRKLevel = 0;
  Text* ButtonText = nullptr;

  void HandleUpgradeEvent();

 protected:
  void OnCreate() override;
};

}  // namespace fc
