#pragma once
// The player's money and diamonds. Money is an amount text; every income adds to both the spendable
// money and the total ever earned, every expense takes from the spendable money only.
//
// Amounts keep two decimals of their suffix, so at 100 M an income of 125 does not move the money at
// all. Such an income (or expense) is not lost: it goes exactly into a remainder beside the money, and
// once the remainder reaches a hundredth of the money's suffix (its last digit) that much is applied to
// the money with one Add or Subtract. Whatever changes the money's value by itself is computed as it
// always was; only what would vanish takes the detour.
#include <optional>
#include <string>
#include <string_view>

#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "platform/Locale.h"

namespace fc {

struct Wallet {
  // An empty remainder.
  static constexpr std::string_view kNoRemainder = "0 ";

  std::string CurrentMoney;
  std::string TotalMoney;  // never decreases; stored, never shown
  // Exact amount texts not yet in the money above, below a hundredth of its suffix either way. The
  // spendable money's remainder is negative when small expenses are owed.
  std::string CurrentMoneyRemainder{kNoRemainder};
  std::string TotalMoneyRemainder{kNoRemainder};
  int DiamondsCount = 0;
  // Build prices asked for and not charged yet: a construction pays when its clouds signal, seconds
  // after the request, so what it will take must stay in the money meanwhile. Not saved: a construction
  // that a reload ends is never charged.
  std::string Committed{kNoRemainder};

  // Adds `amount` to both texts. Every new text is computed before any is assigned, so an amount
  // that cannot be read, or that amount::CheckWalletAmount refuses (a negative one, an unknown suffix,
  // words after the suffix), changes nothing: the error reaches the caller.
  void Add(std::string_view amount, const NumberSymbols& symbols);
  // Takes `amount` from the spendable money; callers make sure it is covered. Refuses what Add refuses.
  void Subtract(std::string_view amount, const NumberSymbols& symbols);
  // Whether the money pays `price`: GetMaxMoney of the two is the money text itself, and the money
  // less what its remainder owes and what is committed still reaches the price, so the money never goes
  // below zero.
  bool Covers(std::string_view price, const NumberSymbols& symbols) const;
  // Covers for one price after another, as a look over the whole menu asks, where a text that cannot be
  // read means no: what Covers reads of the wallet is read once, at the first price that needs it.
  // Each answer is Covers's, or false where Covers throws. The wallet must not change while it lives.
  class PriceCheck;
  // A price as PriceCheck reads it. Whoever asks about the same prices look after look keeps one beside
  // each, and it reads its text again only when the text differs from the one it holds; what it read
  // depends on the number symbols too, so it is read again, or dropped, when they change.
  class Price {
   public:
    void Read(std::string_view text, const NumberSymbols& symbols);
    // Reads `text` unless it is the text already held (under the same symbols, the caller's part).
    void Update(std::string_view text, const NumberSymbols& symbols) {
      if (!read_ || text != text_) Read(text, symbols);
    }

   private:
    friend class PriceCheck;
    std::string text_;
    bool read_ = false;
    bool hasFields_ = false;  // false: the text has no white space, Split throws
    int rank_ = -1;
    std::optional<DecimalNumber> number_;  // nothing: the number does not read
  };

  class PriceCheck {
   public:
    PriceCheck(const Wallet& wallet, const NumberSymbols& symbols) : wallet_(wallet), symbols_(symbols) {}
    bool Covers(std::string_view price);
    // The same for a price read under this check's symbols.
    bool Covers(const Price& price);

   private:
    // Each read once, or nothing when Covers would throw at it.
    const amount::AmountFields* MoneyFields();
    const DecimalNumber* MoneyNumber();
    // What the money leaves once what is committed and owed is taken off: "" when nothing is, nothing
    // when a text cannot be read.
    const std::string* Left();

    const Wallet& wallet_;
    const NumberSymbols& symbols_;
    bool fieldsRead_ = false, numberRead_ = false, leftRead_ = false;
    std::optional<amount::AmountFields> fields_;
    std::optional<DecimalNumber> number_;
    std::optional<std::string> left_;
  };
  // Adds a requested construction's price to what is committed, and takes it off again when it is charged.
  void Commit(std::string_view price, const NumberSymbols& symbols);
  void Release(std::string_view price, const NumberSymbols& symbols);
};

}  // namespace fc
