// The wallet of the game manager: every income enters through AddMoney, every expense leaves through
// SubtractMoney, and the labels follow each change.
#include "game/MainField.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Text.h"

namespace fc {

namespace {
// The object's own text wins over those of its children. A null object or one without a text gives
// null, which SendMoneyInCanvas skips.
Text* LabelOf(SceneObject* o) {
  if (!o) return nullptr;
  if (auto* t = o->Get<Text>()) return t;
  auto all = o->GetInChildren<Text>(true);
  return all.empty() ? nullptr : all.front();
}
}  // namespace

// The money first, then its remainder: a kill between the two can count a settled hundredth twice,
// never lose it.
void MainField::AddMoney(const std::string& amount) {
  // Copied before Add changes the wallet, so that the comparisons below can tell whether a
  // remainder moved; one that did not costs no write.
  const std::string currentRemainder = wallet.CurrentMoneyRemainder,
                    totalRemainder = wallet.TotalMoneyRemainder;
  // Runs ahead of the first SetString, so an exception from it would leave the stored money as it
  // was.
  wallet.Add(amount, Numbers());
  KeyValueStore& s = Store();
  // Lives until the function returns, so its scope covers all the writes below and the label
  // update.
  KeyValueStore::Batch together(s);
  s.SetString("CurrentMoney", wallet.CurrentMoney);
  s.SetString("TotalMoney", wallet.TotalMoney);
  if (wallet.CurrentMoneyRemainder != currentRemainder)
    s.SetString("CurrentMoneyRemainder", wallet.CurrentMoneyRemainder);
  if (wallet.TotalMoneyRemainder != totalRemainder)
    s.SetString("TotalMoneyRemainder", wallet.TotalMoneyRemainder);
  SendMoneyInCanvas();
}

// Stores the current money and its remainder only. The stored TotalMoney is not touched, so
// spending does not lower it.
void MainField::SubtractMoney(const std::string& amount) {
  const std::string remainder = wallet.CurrentMoneyRemainder;
  wallet.Subtract(amount, Numbers());
  KeyValueStore::Batch together(Store());
  Store().SetString("CurrentMoney", wallet.CurrentMoney);
  if (wallet.CurrentMoneyRemainder != remainder)
    Store().SetString("CurrentMoneyRemainder", wallet.CurrentMoneyRemainder);
  SendMoneyInCanvas();
}

// Reads the wallet as it is now, so it has to be called after the change it should show. A missing
// label is skipped without affecting the other.
void MainField::SendMoneyInCanvas() {
  std::string profit = CalculateCurrentProfit(false);
  // Written into the label's own text, whose room a payment's text nearly always fits.
  if (Text* coins = LabelOf(CoinsField)) coins->text.assign(wallet.CurrentMoney).append(" (+").append(profit);
  // Rewritten with each payment too, although AddMoney and SubtractMoney leave the diamonds alone;
  // the one call therefore serves changes of either currency.
  if (Text* diamonds = LabelOf(DiamondsField)) diamonds->text = std::to_string(wallet.DiamondsCount);
}

void MainField::DescribeWallet(TypeBuilder<MainField>& t) {
  // These setters change the wallet alone: nothing is stored and no label follows. Whoever sets a
  // value this way has to call SendMoneyInCanvas to show it.
  t.Property<std::string>(
       "CurrentMoney", [](const MainField& m) { return m.wallet.CurrentMoney; },
       [](MainField& m, std::string v) { m.wallet.CurrentMoney = std::move(v); })
      .Property<std::string>(
          "TotalMoney", [](const MainField& m) { return m.wallet.TotalMoney; },
          [](MainField& m, std::string v) { m.wallet.TotalMoney = std::move(v); })
      .Property<std::string>(
          "CurrentMoneyRemainder", [](const MainField& m) { return m.wallet.CurrentMoneyRemainder; },
          [](MainField& m, std::string v) { m.wallet.CurrentMoneyRemainder = std::move(v); })
      .Property<std::string>(
          "TotalMoneyRemainder", [](const MainField& m) { return m.wallet.TotalMoneyRemainder; },
          [](MainField& m, std::string v) { m.wallet.TotalMoneyRemainder = std::move(v); })
      .Property<int>(
          "DiamondsCount", [](const MainField& m) { return m.wallet.DiamondsCount; },
          [](MainField& m, int v) { m.wallet.DiamondsCount = v; })
      .Field("CoinsField", &MainField::CoinsField)
      .Field("DiamondsField", &MainField::DiamondsField)
      .Op("AddMoney", &MainField::AddMoney)
      .Op("SubtractMoney", &MainField::SubtractMoney)
      .Op("SendMoneyInCanvas", &MainField::SendMoneyInCanvas);
}

}  // namespace fc
