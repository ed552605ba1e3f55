#pragma once
// A puff of the construction clouds. Its animation tells the waiting construction that the site is
// covered (SetBuildingProcessTrue) and hides the puff at its end (DestroyCloud); the next construction
// shows it again.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class MainField;

class CloudSprite final : public Component {
 public:
  static void Describe(TypeBuilder<CloudSprite>& t);

  fc::MainField* mainField = nullptr;

  void SetBuildingProcessTrue();
  void DestroyCloud();
};

}  // namespace fc
