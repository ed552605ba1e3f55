#pragma once
// The money label of the single-pump scene: the integer under "Money" in decimal digits.
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;

class ShowMoney final : public Component {
 public:
  static void Describe(TypeBuilder<ShowMoney>& t);

  void SetMoney(int Money);

 protected:
  void OnStart() override;
};

}  // namespace fc
