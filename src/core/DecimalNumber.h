#pragma once
// The exact decimal number of amount number parts, processing times and price factors: a sign, a
// 96-bit coefficient and a scale of 0 to 28 decimals. Money is never a float here, so that texts the
// game prints read back to the very same value.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace fc {

// A text that is not a number in the locale's format.
class DecimalFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value whose integer part does not fit in 96 bits.
class DecimalOverflowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DecimalDivideByZeroError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DecimalNumber {
 public:
  __extension__ typedef unsigned __int128 Uint128;

  static constexpr int kMaxScale = 28;
  // The most digits a coefficient below 2^96 has.
  static constexpr int kMaxDigits = 29;
  static constexpr Uint128 kCoefficientLimit = Uint128{1} << 96;

  // Zero, no decimals.
  constexpr DecimalNumber() = default;

  static constexpr DecimalNumber FromInt(std::int64_t value) {
    const bool negative = value < 0;
    // Through unsigned so that the lowest int64 has a magnitude too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : value;
    return DecimalNumber(magnitude, 0, 0, negative);
  }
  // Rounded to 15 significant digits, trailing zeros removed (0.1 is 0.1, 1.0 / 3 is
  // 0.333333333333333). NaN, infinities and magnitudes of 2^96 or more throw DecimalOverflowError.
  static DecimalNumber FromDouble(double value);
  // coefficient / 10^scale. Throws DecimalOverflowError for a coefficient of 2^96 or more and
  // std::out_of_range for a scale outside 0..28.
  static DecimalNumber FromParts(Uint128 coefficient, int scale, bool negative);

  // Reads a number written with the locale's symbols: white space around it, one sign ("+", the
  // locale's minus, or ASCII '-') before or after the digits, group separators among the integer
  // digits, at most one decimal separator. The scale is the count of digits after the separator.
  // Throws DecimalFormatError for any other text, DecimalOverflowError when the integer part does
  // not fit; extra fraction digits are rounded half to even.
  static DecimalNumber Parse(std::string_view text, const NumberSymbols& symbols);
  // As Parse, but nothing instead of either error.
  static std::optional<DecimalNumber> TryParse(std::string_view text, const NumberSymbols& symbols);

  // Writes the text of the number into out and returns its length in bytes. When the text is longer
  // than cap nothing is written; call again with at least the returned length.
  std::size_t Print(char* out, std::size_t cap, const NumberSymbols& symbols) const;
  std::string ToString(const NumberSymbols& symbols) const;

  Uint128 Coefficient() const { return (Uint128{high_} << 64) | low_; }
  int Scale() const { return scale_; }
  bool IsNegative() const { return negative_; }
  bool IsZero() const { return low_ == 0 && high_ == 0; }

  // Half to even at two decimals when there are more than two (1.625 -> 1.62, 1.2001 -> 1.20);
  // a number with at most two decimals is returned as it is (1.5 stays 1.5).
  DecimalNumber RoundTo2() const;

  // The nearest single- and double-precision values.
  float ToFloat() const;
  double ToDouble() const;

  DecimalNumber operator-() const;
  // Exact where the result fits; otherwise decimals are rounded off half to even, and only an integer
  // part of 2^96 or more throws DecimalOverflowError.
  friend DecimalNumber operator+(const DecimalNumber& a, const DecimalNumber& b);
  friend DecimalNumber operator-(const DecimalNumber& a, const DecimalNumber& b);
  friend DecimalNumber operator*(const DecimalNumber& a, const DecimalNumber& b);
  // At the dividend's scale less the divisor's when exact there (1500.00 / 1000 = 1.50), else at the
  // fewest further decimals that make it exact (1500 / 1000 = 1.5), else rounded half to even at the
  // most decimals that fit, trailing zeros dropped (100 / 3 = 33.333333333333333333333333333).
  // Throws DecimalDivideByZeroError for a zero divisor.
  friend DecimalNumber operator/(const DecimalNumber& a, const DecimalNumber& b);

  DecimalNumber& operator+=(const DecimalNumber& b) { return *this = *this + b; }
  DecimalNumber& operator-=(const DecimalNumber& b) { return *this = *this - b; }
  DecimalNumber& operator*=(const DecimalNumber& b) { return *this = *this * b; }
  DecimalNumber& operator/=(const DecimalNumber& b) { return *this = *this / b; }

  // By value: 1.5 == 1.50. Weak, since equal numbers may still print differently.
  friend std::weak_ordering operator<=>(const DecimalNumber& a, const DecimalNumber& b);
  friend bool operator==(const DecimalNumber& a, const DecimalNumber& b) {
    return (a <=> b) == std::weak_ordering::equivalent;
  }

 private:
  constexpr DecimalNumber(std::uint64_t low, std::uint32_t high, int scale, bool negative)
      : low_(low),
        high_(high),
        scale_(static_cast<std::uint8_t>(scale)),
        // Zero has no sign, so that -0 neither prints nor compares differently.
        negative_(negative && (low != 0 || high != 0)) {}
  static DecimalNumber Make(Uint128 coefficient, int scale, bool negative) {
    return DecimalNumber(static_cast<std::uint64_t>(coefficient),
                         static_cast<std::uint32_t>(coefficient >> 64), scale, negative);
  }
  friend struct DecimalAccess;

  std::uint64_t low_ = 0;
  std::uint32_t high_ = 0;
  std::uint8_t scale_ = 0;
  bool negative_ = false;
};

}  // namespace fc
