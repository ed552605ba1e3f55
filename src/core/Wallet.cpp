#include "core/Wallet.h"

#include "core/Amount.h"

namespace fc {

void Wallet::Add(std::string_view amount, const NumberSymbols& symbols) {
  amount::CheckWalletAmount(amount, symbols);
  amount::AmountFields f = amount::Split(amount);
  std::string current = amount::Add(CurrentMoney, f.number, f.suffix, symbols);
  std::string total = amount::Add(TotalMoney, f.number, f.suffix, symbols);
  CurrentMoney = std::move(current);
  TotalMoney = std::move(total);
}

void Wallet::Subtract(std::string_view amount, const NumberSymbols& symbols) {
  amount::CheckWalletAmount(amount, symbols);
  amount::AmountFields f = amount::Split(amount);
  CurrentMoney = amount::Subtract(CurrentMoney, f.number, f.suffix, symbols);
}

}  // namespace fc
