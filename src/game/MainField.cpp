#include "game/MainField.h"

#include "core/Amount.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

namespace fc {

MainField::MainField() {
  for (std::size_t i = 0; i < NumbersDesignations.size(); ++i)
    NumbersDesignations[i] = std::string(amount::kNumbersDesignations[i]);
  BuffsTypes = {"Acceleration", "Improve", "Income"};
  DurationBuffsTypes = {"60 4 1 minute", "90 3 1.5 minutes", "120 2 2 minutes"};
  IncomeBuffMultipliers = {2, 4, 6};
  // Camera targets and construction-cloud positions of the places, by place number.
  pumpPositions = {Vec3{-7.284102f, 16.8f, 36.70367f}, Vec3{-11.17169f, 16.8f, 36.0415f},
                   Vec3{-16.13988f, 16.8f, 36.76294f}, Vec3{-19.16785f, 16.8f, 36.05667f}};
  pumpCloudPositions = {Vec3{-1.93f, 6.57f, 29.75f}, Vec3{-4.71f, 6.57f, 29.75f}, Vec3{-8.62f, 6.57f, 29.75f},
                        Vec3{-13.58f, 6.57f, 29.75f}};
  buildPositions = {Vec3{-11.1219f, 16.8f, 23.86988f},   Vec3{-11.89192f, 16.8f, 11.91979f},
                    Vec3{-12.05644f, 16.8f, -1.012611f}, Vec3{4.490681f, 16.8f, -1.089347f},
                    Vec3{4.456475f, 16.8f, 16.57367f},   Vec3{6.072735f, 16.8f, 32.68029f}};
  buildCloudPositions = {Vec3{-5.11f, 6.57f, 16.53f}, Vec3{-5.11f, 6.57f, 3.83f},
                         Vec3{-5.11f, 6.57f, -9.59f}, Vec3{11.45f, 6.57f, -8.02f},
                         Vec3{11.45f, 6.57f, 8.99f},  Vec3{11.45f, 6.57f, 26.34f}};
}

void MainField::Describe(TypeBuilder<MainField>& t) {
  DescribeAmounts(t);
  DescribeWallet(t);
  DescribeStartUp(t);
  DescribeSavedGame(t);
  DescribeBoosts(t);
  DescribeShop(t);
  DescribeWelcome(t);
  DescribeScreens(t);
  DescribeTraffic(t);
  DescribeProfit(t);
  DescribeConstruction(t);
  DescribeAnalytics(t);
  DescribeLocalization(t);
  DescribeOffers(t);
  DescribeTutorial(t);
}

KeyValueStore& MainField::Store() const {
  return *GetEngine().Svc().store;
}

void MainField::OnCreate() {
  // The scene's price and profit lists are written with a decimal comma, like every amount built into
  // the game; from here on they are in the device locale's notation.
  for (auto* list : {&PumpsProfits, &PumpsBuldPrices, &BuildingsProfits, &BuildingsBuldPrices})
    for (std::string& a : *list) a = BuiltIn(a);
}

}  // namespace fc
