// The timed boosts' part of the game manager: the timer elements that running boosts show, which items
// read to join them, and the multipliers.
#include "game/MainField.h"
#include "platform/Registry.h"

namespace fc {

// Resuming the boosts that were running at the last save comes with the timed boosts themselves; until
// then nothing is resumed at start-up.
void MainField::StartBonusTimers() {}

void MainField::DescribeBoosts(TypeBuilder<MainField>& t) {
  t.Field("SpeedBonusTimerX2", &MainField::SpeedBonusTimerX2)
      .Field("SpeedBonusTimerX5", &MainField::SpeedBonusTimerX5)
      .Field("IncomeBonusTimerX2", &MainField::IncomeBonusTimerX2)
      .Field("IncomeBonusTimerX5", &MainField::IncomeBonusTimerX5)
      .Field("GlobalBonusTimerAcceleration", &MainField::GlobalBonusTimerAcceleration)
      .Field("GlobalBonusTimerImprove", &MainField::GlobalBonusTimerImprove)
      .Field("ButtonSpeedX2", &MainField::ButtonSpeedX2)
      .Field("ButtonSpeedX5", &MainField::ButtonSpeedX5)
      .Field("ButtonIncomeX2", &MainField::ButtonIncomeX2)
      .Field("ButtonIncomeX5", &MainField::ButtonIncomeX5)
      .Field("GlobalBonusTimerAccelerationMultiplier", &MainField::GlobalBonusTimerAccelerationMultiplier)
      .Field("GlobalBonusTimerImproveMultiplier", &MainField::GlobalBonusTimerImproveMultiplier)
      .Field("globalTimerMultiplier", &MainField::globalTimerMultiplier)
      .Field("globalMoneyMultiplier", &MainField::globalMoneyMultiplier)
      .Op("StartBonusTimers", &MainField::StartBonusTimers);
}

}  // namespace fc
