#pragma once
// The offer an offer popup shows now: the offer routine writes it when it fills the popup, and the
// popup's claim reads it back. A boost offer uses the duration and the multiplier, the income offer
// the sum.
#include <string>

#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;

class RewardOffer final : public Component {
 public:
  static void Describe(TypeBuilder<RewardOffer>& t);

  int Duration = 0;    // seconds
  int Multiplier = 0;  // the boost's factor
  std::string Income;  // an amount text
};

}  // namespace fc
