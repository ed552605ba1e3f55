#pragma once
// A fill bar: a value mapped to an image's fill amount. When its scene starts it fills from empty to
// full in 101 steps of 0.1 s.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class Image;

class ProgressBar final : public Component {
 public:
  static void Describe(TypeBuilder<ProgressBar>& t);

  Image* fillImage = nullptr;
  float maxFill = 1;  // the value that means a full bar

  void SetFill(float percentage);
  Routine TestFill();

 protected:
  void OnStart() override;
};

}  // namespace fc
