/*
 * Ties three field names to the offer's members; the class has no behaviour of its own.
 */
#include "boosts/RewardOffer.h"

#include "platform/Registry.h"

namespace fc {

void RewardOffer::Describe(TypeBuilder<RewardOffer>& t) {
  t.Field("Duration", &RewardOffer::Duration)
      .Field("Multiplier", &RewardOffer::Multiplier)
      .Field("Income", &RewardOffer::Income);
}

}  // namespace fc
