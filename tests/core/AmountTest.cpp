#include "core/Amount.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DecimalNumber.h"

namespace fc::amount {
namespace {

const NumberSymbols kGerman{",", ".", "-"};
const NumberSymbols kEnglish{".", ",", "-"};
const NumberSymbols kTypographic{",", "\u00a0", "\u2212"};

TEST(AmountSuffixes, RankIsThePositionInTheListExactly) {
  const char* expected[] = {"",   "k",    "M",    "B",    "T",    "Qa",   "Qi",   "Sx",   "Sp",   "Oc", "No",
                            "Dc", "UnDc", "DuDc", "TrDc", "QaDc", "QiDc", "SxDc", "OcDc", "NoDc", "Vg"};
  ASSERT_EQ(kNumbersDesignations.size(), std::size(expected));
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
    EXPECT_EQ(kNumbersDesignations[i], expected[i]);
    EXPECT_EQ(Rank(expected[i]), i);
  }
  for (const char* unknown : {"K", "m", "vg", "kk", " k", "k ", "SpDc"})
    EXPECT_EQ(Rank(unknown), -1) << unknown;
}

TEST(AmountSuffixes, IncreaseAndDecreaseStepOneRankAndStopAtTheEnds) {
  EXPECT_EQ(IncreaseLetter(""), "k");
  EXPECT_EQ(IncreaseLetter("k"), "M");
  EXPECT_EQ(IncreaseLetter("SxDc"), "OcDc");
  EXPECT_EQ(IncreaseLetter("NoDc"), "Vg");
  EXPECT_EQ(IncreaseLetter("Vg"), "Vg");
  EXPECT_EQ(IncreaseLetter("zz"), "");
  EXPECT_EQ(DecreaseLetter("k"), "");
  EXPECT_EQ(DecreaseLetter("OcDc"), "SxDc");
  EXPECT_EQ(DecreaseLetter("Vg"), "NoDc");
  EXPECT_EQ(DecreaseLetter(""), "");
  EXPECT_EQ(DecreaseLetter("zz"), "");
}

TEST(AmountSplit, CutsAtEveryWhiteSpaceCharacter) {
  struct SplitCase {
    const char* text;
    const char* number;
    const char* suffix;
  };
  const SplitCase cases[] = {
      {"1,5 k ", "1,5", "k"},
      {"125 ", "125", ""},
      {"1,5  k", "1,5", ""},  // two blanks: an empty field between them
      {"1,5 k 7 M", "1,5", "k"},
      {" 1,5 k", "", "1,5"},
      {"1,5\tk", "1,5", "k"},
      {"1,5\nk", "1,5", "k"},
      {"1,5\u00a0k", "1,5", "k"},  // no-break space
      {"1,5\u0085k", "1,5", "k"},
      {"1,5\u1680k", "1,5", "k"},
      {"1,5\u2000k", "1,5", "k"},
      {"1,5\u2009k", "1,5", "k"},  // thin space
      {"1,5\u200ak", "1,5", "k"},
      {"1,5\u2028k", "1,5", "k"},
      {"1,5\u2029k", "1,5", "k"},
      {"1,5\u202fk", "1,5", "k"},  // narrow no-break space
      {"1,5\u205fk", "1,5", "k"},
      {"1,5\u3000k", "1,5", "k"},
      {"1,5\u00a0\u00a0k", "1,5", ""},
      {"1,5\u00a0", "1,5", ""},
      {"\u22121,5 M", "\u22121,5", "M"},  // the minus sign is not white space
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    const AmountFields f = Split(c.text);
    EXPECT_EQ(f.number, c.number);
    EXPECT_EQ(f.suffix, c.suffix);
  }
}

TEST(AmountSplit, ATextWithoutWhiteSpaceIsNotAnAmount) {
  // U+200B (zero width), U+00A9 and U+2030 share lead bytes with white space but are not white space.
  for (const char* text :
       {"", "1,5k", "125", "1,5\u200bk", "1,5\u00a9k", "1,5\u2030k", "1,5\xc2", "1,5\xe2\x80"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Split(text), AmountFormatError);
  }
  try {
    Split("1,5k");
    FAIL() << "no error";
  } catch (const AmountFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("'1,5k'"), std::string::npos) << e.what();
  }
}

struct AddCase {
  const char* current;
  const char* number;
  const char* letter;
  const char* expected;
};

TEST(AmountAdd, EdgeCasesUnderACommaLocale) {
  const AddCase cases[] = {
      {"1,5 k ", "125", "", "1,62 k"},  // 1.625 rounds half to even
      {"999,99 ", "0,01", "", "1,00 k"},
      {"500 ", "500", "", "1 k"},
      {"999,5 k", "0,5", "k", "1,0 M"},
      {"1,5 M", "125", "", "1,50 M"},  // the income vanishes, the text gains a digit
      {"125 ", "1,5", "k", "1,62 k"},  // the result takes the higher suffix
      {"1,5 k ", "1,5", "k", "3,0 k"},
      {"1 ", "999999999", "", "1 B"},  // carries several ranks
      {"0,5 k", "0,1", "", "0,50 k"},  // below 1 the suffix stays
      {"1,5  k", "1", "", "2,5 "},     // two blanks: the suffix is empty
      {"1 Vg", "1", "NoDc", "1,00 Vg"},
      // Texts too long for the string's own small buffer, kept from carrying by "Vg".
      {"123456789012,5 Vg", "0,25", "Vg", "123456789012,75 Vg"},
      {"1234567890123456,5 Vg", "0,25", "Vg", "1234567890123456,75 Vg"},
      {"1234567890123456,5 ", "0,25", "", "1,23 Qa"},  // five carries
      // Past "Vg" there is no suffix: the number grows instead and nothing is lost.
      {"999 Vg", "2", "Vg", "1001 Vg"},
      {"999,99 Vg", "0,01", "Vg", "1000,00 Vg"},
      {"999,5 NoDc", "0,5", "NoDc", "1,0 Vg"},
      // A rounding that reaches 1000 carries too.
      {"999,99 k", "6", "", "1,00 M"},
      {"999,994 ", "0,0009", "", "999,99 "},  // just below the half: no carry
      {"999,99 NoDc", "6", "OcDc", "1,00 Vg"},
      {"999,99 Vg", "6", "NoDc", "1000,00 Vg"},  // nothing above "Vg"
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " + " + c.number + " " + c.letter);
    EXPECT_EQ(Add(c.current, c.number, c.letter, kGerman), c.expected);
  }
}

TEST(AmountAdd, RepeatedIncomeRoundsAtEveryStep) {
  std::string money = "1,5 k ";
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    money = Add(money, "125", "", kGerman);
    seen.push_back(money);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1,62 k", "1,74 k", "1,86 k", "1,98 k", "2,10 k"}));
}

TEST(AmountAdd, ReadsAndPrintsInTheLocale) {
  EXPECT_EQ(Add("1.5 k ", "125", "", kEnglish), "1.62 k");
  EXPECT_EQ(Add("999.5 k", "0.5", "k", kEnglish), "1.0 M");
  // The built-in "1,5 k " under a full-stop locale: the comma is a group separator, so this is 15 k.
  EXPECT_EQ(Add("1,5 k ", "125", "", kEnglish), "15.12 k");
  EXPECT_EQ(Add("\u22120,5 k", "0,25", "k", kTypographic), "\u22120,25 k");
  EXPECT_EQ(Add("1,5\u00a0k", "125", "", kTypographic), "1,62 k");
}

TEST(AmountAdd, ErrorsReachTheCaller) {
  EXPECT_THROW(Add("1,5k", "1", "", kGerman), AmountFormatError);
  EXPECT_THROW(Add("abc k", "1", "", kGerman), DecimalFormatError);
  EXPECT_THROW(Add(" 1,5 k", "1", "", kGerman), DecimalFormatError);  // field 1 is empty
  EXPECT_THROW(Add("1,5 k ", "1 k", "", kGerman), DecimalFormatError);
  EXPECT_THROW(Add("1,5,5 k", "1", "", kGerman), DecimalFormatError);
}

TEST(AmountSubtract, EdgeCasesUnderACommaLocale) {
  const AddCase cases[] = {
      {"1,5 k ", "1", "k", "500,0 "},
      {"2,5 M", "600", "k", "1,9 M"},
      {"1 M", "999", "k", "1,00 k"},
      {"1,62 k", "125", "", "1,50 k"},
      {"1 M", "999,999", "k", "0,00 k"},  // one step down only
      {"5 B", "5", "B", "0 M"},
      {"3 k", "1,5", "k", "1,5 k"},
      {"2 k", "1", "k", "1 k"},  // exactly 1 is not below 1: the suffix stays
      // Nothing lies below "": the difference stays as it is.
      {"100 ", "100", "", "0 "},
      {"0,75 ", "0,5", "", "0,25 "},
      {"1,5 ", "0,125", "", "1,38 "},
      // 0,999995 M is 999,995 k, which rounds to 1000,00 k: that is 1,00 M.
      {"1 M", "0,005", "", "1,00 M"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " - " + c.number + " " + c.letter);
    EXPECT_EQ(Subtract(c.current, c.number, c.letter, kGerman), c.expected);
  }
  EXPECT_EQ(Subtract("2.5 M", "600", "k", kEnglish), "1.9 M");
  EXPECT_EQ(Subtract("1 M", "999", "k", kEnglish), "1.00 k");
}

TEST(AmountSubtract, ErrorsReachTheCaller) {
  EXPECT_THROW(Subtract("100", "1", "", kGerman), AmountFormatError);
  EXPECT_THROW(Subtract("1x00 ", "1", "", kGerman), DecimalFormatError);
  EXPECT_THROW(Subtract("100 ", "", "", kGerman), DecimalFormatError);
}

TEST(AmountGetMaxMoney, ReturnsOneOfTheArgumentTextsItself) {
  struct MaxCase {
    const char* first;
    const char* second;
    bool firstWins;
  };
  const MaxCase cases[] = {
      {"0,00 k", "999 ", true},    // the suffix decides before the number
      {"1,5 k", "1,50 k", false},  // equal values: the second
      {"1,5 k", "1,5 k", false},  {"2 k", "1,99 k", true}, {"1,99 k", "2 k", false}, {"1 k", "999999 ", true},
      {"999 k", "1 M", false},    {"1 x", "0 ", false},  // unknown suffix ranks below ""
      {"5  k", "4 ", true},                              // two blanks: empty suffix, so same rank
  };
  for (const MaxCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " | " + c.second);
    const std::string_view first = c.first, second = c.second;
    const std::string_view max = GetMaxMoney(first, second, kGerman);
    EXPECT_EQ(max.data(), c.firstWins ? first.data() : second.data());
    EXPECT_EQ(max.size(), c.firstWins ? first.size() : second.size());
  }
  EXPECT_EQ(GetMaxMoney("1.5 k", "1,2 k", kEnglish), "1,2 k");  // "1,2" is 12 under en-US
  EXPECT_THROW(GetMaxMoney("1k", "1 k", kGerman), AmountFormatError);
  EXPECT_THROW(GetMaxMoney("1 k", "x k", kGerman), DecimalFormatError);
}

TEST(AmountBuiltIn, PutsCommaTextsIntoTheLocaleKeepingScaleAndSuffix) {
  EXPECT_EQ(FromBuiltIn("1,5 k ", kEnglish), "1.5 k ");
  EXPECT_EQ(FromBuiltIn("1,5 k ", kGerman), "1,5 k ");
  EXPECT_EQ(FromBuiltIn("125 ", kEnglish), "125 ");
  EXPECT_EQ(FromBuiltIn("0,50 M", kEnglish), "0.50 M");
  EXPECT_EQ(FromBuiltIn("1,5  k", kEnglish), "1.5  k");
  EXPECT_EQ(FromBuiltIn("-0,5\tB", kTypographic), "\u22120,5\tB");
  EXPECT_EQ(NumberFromBuiltIn("1,08", kEnglish), "1.08");
  EXPECT_EQ(NumberFromBuiltIn("1,08", kGerman), "1,08");
  EXPECT_EQ(NumberFromBuiltIn("100", kEnglish), "100");
  EXPECT_THROW(FromBuiltIn("1,5k", kEnglish), AmountFormatError);
  EXPECT_THROW(FromBuiltIn("1.000 k", kGerman), DecimalFormatError);  // built-in texts have no groups
  EXPECT_THROW(NumberFromBuiltIn("1.5", kEnglish), DecimalFormatError);
  // What FromBuiltIn gives reads back to the value it was written with.
  EXPECT_EQ(Add(FromBuiltIn("1,5 k ", kEnglish), "125", "", kEnglish), "1.62 k");
}

TEST(AmountCompareValue, ComparesNumberTimesThousandToTheRank) {
  struct ValueCase {
    const char* a;
    const char* b;
    int expected;
  };
  const ValueCase cases[] = {
      {"1,5 k ", "1500 ", 0},
      {"1,5 k", "1,50 k", 0},
      {"1 M", "999 k", 1},
      {"999 k", "1 M", -1},
      {"0,001 k", "1 ", 0},
      {"1000 k", "1 M", 0},
      {"0,5 k", "499,99 ", 1},
      {"-1 k", "1 ", -1},
      {"-1 k", "-999 ", -1},
      {"0 M", "0,00 ", 0},
      {"1 Vg", "999 NoDc", 1},
      {"1000000 Vg", "1 Vg", 1},
      {"1 x", "0,001 ", 0},  // unknown suffix: rank -1
      {"0,0000000000000000000000000001 Vg", "100 No", 0},
      {"79228162514264337593543950335 ", "79228162514264337593,543950335 B", 0},
      {"79228162514264337593543950335 ", "79228162514264337593,543950336 B", -1},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CompareValue(c.a, c.b, kGerman), c.expected);
    EXPECT_EQ(CompareValue(c.b, c.a, kGerman), -c.expected);
  }
  EXPECT_THROW(CompareValue("1k", "1 k", kGerman), AmountFormatError);
}

}  // namespace
}  // namespace fc::amount
