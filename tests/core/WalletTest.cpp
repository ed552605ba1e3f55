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

}  // namespace
}  // namespace fc
