/*
 * Registers passing cars with just the speed description that Car uses too.
 */
#include "station/LeftCar.h"

#include "game/MainField.h"
#include "platform/Animator.h"

namespace fc {

void LeftCar::Describe(TypeBuilder<LeftCar>& t) {
  DescribeSpeed(t);
}

}  // namespace fc
