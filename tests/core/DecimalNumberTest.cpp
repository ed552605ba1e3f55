/*
 * Checks a decimal number made of a coefficient below 2^96, a scale from 0 to 28 and a sign,
 * through reading, printing, arithmetic, comparison, rounding and conversion. The tests are mostly
 * tables of texts: operands are parsed, one operation runs, and the printed result is compared, so
 * a wrong scale shows up as well as a wrong value. Arithmetic and rounding tables are written once
 * with a full stop and translated into each locale before use. Reading and construction tests look
 * at coefficient, scale and sign directly, because equality between two numbers ignores the scale.
 */
#include "core/DecimalNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>

namespace fc {

// Failures show the number, not its bytes.
inline void PrintTo(const DecimalNumber& d, std::ostream* os) {
  *os << d.ToString(NumberSymbols{".", ",", "-"}) << " (scale " << d.Scale() << ")";
}

namespace {

// The fields are decimal separator, group separator and minus sign, in that order. Swapping the
// first two turns one locale into the other, which is why "1,5" is 1.5 here and 15 under kEnglish.
const NumberSymbols kGerman{",", ".", "-"};
const NumberSymbols kEnglish{".", ",", "-"};
// A locale whose minus is U+2212 and whose group separator is a no-break space (as in sv-SE).
const NumberSymbols kTypographic{",", "\u00a0", "\u2212"};

// A member with its own copy constructor or destructor would stop the build here.
static_assert(std::is_trivially_copyable_v<DecimalNumber>);

using Uint128 = DecimalNumber::Uint128;
// C++ has no literal this wide, so large expected values are built from this constant or from
// products of smaller literals.
constexpr Uint128 kMaxCoefficient = DecimalNumber::kCoefficientLimit - 1;  // 79228162514264337593543950335

// The case tables below write numbers with a full stop and no group separators; this puts one into a
// locale's notation so that every rule runs under both a comma and a full-stop locale.
std::string Localize(std::string_view text, const NumberSymbols& sym) {
  // Going byte by byte works because '.' and '-' are ASCII and never occur inside a longer UTF-8
  // sequence, while the replacement may be several bytes long. A comma in the input would pass
  // through unchanged and change meaning under kGerman, so table texts must not contain one.
  std::string out;
  for (char c : text) {
    if (c == '.') {
      out += sym.decimalSeparator;
    } else if (c == '-') {
      out += sym.minusSign;
    } else {
      out += c;
    }
  }
  return out;
}

// Holds a pointer, not a copy, so the symbols must outlive the entry; both entries below point at
// namespace constants. The name serves only the failure trace.
struct Locales {
  const char* name;
  const NumberSymbols* sym;
};
const Locales kBothLocales[] = {{"de-DE", &kGerman}, {"en-US", &kEnglish}};

// A comma counts as a group separator here: "1,5" would give 15, not 1.5.
DecimalNumber Dec(std::string_view fullStopText) {
  return DecimalNumber::Parse(fullStopText, kEnglish);
}

// The value is coefficient / 10^scale. Stating the parts tells "1,50" (150 at scale 2) from "1,5"
// (15 at scale 1), which compare equal as numbers.
struct ReadCase {
  const NumberSymbols* sym;
  const char* text;
  Uint128 coefficient;
  int scale;
  bool negative;
};

TEST(DecimalNumberRead, FollowsTheLocaleSymbols) {
  const ReadCase cases[] = {
      {&kGerman, "1,5", 15, 1, false},
      {&kGerman, "1,50", 150, 2, false},  // trailing zeros count toward the scale
      {&kGerman, "0,000", 0, 3, false},
      {&kGerman, "1.234,5", 12345, 1, false},
      {&kGerman, "1.5", 15, 0, false},  // the full stop is a group separator here
      {&kGerman, "1..2.3", 123, 0, false},
      {&kGerman, "  -3,25\t", 325, 2, true},
      {&kGerman, "3,25-", 325, 2, true},
      {&kGerman, "+7", 7, 0, false},
      {&kGerman, "7+", 7, 0, false},
      {&kGerman, "5,", 5, 0, false},
      {&kGerman, ",5", 5, 1, false},
      {&kGerman, "007,10", 710, 2, false},
      {&kGerman, "-0", 0, 0, false},  // zero carries no sign
      {&kEnglish, "1.5", 15, 1, false},
      {&kEnglish, "1,5", 15, 0, false},  // a built-in "1,5" read under a full-stop locale is 15
      {&kEnglish, "1,234,567.891", 1234567891, 3, false},
      {&kEnglish, ".25", 25, 2, false},
      {&kEnglish, "5.", 5, 0, false},
      {&kEnglish, "-0.5", 5, 1, true},
      {&kEnglish, "0.5-", 5, 1, true},
      {&kTypographic, "\u22121,5", 15, 1, true},
      {&kTypographic, "-1,5", 15, 1, true},  // ASCII minus is read as well
      {&kTypographic, "1\u00a0234,5", 12345, 1, false},
      {&kEnglish, "79228162514264337593543950335", kMaxCoefficient, 0, false},
      {&kEnglish, "79,228,162,514,264,337,593,543,950,335", kMaxCoefficient, 0, false},
      {&kEnglish, "7.9228162514264337593543950335", kMaxCoefficient, 28, false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DecimalNumber d = DecimalNumber::Parse(c.text, *c.sym);
    // EXPECT_TRUE needs no printer for Uint128, but a failure then shows just the trace text and
    // not the two values.
    EXPECT_TRUE(d.Coefficient() == c.coefficient);
    EXPECT_EQ(d.Scale(), c.scale);
    EXPECT_EQ(d.IsNegative(), c.negative);
  }
}

// The reader keeps as many decimals as fit both limits, 28 places and 96 bits. In
// 79228162514264337593543950.3325 a fourth decimal would exceed 96 bits, so three stay; .3325 lies
// halfway between .332 and .333 and goes to the even .332, which is kMaxCoefficient - 3.
TEST(DecimalNumberRead, RoundsFractionDigitsThatDoNotFitHalfToEven) {
  const ReadCase cases[] = {
      // 29 and more decimals: the 28th is rounded.
      {&kEnglish, "0.00000000000000000000000000015", 2, 28, false},
      {&kEnglish, "0.00000000000000000000000000025", 2, 28, false},
      {&kEnglish, "0.000000000000000000000000000250000000001", 3, 28, false},
      {&kEnglish, "1.999999999999999999999999999999", Uint128{20000000000000000} * 1000000000000, 28, false},
      // Large integer part: fewer decimals fit in 96 bits.
      {&kEnglish, "79228162514264337593543950.3325", kMaxCoefficient - 3, 3, false},
      {&kEnglish, "79228162514264337593543950.3349", kMaxCoefficient, 3, false},
      // Rounding up to 2^96 at scale 1 falls back to scale 0, rounded once from the written digits.
      {&kGerman, "7922816251426433759354395033,59", Uint128{7922816251426433759} * 1000000000 + 354395034, 0,
       false},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DecimalNumber d = DecimalNumber::Parse(c.text, *c.sym);
    EXPECT_TRUE(d.Coefficient() == c.coefficient) << d.ToString(kEnglish);
    EXPECT_EQ(d.Scale(), c.scale);
  }
}

TEST(DecimalNumberRead, RejectsAnythingElse) {
  // Each text goes through both Parse and TryParse, so the two must agree on what is malformed.
  struct Bad {
    const NumberSymbols* sym;
    const char* text;
  };
  // Group separators may repeat between integer digits, as "1..2.3" showed, but not come before
  // the first digit (".5") or after the decimal separator ("1,2.3"). One sign is allowed, in front
  // or behind, so "-1-" fails. U+2212 is read only where the locale names it, unlike the ASCII
  // minus.
  const Bad cases[] = {
      {&kGerman, ""},           {&kGerman, "   "},    {&kGerman, "-"},     {&kGerman, ","},
      {&kGerman, "1,5,5"},      {&kGerman, "1,2.3"},  {&kGerman, ".5"},    {&kGerman, "1 5"},
      {&kGerman, "--1"},        {&kGerman, "-1-"},    {&kGerman, "+-1"},   {&kGerman, "1e5"},
      {&kGerman, "abc"},        {&kGerman, "1,5k"},   {&kGerman, "(1)"},   {&kEnglish, ",5"},
      {&kEnglish, "1.2.3"},     {&kEnglish, "1.5,0"}, {&kEnglish, "0x10"}, {&kEnglish, "\u22121"},
      {&kTypographic, "1 234"},  // an ordinary blank is not this locale's group separator
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THROW(DecimalNumber::Parse(c.text, *c.sym), DecimalFormatError);
    EXPECT_FALSE(DecimalNumber::TryParse(c.text, *c.sym).has_value());
  }
  try {
    DecimalNumber::Parse("12a", kGerman);
    FAIL() << "no error";
  } catch (const DecimalFormatError& e) {
    // The message quotes the whole input, not just the offending character, and its wording is
    // fixed by this check.
    EXPECT_STREQ(e.what(), "The input string '12a' was not in a correct format.");
  }
}

TEST(DecimalNumberRead, IntegerPartBeyond96BitsOverflows) {
  // The last text has an integer part that still fits, but its ,9 rounds up to 2^96 and there is
  // no decimal left to give up, so it overflows too.
  for (const char* text : {"79228162514264337593543950336", "-79228162514264337593543950336",
                           "100000000000000000000000000000,5", "79228162514264337593543950335,9"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(DecimalNumber::Parse(text, kGerman), DecimalOverflowError);
    // TryParse gives an empty result for overflow just as for bad format; a caller who must tell
    // them apart needs Parse and its two exception types.
    EXPECT_FALSE(DecimalNumber::TryParse(text, kGerman).has_value());
  }
  // A malformed text is a format error even when its digits are too many.
  EXPECT_THROW(DecimalNumber::Parse("99999999999999999999999999999999x", kGerman), DecimalFormatError);
  // An optional equals a plain value only when it holds one, so this checks presence and value
  // together.
  EXPECT_TRUE(DecimalNumber::TryParse("12,5", kGerman) == DecimalNumber::FromParts(125, 1, false));
}

TEST(DecimalNumberPrint, WritesSignDigitsAndSeparatorOnly) {
  struct PrintCase {
    Uint128 coefficient;
    int scale;
    bool negative;
    const char* german;
    const char* english;
  };
  const PrintCase cases[] = {
      {0, 0, false, "0", "0"},
      {0, 2, true, "0,00", "0.00"},  // zero never prints a sign
      {5, 3, false, "0,005", "0.005"},
      {12345, 2, false, "123,45", "123.45"},
      {15, 1, true, "-1,5", "-1.5"},
      {1234567, 0, false, "1234567", "1234567"},  // no group separators
      {kMaxCoefficient, 0, false, "79228162514264337593543950335", "79228162514264337593543950335"},
      {kMaxCoefficient, 28, true, "-7,9228162514264337593543950335", "-7.9228162514264337593543950335"},
      // Above 2^64 the digits are printed in two pieces; the zeros between them must stay.
      {Uint128{1} << 64, 10, false, "1844674407,3709551616", "1844674407.3709551616"},
      {Uint128{50000000000000000} * 1000 + 7, 0, false, "50000000000000000007", "50000000000000000007"},
  };
  for (const PrintCase& c : cases) {
    // Building from parts keeps the reader out of this test, so a parsing error cannot hide a
    // printing error.
    const DecimalNumber d = DecimalNumber::FromParts(c.coefficient, c.scale, c.negative);
    EXPECT_EQ(d.ToString(kGerman), c.german);
    EXPECT_EQ(d.ToString(kEnglish), c.english);
  }
  EXPECT_EQ(DecimalNumber::FromParts(15, 1, true).ToString(kTypographic), "\u22121,5");
  // The smallest 64-bit integer has no positive counterpart in 64 bits. Taking its magnitude by
  // plain negation before widening would overflow.
  EXPECT_EQ(DecimalNumber::FromInt(std::numeric_limits<std::int64_t>::min()).ToString(kGerman),
            "-9223372036854775808");
}

TEST(DecimalNumberPrint, IntoABufferWritesNothingWhenItIsTooSmall) {
  const DecimalNumber d = DecimalNumber::FromParts(12345, 2, true);
  char buf[8] = "xxxxxxx";
  // "-123,45" needs 7 characters, and that length is returned even when the room given is 6. A
  // caller can thus compare the result with its capacity, or use it to size a second attempt.
  EXPECT_EQ(d.Print(buf, 6, kGerman), 7u);
  EXPECT_STREQ(buf, "xxxxxxx");
  EXPECT_EQ(d.Print(buf, 7, kGerman), 7u);
  // The returned length counts no terminator and a buffer of exactly that length is enough, so the
  // text must be taken by length.
  EXPECT_EQ(std::string(buf, 7), "-123,45");
}

TEST(DecimalNumberPrint, ReadsBackToTheSameNumberAndScale) {
  for (const Locales& loc : kBothLocales) {
    for (const char* text : {"0", "0.00", "-1.5", "1.50", "0.0000000000000000000000000001",
                             "-79228162514264337593543950335", "123456789012345678901.2345678"}) {
      SCOPED_TRACE(std::string(loc.name) + " " + text);
      const DecimalNumber d = Dec(text);
      const DecimalNumber back = DecimalNumber::Parse(d.ToString(*loc.sym), *loc.sym);
      // Equality ignores the scale: "1.50" coming back as 1.5 would pass here, hence the separate
      // scale check. The text comparison after it catches a reader and a printer that err in
      // matching ways.
      EXPECT_EQ(back, d);
      EXPECT_EQ(back.Scale(), d.Scale());
      EXPECT_EQ(d.ToString(*loc.sym), Localize(text, *loc.sym));
    }
  }
}

// The expected text fixes the scale too: "3.0" and "3" are different results in these tables.
struct OpCase {
  const char* a;
  const char* b;
  const char* expected;  // full-stop notation; "overflow" for DecimalOverflowError
};

// Runs every row under both locales. The operator comes in as a callable, and the table as a
// pointer pair because the tables differ in length.
template <typename Op>
void RunOpTable(const char* opName, const OpCase* begin, const OpCase* end, Op op) {
  for (const Locales& loc : kBothLocales) {
    for (const OpCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(std::string(loc.name) + ": " + c->a + " " + opName + " " + c->b);
      // Operands are parsed outside the EXPECT_THROW below, so an operand that itself overflows
      // fails the test instead of passing as the expected overflow.
      const DecimalNumber a = DecimalNumber::Parse(Localize(c->a, *loc.sym), *loc.sym);
      const DecimalNumber b = DecimalNumber::Parse(Localize(c->b, *loc.sym), *loc.sym);
      // The string_view makes this compare characters; two const char* would compare addresses.
      if (std::string_view(c->expected) == "overflow") {
        EXPECT_THROW(op(a, b), DecimalOverflowError);
      } else {
        EXPECT_EQ(op(a, b).ToString(*loc.sym), Localize(c->expected, *loc.sym));
      }
    }
  }
}

TEST(DecimalNumberArithmetic, SumAndDifferenceAreExactAtTheLargerScale) {
  // Zeros are kept, so 1.25 + -1.25 prints "0.00". In 7.9228162514264337593543950335 + 1 the exact
  // sum no longer fits 96 bits at 28 decimals; at 27 the dropped digit is a lone 5 after ...033,
  // an odd digit, so it goes up to ...034.
  const OpCase sums[] = {
      {"1.5", "1.5", "3.0"},
      {"1.25", "-1.25", "0.00"},
      {"0.1", "0.02", "0.12"},
      {"-1", "0.5", "-0.5"},
      {"-1.5", "-2", "-3.5"},
      {"79228162514264337593543950334", "1", "79228162514264337593543950335"},
      // Too many digits for 96 bits: decimals are rounded off half to even.
      {"7.9228162514264337593543950335", "1", "8.922816251426433759354395034"},
      {"0.0000000000000000000000000001", "79228162514264", "79228162514264.000000000000000"},
      {"79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
      // Rounding up to 2^96 at one decimal takes the next decimal off as well, rounded from the exact sum.
      {"7922816251426433759354395033.5", "0.05", "7922816251426433759354395034"},
      {"79228162514264337593543950335", "1", "overflow"},
      {"-79228162514264337593543950335", "-1", "overflow"},
  };
  RunOpTable("+", std::begin(sums), std::end(sums), [](auto a, auto b) { return a + b; });
  // The larger scale wins even when the result is zero: -1 - -1.000 gives "0.000", without a sign.
  const OpCase differences[] = {
      {"1.00", "0.005", "0.995"},
      {"1", "1.5", "-0.5"},
      {"-1", "-1.000", "0.000"},
      {"0.5", "-0.25", "0.75"},
      {"-79228162514264337593543950335", "1", "overflow"},
  };
  RunOpTable("-", std::begin(differences), std::end(differences), [](auto a, auto b) { return a - b; });
}

TEST(DecimalNumberArithmetic, ProductIsExactAtTheSumOfTheScales) {
  // 125 * 1.08 has scale 0 + 2 and prints "135.00". Products do not drop trailing zeros, even
  // after rounding, so 62.77...4230 keeps its last 0. The final row is 2^128, which would wrap to
  // 0 in unsigned 128-bit arithmetic and look like a valid product; it must be reported as
  // overflow.
  const OpCase cases[] = {
      {"0.5", "1000", "500.0"},
      {"125", "1.08", "135.00"},
      {"-2", "0.5", "-1.0"},
      {"0", "1.5", "0.0"},
      {"-0.5", "-0.5", "0.25"},
      {"4294967296", "4294967296", "18446744073709551616"},
      // More than 28 decimals or 96 bits: rounded half to even to what fits.
      {"0.000000000000015", "0.00000000000001", "0.0000000000000000000000000002"},
      {"0.000000000000005", "0.00000000000001", "0.0000000000000000000000000000"},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335", "62.771017353866807638357894230"},
      {"79228162514264337593543950335", "2", "overflow"},
      {"18446744073709551616", "18446744073709551616", "overflow"},
  };
  RunOpTable("*", std::begin(cases), std::end(cases), [](auto a, auto b) { return a * b; });
}

TEST(DecimalNumberArithmetic, QuotientTakesTheFewestDecimalsFromTheNaturalScale) {
  // For 1500.00 / 1000 the natural scale is 2 - 0, giving "1.50"; for 1.0 / 0.25 it would be 1 - 2
  // and is held at 0. In the "0.00100" row the exact quotient is 0.001 + 10^-29. The tail is lost
  // at 28 decimals, then zeros are dropped, but only down to the natural scale of 5.
  const OpCase cases[] = {
      // Exact at the natural scale (dividend's less divisor's, not below 0).
      {"2000", "1000", "2"},
      {"1500.00", "1000", "1.50"},
      {"250", "2", "125"},
      {"1", "0.5", "2"},
      {"1.0", "0.25", "4"},
      {"0.00", "5", "0.00"},
      {"100", "0.001", "100000"},
      // Exact at more decimals: the fewest that make it exact.
      {"1500", "1000", "1.5"},
      {"1.5", "1000", "0.0015"},
      {"-1", "8", "-0.125"},
      {"10", "-4", "-2.5"},
      // Not exact: rounded half to even at the most decimals that fit, trailing zeros dropped.
      {"100", "3", "33.333333333333333333333333333"},
      {"1", "3", "0.3333333333333333333333333333"},
      {"2", "3", "0.6666666666666666666666666667"},
      {"-7", "0.0003", "-23333.333333333333333333333333"},
      {"0.0000000000000000000000000025", "10", "0.0000000000000000000000000002"},  // a tie: to even
      {"0.0000000000000000000000000035", "10", "0.0000000000000000000000000004"},
      {"1", "0.999999999999999999999999999", "1.000000000000000000000000001"},
      // ... but never below the natural scale.
      {"1000000000000000000000.00001", "1000000000000000000000000", "0.00100"},
      {"79228162514264337593543950335", "0.1", "overflow"},
  };
  RunOpTable("/", std::begin(cases), std::end(cases), [](auto a, auto b) { return a / b; });
}

TEST(DecimalNumberArithmetic, DivisionByZeroThrows) {
  EXPECT_THROW(Dec("1") / Dec("0"), DecimalDivideByZeroError);
  // A zero divisor is recognised by value whatever its scale, and a zero dividend gets no
  // exemption.
  EXPECT_THROW(Dec("0") / Dec("0.00"), DecimalDivideByZeroError);
}

TEST(DecimalNumberCompare, ByValueWhateverTheScale) {
  struct CompareCase {
    const char* a;
    const char* b;
    int expected;
  };
  // The row with 79228162514264337593543950335 on both sides has equal coefficients at scales 0
  // and 28. Bringing them to one scale means multiplying by 10^28, far past 128 bits, so the
  // comparison must cope with a wider product.
  const CompareCase cases[] = {
      {"1.5", "1.50", 0},
      {"0", "-0.00", 0},
      {"-1", "0", -1},
      {"-2", "-1.5", -1},
      {"1.05", "1.049999", 1},
      {"79228162514264337593543950335", "7.9228162514264337593543950335", 1},
      {"0.0000000000000000000000000001", "0", 1},
      {"1000", "999.99", 1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const DecimalNumber a = Dec(c.a), b = Dec(c.b);
    // The ordering result can only be tested against a literal 0, so it is mapped to -1, 0 or 1 to
    // match the table. Equality must agree with it, and swapping the operands must flip the sign.
    const auto order = a <=> b;
    EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
    const auto reverse = b <=> a;
    EXPECT_EQ(reverse < 0 ? -1 : (reverse > 0 ? 1 : 0), -c.expected);
  }
  // Equal values keep their own scale for printing.
  EXPECT_NE(Dec("1.5").ToString(kGerman), Dec("1.50").ToString(kGerman));
}

TEST(DecimalNumberRound, ToTwoDecimalsHalfToEven) {
  for (const Locales& loc : kBothLocales) {
    // The element type is spelled out because nested braces alone give the loop nothing to deduce
    // a pair from.
    for (auto [in, out] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1.625", "1.62"},
             {"1.635", "1.64"},
             {"1.495", "1.50"},
             {"1.2001", "1.20"},
             {"1.5", "1.5"},
             {"7", "7"},
             {"1.25", "1.25"},
             {"2.675", "2.68"},  // exact decimals, no binary surprise
             {"1.0050", "1.00"},
             {"1.00500000001", "1.01"},
             {"-1.625", "-1.62"},
             {"-1.635", "-1.64"},
             {"-0.004", "0.00"},
             {"0.9999999999999999999999999999", "1.00"},
             {"0.00500000000000000000001", "0.01"},  // a half with more behind it rounds up
             {"0.0000000000000000000050", "0.00"},
             {"123456789012345678901234.56789", "123456789012345678901234.57"},
         }) {
      SCOPED_TRACE(std::string(loc.name) + " " + in);
      const DecimalNumber r = DecimalNumber::Parse(Localize(in, *loc.sym), *loc.sym).RoundTo2();
      EXPECT_EQ(r.ToString(*loc.sym), Localize(out, *loc.sym));
      // Rounding never pads: 1.5 stays at scale 1 and 7 at scale 0, while 0.9999... becomes 1.00
      // with scale 2. The input is read again with Dec because the table text uses a full stop.
      EXPECT_EQ(r.Scale(), std::min(Dec(in).Scale(), 2));
    }
  }
}

TEST(DecimalNumberConvert, FromDoubleKeepsFifteenSignificantDigits) {
  // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 as a double and becomes
  // 0.3. They also cut long integers, so 123456789012345678 turns into 123456789012346 followed by
  // three zeros. A value under half of 10^-28, such as 1e-30, becomes zero rather than an error.
  for (auto [in, out] : std::initializer_list<std::pair<double, const char*>>{
           {0.1, "0.1"},
           {1.0 / 3, "0.333333333333333"},
           {2.5, "2.5"},
           {1.0, "1"},
           {-0.0, "0"},
           {-12.75, "-12.75"},
           {123456789012345678.0, "123456789012346000"},
           {0.1 + 0.2, "0.3"},
           {1e-28, "0.0000000000000000000000000001"},
           {1e-30, "0"},
           {7.5e28, "75000000000000000000000000000"},
       }) {
    SCOPED_TRACE(out);
    EXPECT_EQ(DecimalNumber::FromDouble(in).ToString(kEnglish), out);
  }
  // 1e29 lies above the largest coefficient, about 7.92e28. NaN and infinity share the same
  // exception type, so a caller handles one error for all unusable doubles.
  for (double bad : {1e29, -1e29, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DecimalNumber::FromDouble(bad), DecimalOverflowError);
  }
}

TEST(DecimalNumberConvert, ToFloatAndDoubleGiveTheNearestValue) {
  EXPECT_EQ(Dec("1.5").ToFloat(), 1.5f);
  EXPECT_EQ(Dec("0.1").ToFloat(), 0.1f);
  EXPECT_EQ(Dec("-3.25").ToFloat(), -3.25f);
  // Above 2^24 floats lie 2 apart. 16777217 is midway between 16777216 and 16777218, and 16777219
  // midway between 16777218 and 16777220; in both cases the neighbour with the even significand
  // wins.
  EXPECT_EQ(Dec("16777217").ToFloat(), 16777216.0f);  // halfway: to even
  EXPECT_EQ(Dec("16777219").ToFloat(), 16777220.0f);
  EXPECT_EQ(Dec("0.1").ToDouble(), 0.1);
  EXPECT_EQ(Dec("0.30").ToDouble(), 0.3);
  EXPECT_EQ(Dec("79228162514264337593543950335").ToDouble(), 79228162514264337593543950335.0);
  EXPECT_EQ(Dec("0.0000000000000000000000000001").ToDouble(), 1e-28);
}

TEST(DecimalNumberConvert, ToFloatOfFewDigitsIsTheNearestFloatToo) {
  // Numbers of few digits are divided as floats rather than read from their digits: both must give
  // the nearest float, for every scale, at the ends of the range and just beyond it.
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // The first 100 values run from 2^24 - 50 to 2^24 + 49, across the point where floats stop
    // holding every integer. After that the shift of 40 to 63 leaves between 24 bits and 1 bit, so
    // the coefficient stays below 2^24.
    const std::uint64_t coefficient =
        i < 100 ? (1u << 24) - 50 + static_cast<std::uint64_t>(i) : random() >> (40 + i % 24);
    // Scales run from 0 to 11. 10^10 is the last power of ten a float holds exactly, so 11 lies
    // one past the range where dividing two exact floats must give the nearest result.
    const int scale = i % 12;
    const DecimalNumber d = DecimalNumber::FromParts(coefficient, scale, i % 3 == 0);
    // from_chars returns the nearest float for a text such as "15e-1", which makes it an
    // independent reference. The text carries the magnitude only; the sign follows separately.
    const std::string text = std::to_string(coefficient) + "e-" + std::to_string(scale);
    float expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    // The sign is asked of d, not worked out from i again: a coefficient of 0 drops its sign, and
    // negating the expected 0 would give -0.0.
    if (d.IsNegative()) expected = -expected;
    // Comparing bits tells -0.0 from 0.0, which == does not. ASSERT ends the run at the first
    // mismatch instead of reporting up to 200000 of them.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(d.ToFloat()), std::bit_cast<std::uint32_t>(expected)) << text;
  }
}

TEST(DecimalNumberConstruct, FromPartsRejectsWhatDoesNotFit) {
  // 2^96 is the first coefficient refused. A coefficient that is too large and a scale outside 0
  // to 28 raise different exception types.
  EXPECT_THROW(DecimalNumber::FromParts(DecimalNumber::kCoefficientLimit, 0, false), DecimalOverflowError);
  EXPECT_THROW(DecimalNumber::FromParts(1, 29, false), std::out_of_range);
  EXPECT_THROW(DecimalNumber::FromParts(1, -1, false), std::out_of_range);
  // Zero is stored without a sign whether it comes from parts or from negation, so printing and
  // comparing never meet a negative zero.
  EXPECT_FALSE(DecimalNumber::FromParts(0, 3, true).IsNegative());
  EXPECT_TRUE((-DecimalNumber::FromInt(0)).IsZero());
  EXPECT_FALSE((-DecimalNumber::FromInt(0)).IsNegative());
  EXPECT_TRUE((-DecimalNumber::FromInt(2)).IsNegative());
}

}  // namespace
}  // namespace fc
