#include "core/Wallet.h"

#include "core/Amount.h"
#include "core/DecimalNumber.h"

namespace fc {

namespace {

const DecimalNumber kThousand = DecimalNumber::FromInt(1000);

// An amount's value as a number at a rank, kept exactly: ranks are aligned by dividing the lower one
// by 1000, which is exact up to 28 decimals, and nothing is rounded to two.
struct Exact {
  DecimalNumber number;
  int rank = 0;
};

Exact Read(std::string_view text, const NumberSymbols& symbols) {
  const amount::AmountFields f = amount::Split(text);
  return {DecimalNumber::Parse(f.number, symbols), amount::Rank(f.suffix)};
}

DecimalNumber At(Exact e, int rank) {
  for (; e.rank < rank; ++e.rank) e.number /= kThousand;
  for (; e.rank > rank; --e.rank) e.number *= kThousand;
  return e.number;
}

Exact Sum(const Exact& a, const Exact& b) {
  const int rank = a.rank > b.rank ? a.rank : b.rank;
  return {At(a, rank) + At(b, rank), rank};
}

Exact Difference(const Exact& a, const Exact& b) {
  const int rank = a.rank > b.rank ? a.rank : b.rank;
  return {At(a, rank) - At(b, rank), rank};
}

std::string Print(const Exact& e, const NumberSymbols& symbols) {
  if (e.number.IsZero()) return std::string(Wallet::kNoRemainder);
  if (e.rank < 0)
    throw AmountFormatError("A remainder cannot be kept beside an amount of an unknown suffix.");
  return e.number.ToString(symbols) + " " + std::string(amount::kNumbersDesignations[e.rank]);
}

// Toward zero at two decimals: what of the remainder the money can show.
DecimalNumber TruncateTo2(const DecimalNumber& d) {
  if (d.Scale() <= 2) return d;
  DecimalNumber::Uint128 c = d.Coefficient();
  // One division where the coefficient and the power of ten fit 64 bits: cutting one digit at a time
  // comes to the same, and a division of 128 bits is a call.
  if (const int cut = d.Scale() - 2; cut < 20 && c <= ~std::uint64_t{0})
    return DecimalNumber::FromParts(
        static_cast<std::uint64_t>(c) / detail::kPow10[static_cast<std::size_t>(cut)], 2, d.IsNegative());
  for (int s = d.Scale(); s > 2; --s) c /= 10;
  return DecimalNumber::FromParts(c, 2, d.IsNegative());
}

// Adds `amount` to the remainder when the operation left the money's value as it was.
void KeepIfSwallowed(const std::string& before, const std::string& after, std::string& remainder,
                     std::string_view amount, bool expense, const NumberSymbols& symbols) {
  // The same text is the same value (and Add's text always reads), which is most payments at a high
  // money: only texts that differ need comparing.
  if (before != after && amount::CompareValue(before, after, symbols) != 0) return;
  const Exact r = Read(remainder, symbols), a = Read(amount, symbols);
  remainder = Print(expense ? Difference(r, a) : Sum(r, a), symbols);
}

// Once the remainder reaches a hundredth of the money's suffix, moves the whole hundredths of it into
// the money with one Add or Subtract; the remainder keeps exactly what the money did not take.
void Settle(std::string& money, std::string& remainder, const NumberSymbols& symbols) {
  if (remainder == Wallet::kNoRemainder) return;
  const Exact m = Read(money, symbols);
  if (m.rank < 0) return;  // not a suffix of ours: there is no last digit to speak of
  const Exact r = Read(remainder, symbols);
  const DecimalNumber part = TruncateTo2(At(r, m.rank));
  if (part.IsZero()) return;
  const std::string suffix(amount::kNumbersDesignations[m.rank]);
  const std::string settled = part.IsNegative()
                                  ? amount::Subtract(money, (-part).ToString(symbols), suffix, symbols)
                                  : amount::Add(money, part.ToString(symbols), suffix, symbols);
  remainder = Print(Difference(r, Difference(Read(settled, symbols), m)), symbols);
  money = settled;
}

}  // namespace

void Wallet::Add(std::string_view amount, const NumberSymbols& symbols) {
  amount::CheckWalletAmount(amount, symbols);
  const amount::AmountFields f = amount::Split(amount);
  std::string current = amount::Add(CurrentMoney, f.number, f.suffix, symbols);
  std::string total = amount::Add(TotalMoney, f.number, f.suffix, symbols);
  std::string currentRemainder = CurrentMoneyRemainder, totalRemainder = TotalMoneyRemainder;
  KeepIfSwallowed(CurrentMoney, current, currentRemainder, amount, false, symbols);
  KeepIfSwallowed(TotalMoney, total, totalRemainder, amount, false, symbols);
  Settle(current, currentRemainder, symbols);
  Settle(total, totalRemainder, symbols);
  CurrentMoney = std::move(current);
  TotalMoney = std::move(total);
  CurrentMoneyRemainder = std::move(currentRemainder);
  TotalMoneyRemainder = std::move(totalRemainder);
}

void Wallet::Subtract(std::string_view amount, const NumberSymbols& symbols) {
  amount::CheckWalletAmount(amount, symbols);
  const amount::AmountFields f = amount::Split(amount);
  std::string current = amount::Subtract(CurrentMoney, f.number, f.suffix, symbols);
  std::string remainder = CurrentMoneyRemainder;
  KeepIfSwallowed(CurrentMoney, current, remainder, amount, true, symbols);
  Settle(current, remainder, symbols);
  CurrentMoney = std::move(current);
  CurrentMoneyRemainder = std::move(remainder);
}

bool Wallet::Covers(std::string_view price, const NumberSymbols& symbols) const {
  if (amount::GetMaxMoney(CurrentMoney, price, symbols) != CurrentMoney) return false;
  Exact owed = Read(Committed, symbols);
  if (CurrentMoneyRemainder != kNoRemainder) {
    const Exact r = Read(CurrentMoneyRemainder, symbols);
    if (r.number.IsNegative()) owed = Difference(owed, r);
  }
  if (owed.number.IsZero()) return true;
  const std::string left = Print(Difference(Read(CurrentMoney, symbols), owed), symbols);
  return amount::CompareValue(left, price, symbols) >= 0;
}

const amount::AmountFields* Wallet::PriceCheck::MoneyFields() {
  if (!fieldsRead_) {
    fieldsRead_ = true;
    try {
      fields_ = amount::Split(wallet_.CurrentMoney);
    } catch (const std::exception&) {
    }
  }
  return fields_ ? &*fields_ : nullptr;
}

const DecimalNumber* Wallet::PriceCheck::MoneyNumber() {
  if (!numberRead_) {
    numberRead_ = true;
    if (const amount::AmountFields* f = MoneyFields()) number_ = DecimalNumber::TryParse(f->number, symbols_);
  }
  return number_ ? &*number_ : nullptr;
}

const std::string* Wallet::PriceCheck::Left() {
  if (!leftRead_) {
    leftRead_ = true;
    // Covers's steps after its first check, none of which depends on the price.
    try {
      Exact owed = Read(wallet_.Committed, symbols_);
      if (wallet_.CurrentMoneyRemainder != kNoRemainder) {
        const Exact r = Read(wallet_.CurrentMoneyRemainder, symbols_);
        if (r.number.IsNegative()) owed = Difference(owed, r);
      }
      left_ = owed.number.IsZero() ? std::string()
                                   : Print(Difference(Read(wallet_.CurrentMoney, symbols_), owed), symbols_);
    } catch (const std::exception&) {
    }
  }
  return left_ ? &*left_ : nullptr;
}

void Wallet::Price::Read(std::string_view text, const NumberSymbols& symbols) {
  text_.assign(text);
  read_ = true;
  hasFields_ = false;
  rank_ = -1;
  number_.reset();
  amount::AmountFields f;
  try {
    f = amount::Split(text_);
  } catch (const std::exception&) {
    return;
  }
  hasFields_ = true;
  rank_ = amount::Rank(f.suffix);
  // Read whether Covers needs it or not: reading has no effect but its answer.
  number_ = DecimalNumber::TryParse(f.number, symbols);
}

bool Wallet::PriceCheck::Covers(std::string_view price) {
  Price p;
  p.Read(price, symbols_);
  return Covers(p);
}

bool Wallet::PriceCheck::Covers(const Price& price) {
  // GetMaxMoney(money, price) is the money: the suffix decides before the number, and equal values give
  // the price, which is the money only when it is written the same.
  const amount::AmountFields* money = MoneyFields();
  if (!money || !price.hasFields_) return false;
  const int moneyRank = amount::Rank(money->suffix);
  bool moneyLarger = moneyRank > price.rank_;
  if (moneyRank == price.rank_) {
    const DecimalNumber* m = MoneyNumber();
    if (!m || !price.number_) return false;
    moneyLarger = *m > *price.number_;
  }
  if (!moneyLarger && price.text_ != wallet_.CurrentMoney) return false;
  const std::string* left = Left();
  if (!left) return false;
  if (left->empty()) return true;
  try {
    return amount::CompareValue(*left, price.text_, symbols_) >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

void Wallet::Commit(std::string_view price, const NumberSymbols& symbols) {
  Committed = Print(Sum(Read(Committed, symbols), Read(price, symbols)), symbols);
}

void Wallet::Release(std::string_view price, const NumberSymbols& symbols) {
  // A construction begun without a request (a script's BuildPump) had nothing committed.
  const Exact left = Difference(Read(Committed, symbols), Read(price, symbols));
  Committed = left.number.IsNegative() ? std::string(kNoRemainder) : Print(left, symbols);
}

}  // namespace fc
