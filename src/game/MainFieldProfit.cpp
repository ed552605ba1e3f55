// The profit per minute shown beside the money and stored for offline earnings.
#include "game/MainField.h"
#include "platform/Registry.h"

namespace fc {

// Until the station's pumps and services exist there is nothing to sum.
std::string MainField::CalculateCurrentProfit(bool) {
  CurrentProfitPerMinute = "0 ";
  return CurrentProfitPerMinute;
}

Routine MainField::RecalculateProfit(int) { co_return; }

void MainField::DescribeProfit(TypeBuilder<MainField>& t) { t.Op("CalculateCurrentProfit", &MainField::CalculateCurrentProfit); }

}  // namespace fc
