// The diamond shop: four timed boosts and two lasting extensions of the offline-earnings cap, each
// bound to a button that passes its price (or the extension's length). Every item checks the balance
// first and does nothing at all when it is short.
#include "game/MainField.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace fc {

namespace {

void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

// Takes `price` diamonds and stores the balance; false, with nothing changed, when they are short.
static bool Spend(MainField& m, int price) {
  if (m.wallet.DiamondsCount < price) return false;
  m.wallet.DiamondsCount -= price;
  m.Store().SetInt("DiamondsCount", m.wallet.DiamondsCount);
  return true;
}

static void PlayTickTock(AudioSource* source) {
  if (source) source->Play();
}

void MainField::ImproveProcessingByTime(int cost) {
  // The price also names the item; the shop sells no speed boost at any other price.
  struct Item {
    SceneObject* timer;
    SceneObject* button;
    int multiplier, seconds;
    const char* event;
  };
  std::optional<Item> item;
  if (cost == 265) item = Item{SpeedBonusTimerX5, ButtonSpeedX5, 5, 900, "increaseTheSpeedX5"};
  if (cost == 55) item = Item{SpeedBonusTimerX2, ButtonSpeedX2, 2, 420, "increaseTheSpeedX2"};
  if (!item) {
    GetLog().Write("ImproveProcessingByTime: no speed boost costs " + std::to_string(cost) + " diamonds");
    return;
  }
  if (!Spend(*this, cost)) return;
  SendMoneyInCanvas();
  PlayTickTock(TickTockSoundSource);
  SendEvent(item->event);
  Show(item->timer, true);
  Show(item->button, false);
  StartRoutine(BonusTimer(item->seconds, item->button, item->timer));
  ImproveProcessingByTimeWithMultiplier(item->seconds, item->multiplier, false);
}

// The two income boosts differ in their elements, factor, length and event only.
static void BuyIncomeBoost(MainField& m, int cost, SceneObject* timer, SceneObject* button, int multiplier,
                           int seconds, const char* event) {
  if (!Spend(m, cost)) return;
  PlayTickTock(m.TickTockSoundSource);
  Show(timer, true);
  Show(button, false);
  m.SendMoneyInCanvas();
  m.StartRoutine(m.BonusTimer(seconds, button, timer));
  m.ImproveMoneyByTime(seconds, multiplier, false);
  m.SendEvent(event);
}

void MainField::ImproveMoneyByTimeX5(int cost) {
  BuyIncomeBoost(*this, cost, IncomeBonusTimerX5, ButtonIncomeX5, 5, 900, "increaseIncomeX5");
}

void MainField::ImproveMoneyByTimeX2(int cost) {
  BuyIncomeBoost(*this, cost, IncomeBonusTimerX2, ButtonIncomeX2, 2, 420, "increaseIncomeX2");
}

void MainField::ImproveOfflineProfitTime(int additionalTimeInMinutes) {
  int price = additionalTimeInMinutes == 30 ? 420 : additionalTimeInMinutes == 90 ? 870 : 0;
  if (price == 0) {
    GetLog().Write("ImproveOfflineProfitTime: the shop sells no extension of " +
                   std::to_string(additionalTimeInMinutes) + " minutes");
    return;
  }
  if (wallet.DiamondsCount < price) return;
  wallet.DiamondsCount -= price;
  MaxOfflineMinutes += additionalTimeInMinutes;
  Store().SetInt("MaxOfflineMinutes", MaxOfflineMinutes);
  Store().SetInt("DiamondsCount", wallet.DiamondsCount);
  SendMoneyInCanvas();
  SendEvent(additionalTimeInMinutes == 30 ? "improveOfflineProfitTimeBy30" : "improveOfflineProfitTimeBy90");
}

void MainField::DescribeShop(TypeBuilder<MainField>& t) {
  t.Field("TickTockSoundSource", &MainField::TickTockSoundSource)
      .Op("ImproveProcessingByTime", &MainField::ImproveProcessingByTime)
      .Op("ImproveMoneyByTimeX5", &MainField::ImproveMoneyByTimeX5)
      .Op("ImproveMoneyByTimeX2", &MainField::ImproveMoneyByTimeX2)
      .Op("ImproveOfflineProfitTime", &MainField::ImproveOfflineProfitTime);
}

}  // namespace fc
