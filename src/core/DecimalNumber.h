#pragma once
// The exact decimal number of amount number parts, processing times and price factors: a sign, a
// 96-bit coefficient and a scale of 0 to 28 decimals. Money is never a float here, so that texts the
// game prints read back to the very same value.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace fc {

namespace detail {
// The powers of ten that fit 64 bits, for the inline arithmetic below and the rest of it.
inline constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();
}  // namespace detail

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

  Uint128 Coefficient() const { return (Uint128{static_cast<std::uint32_t>(meta_)} << 64) | low_; }
  int Scale() const { return static_cast<int>((meta_ >> 32) & 0xFF); }
  bool IsNegative() const { return (meta_ & kNegativeBit) != 0; }
  bool IsZero() const { return low_ == 0 && static_cast<std::uint32_t>(meta_) == 0; }

  // Half to even at two decimals when there are more than two (1.625 -> 1.62, 1.2001 -> 1.20);
  // a number with at most two decimals is returned as it is (1.5 stays 1.5).
  DecimalNumber RoundTo2() const;

  // The nearest single- and double-precision values.
  float ToFloat() const;
  double ToDouble() const;

  DecimalNumber operator-() const;
  // Exact where the result fits; otherwise decimals are rounded off half to even, and only an integer
  // part of 2^96 or more throws DecimalOverflowError.
  friend DecimalNumber operator+(const DecimalNumber& a, const DecimalNumber& b) {
    return AddSigned(a, b, false);
  }
  friend DecimalNumber operator-(const DecimalNumber& a, const DecimalNumber& b) {
    return AddSigned(a, b, true);
  }
  friend DecimalNumber operator*(const DecimalNumber& a, const DecimalNumber& b);
  // At the dividend's scale less the divisor's when exact there (1500.00 / 1000 = 1.50), else at the
  // fewest further decimals that make it exact (1500 / 1000 = 1.5), else rounded half to even at the
  // most decimals that fit, trailing zeros dropped (100 / 3 = 33.333333333333333333333333333).
  // Throws DecimalDivideByZeroError for a zero divisor.
  friend DecimalNumber operator/(const DecimalNumber& a, const DecimalNumber& b) {
    // Inline for a power of ten below 2^64, which only moves the decimal point: the coefficient is
    // the quotient, exact at that scale, and its trailing zeros go down to the natural scale.
    // Amounts divide by 1000 all the time.
    if (a.IsNarrow() && b.IsNarrow()) {
      int m = 0;
      while (m < 19 && detail::kPow10[m] < b.low_) ++m;
      const int natural = a.Scale() > b.Scale() ? a.Scale() - b.Scale() : 0;
      int t = a.Scale() - b.Scale() + m;
      if (detail::kPow10[m] == b.low_ && t >= natural && t <= kMaxScale) {
        std::uint64_t q = a.low_;
        if (q == 0) t = natural;
        while (t > natural && q % 10 == 0) {
          q /= 10;
          --t;
        }
        return Make(q, t, a.IsNegative() != b.IsNegative());
      }
    }
    return DivideWide(a, b);
  }

  DecimalNumber& operator+=(const DecimalNumber& b) { return *this = *this + b; }
  DecimalNumber& operator-=(const DecimalNumber& b) { return *this = *this - b; }
  DecimalNumber& operator*=(const DecimalNumber& b) { return *this = *this * b; }
  DecimalNumber& operator/=(const DecimalNumber& b) { return *this = *this / b; }

  // By value: 1.5 == 1.50. Weak, since equal numbers may still print differently.
  friend std::weak_ordering operator<=>(const DecimalNumber& a, const DecimalNumber& b) {
    // Inline for coefficients below 2^64 whose scales differ by at most 19: the aligned values then
    // fit 128 bits. Amounts nearly always look like that.
    if (a.IsNarrow() && b.IsNarrow()) {
      const int shift = a.Scale() - b.Scale();
      if (shift >= -19 && shift <= 19) {
        const int signA = a.low_ == 0 ? 0 : (a.IsNegative() ? -1 : 1);
        const int signB = b.low_ == 0 ? 0 : (b.IsNegative() ? -1 : 1);
        if (signA != signB || signA == 0) return signA <=> signB;
        const Uint128 x = Uint128{a.low_} * detail::kPow10[shift < 0 ? -shift : 0];
        const Uint128 y = Uint128{b.low_} * detail::kPow10[shift > 0 ? shift : 0];
        return signA > 0 ? x <=> y : y <=> x;
      }
    }
    return CompareWide(a, b);
  }
  friend bool operator==(const DecimalNumber& a, const DecimalNumber& b) {
    return (a <=> b) == std::weak_ordering::equivalent;
  }

 private:
  static constexpr std::uint64_t kNegativeBit = std::uint64_t{1} << 40;

  // The coefficient is below 2^64.
  bool IsNarrow() const { return static_cast<std::uint32_t>(meta_) == 0; }

  // Inline for what amounts hold: coefficients below 2^64, scales at most 19 apart and a result
  // below 2^96. Everything else goes to AddWide.
  static DecimalNumber AddSigned(const DecimalNumber& a, const DecimalNumber& b, bool subtract) {
    if (a.IsNarrow() && b.IsNarrow()) {
      const int sa = a.Scale(), sb = b.Scale();
      const int scale = sa > sb ? sa : sb;
      if (scale - sa <= 19 && scale - sb <= 19) {
        const Uint128 x = Uint128{a.low_} * detail::kPow10[scale - sa];
        const Uint128 y = Uint128{b.low_} * detail::kPow10[scale - sb];
        const bool negA = a.IsNegative(), negB = b.IsNegative() != subtract;
        Uint128 r;
        bool negative = negA;
        if (negA == negB) {
          r = x + y;
        } else if (x >= y) {
          r = x - y;
        } else {
          r = y - x;
          negative = negB;
        }
        if (r < kCoefficientLimit) return Make(r, scale, negative);
      }
    }
    return AddWide(a, b, subtract);
  }
  static DecimalNumber AddWide(const DecimalNumber& a, const DecimalNumber& b, bool subtract);
  static DecimalNumber DivideWide(const DecimalNumber& a, const DecimalNumber& b);
  static std::weak_ordering CompareWide(const DecimalNumber& a, const DecimalNumber& b);

  constexpr DecimalNumber(std::uint64_t low, std::uint32_t high, int scale, bool negative)
      : low_(low),
        // Zero has no sign, so that -0 neither prints nor compares differently.
        meta_(high | (static_cast<std::uint64_t>(scale) << 32) |
              (negative && (low != 0 || high != 0) ? kNegativeBit : 0)) {}
  static DecimalNumber Make(Uint128 coefficient, int scale, bool negative) {
    return DecimalNumber(static_cast<std::uint64_t>(coefficient),
                         static_cast<std::uint32_t>(coefficient >> 64), scale, negative);
  }
  friend struct DecimalAccess;

  // Two whole words, written and read in one piece each: the high 32 coefficient bits, the scale in
  // bits 32..39 and the sign in bit 40 share the second.
  std::uint64_t low_ = 0;
  std::uint64_t meta_ = 0;
};

}  // namespace fc
