#include "core/Wallet.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Amount.h"

namespace fc {
namespace {

const NumberSymbols kGerman{",", ".", "-"};

Wallet At(const char* money, const char* remainder = "0 ") {
  Wallet w{money, money};
  w.CurrentMoneyRemainder = remainder;
  w.TotalMoneyRemainder = remainder;
  return w;
}

TEST(Wallet, IncomeTooSmallToMoveTheMoneyIsKeptAndArrivesWithTheLastDigit) {
  // At 1,50 M a car's 125 is 0,000125 M: Add alone rounds it away. 80 of them make 0,01 M.
  Wallet w = At("1,5 M");
  w.Add("125 ", kGerman);
  EXPECT_EQ(w.CurrentMoney, "1,50 M");  // the text Add gives, as ever
  EXPECT_EQ(w.CurrentMoneyRemainder, "125 ");
  EXPECT_EQ(w.TotalMoneyRemainder, "125 ");
  for (int i = 1; i < 79; ++i) w.Add("125 ", kGerman);
  EXPECT_EQ(w.CurrentMoney, "1,50 M");
  EXPECT_EQ(w.CurrentMoneyRemainder, "9875 ");
  w.Add("125 ", kGerman);
  EXPECT_EQ(w.CurrentMoney, "1,51 M");
  EXPECT_EQ(w.TotalMoney, "1,51 M");
  EXPECT_EQ(w.CurrentMoneyRemainder, "0 ");
  EXPECT_EQ(w.TotalMoneyRemainder, "0 ");
}

TEST(Wallet, WhatTheMoneyDoesNotTakeStaysInTheRemainderExactly) {
  struct Case {
    const char* money;
    const char* remainder;
    const char* income;
    const char* money_after;
    const char* remainder_after;
  };
  const Case cases[] = {
      // 4 k is swallowed at 1 M; the third makes 12 k, of which the money shows 10 k.
      {"1 M", "8 k", "4 k", "1,01 M", "0,002 M"},
      // Settling carries like any Add.
      {"999,99 M", "9,9 k", "125 ", "1,00 B", "0,000000025 B"},
      // An income that moves the money leaves the remainder alone.
      {"1,5 k", "0,004 ", "125 ", "1,62 k", "0,004 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.money) + " + " + c.income);
    Wallet w = At(c.money, c.remainder);
    w.Add(c.income, kGerman);
    EXPECT_EQ(w.CurrentMoney, c.money_after);
    EXPECT_EQ(w.CurrentMoneyRemainder, c.remainder_after);
  }
}

TEST(Wallet, SmallExpensesAreOwedAndAPurchaseMustCoverWhatIsOwed) {
  // At 1,5 M an upgrade of 1,08 k does not move the money: before, five of them cost nothing.
  Wallet w = At("1,5 M");
  for (int i = 0; i < 5; ++i) w.Subtract("1,08 k", kGerman);
  EXPECT_EQ(w.CurrentMoney, "1,50 M");
  EXPECT_EQ(w.CurrentMoneyRemainder, "-5,40 k");
  EXPECT_EQ(w.TotalMoney, "1,5 M");  // expenses never touch the total
  // The money text is the price, but 5,4 k of it is owed.
  EXPECT_FALSE(w.Covers("1,50 M", kGerman));
  EXPECT_TRUE(w.Covers("1,49 M", kGerman));
  EXPECT_FALSE(w.Covers("1,51 M", kGerman));
  for (int i = 0; i < 5; ++i) w.Subtract("1,08 k", kGerman);
  EXPECT_EQ(w.CurrentMoney, "1,49 M");
  EXPECT_EQ(w.CurrentMoneyRemainder, "-0,0008 M");
  // Incomes pay off what is owed first.
  w.Add("800 ", kGerman);
  EXPECT_EQ(w.CurrentMoneyRemainder, "0 ");
}

TEST(Wallet, ARemainderLeftAboveTheMoneysLastDigitArrivesWithTheNextChange) {
  // 4 k kept at 1 M; paying 999 k leaves 1 k, whose last digit is 10: the 4 k arrive at once.
  Wallet w = At("1 M");
  w.Add("4 k", kGerman);
  EXPECT_EQ(w.CurrentMoneyRemainder, "4 k");
  w.Subtract("999 k", kGerman);
  EXPECT_EQ(w.CurrentMoney, "5,00 k");
  EXPECT_EQ(w.CurrentMoneyRemainder, "0 ");
}

TEST(Wallet, AnAmountItRefusesChangesNothing) {
  Wallet w = At("1,5 M", "125 ");
  for (const char* bad : {"-1 M", "1 ZZ", "1,5 kk", "5 k k", "lots"}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(w.Add(bad, kGerman));
    EXPECT_ANY_THROW(w.Subtract(bad, kGerman));
    EXPECT_EQ(w.CurrentMoney, "1,5 M");
    EXPECT_EQ(w.TotalMoney, "1,5 M");
    EXPECT_EQ(w.CurrentMoneyRemainder, "125 ");
  }
}

// Covers's answer, a throw meaning no.
bool CoversOrNo(const Wallet& w, const char* price) {
  try {
    return w.Covers(price, kGerman);
  } catch (const std::exception&) {
    return false;
  }
}

TEST(Wallet, APriceCheckAnswersEachPriceAsCoversWouldAfterAnyPriceBefore) {
  struct State {
    const char* why;
    const char* money;
    const char* remainder;
    const char* committed;
  };
  const State states[] = {
      {"plain", "1,5 M", "0 ", "0 "},
      {"owed", "1,5 M", "-5,40 k", "0 "},
      {"a remainder to come is no cover", "1,5 M", "5,40 k", "0 "},
      {"committed", "2 k", "0 ", "1,5 k"},
      {"committed and owed", "2 k", "-400 ", "0,5 k"},
      {"a broken number answers only where it is read", "x M", "0 ", "0 "},
      {"a broken number and something committed", "x M", "0 ", "1 "},
      {"money of an unknown suffix", "5 ZZ", "0 ", "0 "},
      {"owed beside an unknown suffix", "5 ZZ", "-1 ", "0 "},
      {"money without a suffix field", "5", "0 ", "0 "},
      {"a broken commitment", "1,5 M", "0 ", "lots"},
      {"a broken remainder", "1,5 M", "-x ", "0 "},
  };
  // In an order where each wallet text is first read by different prices.
  const char* prices[] = {"1,5 k", "1,50 M", "1,5 M", "1,49 M", "1,51 M", "y M",  "2 B", "1,5 ZZ",
                          "5 ZZ",  "5",      "x M",   "2 k",    "1,5 k",  "500 ", "bad", "0,5 k"};
  for (const State& st : states) {
    SCOPED_TRACE(st.why);
    Wallet w{st.money, st.money};
    w.CurrentMoneyRemainder = st.remainder;
    w.Committed = st.committed;
    for (std::size_t first = 0; first < std::size(prices); ++first) {
      Wallet::PriceCheck check(w, kGerman);
      for (std::size_t k = 0; k < std::size(prices); ++k) {
        const char* price = prices[(first + k) % std::size(prices)];
        SCOPED_TRACE(price);
        EXPECT_EQ(check.Covers(price), CoversOrNo(w, price));
      }
    }
  }
}

}  // namespace
}  // namespace fc
