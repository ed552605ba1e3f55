// What answers a payment: a "+amount" over the space, a coin that does not rattle, a ring while a car
// is served; and all of it only drawn and heard, the game and its save as they would be without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/MainField.h"
#include "platform/KeyValueStore.h"
#include "render/FrameRenderer.h"
#include "render/PlaceFeedback.h"
#include "render/RenderFixture.h"

namespace fc::test {
namespace {

void FullStation(TestEngine& t) {
  for (int n = 0; n < 4; ++n) t.store().SetInt("Pump_" + std::to_string(n) + "_Lvl", 1);
  for (int n = 0; n < 6; ++n) t.store().SetInt("Building_" + std::to_string(n) + "_Lvl", 1);
  // A pump's payment with a suffix, one without.
  t.store().SetString("Pump_0_PumpMoneyByCycle", "1,5 k");
  t.store().SetString("Pump_1_PumpMoneyByCycle", "125 ");
}

int Coins(const TestEngine& t) {
  int n = 0;
  for (const auto& p : const_cast<TestEngine&>(t).audio().PlayedClips()) n += p.clip == "payment";
  return n;
}

TEST(PlaceFeedback, EachPaymentRisesInTheMoneysNotationAndTheCoinRingsAtMostEveryThirdOfASecond) {
  MainFieldFrame f(540, 960, false, FullStation);
  PlaceFeedback& feedback = f.Frame().Renderer().Feedback();
  std::set<std::string> texts;
  long lastCoinFrame = -1000, frames = 0, closest = 1000;
  int coins = 0;
  for (; frames < 60L * 30; ++frames) {
    f.Engine().Frames(1);
    f.Draw();
    for (const PlaceFeedback::Rising& r : feedback.RisingNow()) {
      texts.insert(r.text);
      EXPECT_LT(TicksToSeconds(f.Engine().engine().Now() - r.since), PlaceFeedback::kRiseSeconds) << r.text;
    }
    if (int now = Coins(f.Engine()); now > coins) {
      EXPECT_EQ(now, coins + 1);
      closest = std::min(closest, frames - lastCoinFrame);
      lastCoinFrame = frames;
      coins = now;
    }
  }
  EXPECT_TRUE(texts.contains("+1,5 k")) << "the pump paying 1,5 k";
  EXPECT_TRUE(texts.contains("+125")) << "the pump paying 125, without the blank of its empty suffix";
  // The full station is paid several times a second; the coin rings, but not for each.
  EXPECT_GT(coins, 30);
  EXPECT_LT(coins, 30 / PlaceFeedback::kCoinPause + 2);
  EXPECT_GE(closest, static_cast<long>(PlaceFeedback::kCoinPause * 60));
}

TEST(PlaceFeedback, DrawingItLeavesTheGameAndItsSaveAsTheyWouldBeWithout) {
  auto play = [](bool drawn) {
    MainFieldFrame f(540, 960, false, FullStation);
    for (int frame = 0; frame < 60 * 20; ++frame) {
      f.Engine().Frames(1);
      if (drawn) f.Draw();
    }
    std::map<std::string, std::string> saved;
    for (const std::string& key : f.Engine().store().Keys())
      saved[key] =
          f.Engine().store().GetString(key, "") + "/" + std::to_string(f.Engine().store().GetInt(key, 0));
    return std::make_pair(f.GetScene().FindComponent<MainField>()->wallet.TotalMoney, saved);
  };
  auto drawn = play(true), plain = play(false);
  EXPECT_EQ(drawn.first, plain.first);
  EXPECT_EQ(drawn.second, plain.second);
}

}  // namespace
}  // namespace fc::test
