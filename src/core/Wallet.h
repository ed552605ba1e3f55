#pragma once
// The player's money and diamonds. Money is an amount text; every income adds to both the spendable
// money and the total ever earned, every expense takes from the spendable money only.
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace fc {

struct Wallet {
  std::string CurrentMoney;
  std::string TotalMoney;  // never decreases; stored, never shown
  int DiamondsCount = 0;

  // Adds `amount` to both texts. Both new texts are computed before either is assigned, so an amount
  // that cannot be read, or that amount::CheckWalletAmount refuses (a negative one, an unknown suffix,
  // words after the suffix), changes neither: the error reaches the caller.
  void Add(std::string_view amount, const NumberSymbols& symbols);
  // Takes `amount` from the spendable money; callers make sure it is covered. Refuses what Add refuses.
  void Subtract(std::string_view amount, const NumberSymbols& symbols);
};

}  // namespace fc
