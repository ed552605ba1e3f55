/*
 * Checks that the memory store lists its keys sorted and keeps one value per key, whose kind
 * follows the latest set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyValueStore.h"

namespace fc {
namespace {

TEST(MemoryStore, KeysComeInOrderWhateverTheOrderTheyWereSetIn) {
  MemoryStore store;
  store.SetString("TotalMoney", "1 k");
  store.SetInt("Pump_0_Lvl", 3);
  store.SetString("CurrentMoney", "5 ");
  store.SetString("CurrentMoneyRemainder", "0 ");
  store.SetInt("Building_1_Lvl", 1);
  // Replaces the number 3 under the same key, so GetInt below finds no number there and returns
  // its default, -1.
  store.SetString("Pump_0_Lvl", "changed kind");  // set again, now a text
  store.SetString("CurrentMoney", "a longer text than the first one held");
  store.DeleteKey("Building_1_Lvl");
  // Deleting a key that was never set leaves the list as it is.
  store.DeleteKey("never set");
  EXPECT_EQ(store.Keys(),
            (std::vector<std::string>{"CurrentMoney", "CurrentMoneyRemainder", "Pump_0_Lvl", "TotalMoney"}));
  EXPECT_EQ(store.GetString("CurrentMoney", ""), "a longer text than the first one held");
  EXPECT_EQ(store.KindOf("Pump_0_Lvl"), KeyValueStore::Kind::Text);
  EXPECT_EQ(store.GetInt("Pump_0_Lvl", -1), -1);
  EXPECT_EQ(store.KindOf("Building_1_Lvl"), KeyValueStore::Kind::None);
}

}  // namespace
}  // namespace fc
