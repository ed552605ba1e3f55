/*
 * Spends 265 of 300 diamonds, then checks that the next two calls leave the balance at 35 and add
 * no second clip. Clips and wallet are read once, after all three calls, so order matters.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

TEST(Shop, APurchasePlaysTheTickTockAndAShortBalancePlaysNothing) {
  TestEngine t(RegisterGameTypes, GameAssets());
  t.store().SetInt("DiamondsCount", 300);
  t.Load("MainField");
  t.Frames(1);
  auto* m = t.scene().FindComponent<MainField>();
  m->ImproveProcessingByTime(265);
  m->ImproveMoneyByTimeX5(530);  // 35 left
  m->ImproveOfflineProfitTime(30);
  auto played = t.audio().PlayedClips();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "ticktock");
  EXPECT_EQ(m->wallet.DiamondsCount, 35);
  EXPECT_EQ(m->MaxOfflineMinutes, 180);
}

}  // namespace
}  // namespace fc::test
