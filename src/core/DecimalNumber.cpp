#include "core/DecimalNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace fc {

using u128 = DecimalNumber::Uint128;

namespace {

constexpr u128 kLimit = DecimalNumber::kCoefficientLimit;
constexpr int kMaxScale = DecimalNumber::kMaxScale;

constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr std::array<u128, 39> kPow10Wide = [] {
  std::array<u128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// An unsigned 192-bit integer, little-endian words: wide enough for the exact product of two
// coefficients and for a coefficient moved 28 decimals up, so no intermediate ever wraps.
struct U192 {
  std::uint64_t w[3] = {0, 0, 0};

  static U192 From(u128 v) {
    return U192{{static_cast<std::uint64_t>(v), static_cast<std::uint64_t>(v >> 64), 0}};
  }
  bool FitsCoefficient() const { return w[2] == 0 && (w[1] >> 32) == 0; }
  u128 Low128() const { return (u128{w[1]} << 64) | w[0]; }
  bool IsZero() const { return (w[0] | w[1] | w[2]) == 0; }
  bool IsOdd() const { return (w[0] & 1) != 0; }
};

U192 MulSmall(const U192& a, std::uint64_t m) {
  U192 r;
  u128 carry = 0;
  for (int i = 0; i < 3; ++i) {
    const u128 t = u128{a.w[i]} * m + carry;
    r.w[i] = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
  return r;
}

U192 Add(const U192& a, const U192& b) {
  U192 r;
  u128 carry = 0;
  for (int i = 0; i < 3; ++i) {
    const u128 t = u128{a.w[i]} + b.w[i] + carry;
    r.w[i] = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
  return r;
}

// a - b for a >= b.
U192 Sub(const U192& a, const U192& b) {
  U192 r;
  std::uint64_t borrow = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t t = a.w[i] - b.w[i];
    const std::uint64_t next = (a.w[i] < b.w[i]) || (t < borrow) ? 1 : 0;
    r.w[i] = t - borrow;
    borrow = next;
  }
  return r;
}

int Compare(const U192& a, const U192& b) {
  for (int i = 2; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

// Divides in place and returns the remainder.
std::uint64_t DivSmall(U192& a, std::uint64_t d) {
  u128 rem = 0;
  for (int i = 2; i >= 0; --i) {
    const u128 cur = (rem << 64) | a.w[i];
    a.w[i] = static_cast<std::uint64_t>(cur / d);
    rem = cur % d;
  }
  return static_cast<std::uint64_t>(rem);
}

U192 MulPow10(U192 a, int k) {
  while (k > 0) {
    const int step = std::min(k, 19);
    a = MulSmall(a, kPow10[step]);
    k -= step;
  }
  return a;
}

U192 MulWide(u128 a, u128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  // Both below 2^96, so a1 * b1 is below 2^64 and nothing reaches a fourth word.
  const u128 p00 = u128{a0} * b0;
  const u128 mid = u128{a0} * b1 + u128{a1} * b0;  // below 2^97
  const u128 p11 = u128{a1} * b1;
  U192 r = U192::From(p00);
  U192 m{{0, static_cast<std::uint64_t>(mid), static_cast<std::uint64_t>(mid >> 64)}};
  U192 h{{0, 0, static_cast<std::uint64_t>(p11)}};
  return Add(Add(r, m), h);
}

// What was cut off by dropping decimals: the first dropped digit and whether anything after it was
// non-zero. Enough to round half to even once, however many digits went.
struct Dropped {
  unsigned digit = 0;
  bool sticky = false;

  bool RoundsUp(bool odd) const { return digit > 5 || (digit == 5 && (sticky || odd)); }
};

void DropDigits(U192& q, int k, Dropped& dropped) {
  if (k <= 0) return;
  dropped.sticky = dropped.sticky || dropped.digit != 0;
  int rest = k - 1;
  while (rest > 0) {
    const int step = std::min(rest, 19);
    if (DivSmall(q, kPow10[step]) != 0) dropped.sticky = true;
    rest -= step;
  }
  dropped.digit = static_cast<unsigned>(DivSmall(q, 10));
}

[[noreturn]] void ThrowOverflow() {
  throw DecimalOverflowError("Value was either too large or too small for a Decimal.");
}

[[noreturn]] void ThrowFormat(std::string_view text) {
  throw DecimalFormatError("The input string '" + std::string(text) + "' was not in a correct format.");
}

// Writes the decimal digits of c (at most 29 for a coefficient) and returns their count.
int FormatDigits(u128 c, char* out) {
  if (c <= ~std::uint64_t{0}) {
    return static_cast<int>(std::to_chars(out, out + 40, static_cast<std::uint64_t>(c)).ptr - out);
  }
  const std::uint64_t low = static_cast<std::uint64_t>(c % kPow10[19]);
  const std::uint64_t high = static_cast<std::uint64_t>(c / kPow10[19]);
  char* p = std::to_chars(out, out + 40, high).ptr;
  char tail[20];
  const int n = static_cast<int>(std::to_chars(tail, tail + 20, low).ptr - tail);
  std::memset(p, '0', 19 - n);
  std::memcpy(p + 19 - n, tail, n);
  return static_cast<int>(p - out) + 19;
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view token) {
  return !token.empty() && text.size() - at >= token.size() && text.compare(at, token.size(), token) == 0;
}

bool IsAsciiSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class ParseResult { kOk, kFormat, kOverflow };

}  // namespace

// The one way from the helpers above into the private representation.
struct DecimalAccess {
  static DecimalNumber Make(u128 c, int scale, bool negative) {
    return DecimalNumber::Make(c, scale, negative);
  }

  // Brings an exact magnitude at any scale into range: at most 28 decimals and a coefficient below
  // 2^96, rounding half to even once. Throws only when even the integer part does not fit.
  static DecimalNumber Fit(U192 q, int scale, bool negative) {
    Dropped dropped;
    int drop = std::max(0, scale - kMaxScale);
    DropDigits(q, drop, dropped);
    while (!q.FitsCoefficient()) {
      DropDigits(q, 1, dropped);
      ++drop;
    }
    if (drop > scale) ThrowOverflow();
    u128 c = q.Low128();
    if (drop > 0 && dropped.RoundsUp(q.IsOdd())) {
      ++c;
      if (c == kLimit) {
        // 2^96 ends in 6, so one more decimal off rounds up again without any double-rounding error.
        if (drop == scale) ThrowOverflow();
        c = kLimit / 10 + 1;
        ++drop;
      }
    }
    return Make(c, scale - drop, negative);
  }

  static ParseResult Parse(std::string_view text, const NumberSymbols& sym, DecimalNumber& out);
  static DecimalNumber Divide(const DecimalNumber& a, const DecimalNumber& b);
  static DecimalNumber AddSigned(const DecimalNumber& a, const DecimalNumber& b, bool flipB);
};

ParseResult DecimalAccess::Parse(std::string_view text, const NumberSymbols& sym, DecimalNumber& out) {
  const std::string_view minus = sym.minusSign;
  const std::string_view decimal = sym.decimalSeparator;
  const std::string_view group = sym.groupSeparator;
  const std::size_t n = text.size();
  std::size_t i = 0;

  // A sign: the locale's minus, "+", or ASCII '-' where the locale's minus is another character.
  auto matchSign = [&](bool& negative) {
    if (StartsWith(text, i, minus)) {
      i += minus.size();
      negative = true;
      return true;
    }
    if (i < n && text[i] == '+') {
      ++i;
      negative = false;
      return true;
    }
    if (i < n && text[i] == '-') {
      ++i;
      negative = true;
      return true;
    }
    return false;
  };

  while (i < n && IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  const bool leadingSign = matchSign(negative);

  u128 c = 0;
  int scale = 0;
  bool anyDigit = false, intDigit = false, inFraction = false, overflow = false, full = false;
  Dropped dropped;
  while (i < n) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      const unsigned d = static_cast<unsigned>(ch - '0');
      anyDigit = true;
      if (!inFraction) {
        intDigit = true;
        if (!overflow) {
          c = c * 10 + d;
          if (c >= kLimit) overflow = true;
        }
      } else if (!full) {
        const u128 next = c * 10 + d;
        if (scale < kMaxScale && next < kLimit) {
          c = next;
          ++scale;
        } else {
          full = true;
          dropped.digit = d;
        }
      } else if (d != 0) {
        dropped.sticky = true;
      }
      ++i;
    } else if (!inFraction && StartsWith(text, i, decimal)) {
      inFraction = true;
      i += decimal.size();
    } else if (!inFraction && intDigit && StartsWith(text, i, group)) {
      i += group.size();
    } else {
      break;
    }
  }
  if (!anyDigit) return ParseResult::kFormat;
  if (!leadingSign) matchSign(negative);
  while (i < n && IsAsciiSpace(text[i])) ++i;
  if (i != n) return ParseResult::kFormat;
  if (overflow) return ParseResult::kOverflow;
  if (full && dropped.RoundsUp((c & 1) != 0)) {
    ++c;
    if (c == kLimit) {
      if (scale == 0) return ParseResult::kOverflow;
      c = kLimit / 10 + 1;
      --scale;
    }
  }
  out = Make(c, scale, negative);
  return ParseResult::kOk;
}

DecimalNumber DecimalAccess::AddSigned(const DecimalNumber& a, const DecimalNumber& b, bool flipB) {
  const bool negA = a.IsNegative();
  const bool negB = b.IsNegative() != (flipB && !b.IsZero());
  const int scale = std::max(a.Scale(), b.Scale());
  u128 x = a.Coefficient(), y = b.Coefficient();
  const int shiftA = scale - a.Scale(), shiftB = scale - b.Scale();
  u128* small = shiftA > 0 ? &x : &y;
  const int shift = std::max(shiftA, shiftB);
  // Moving a coefficient up by 19 decimals or fewer stays below 2^128, with room for the sum.
  if (shift == 0 || (*small <= ~std::uint64_t{0} && shift <= 19)) {
    if (shift > 0) *small *= kPow10[shift];
    u128 r;
    bool neg;
    if (negA == negB) {
      r = x + y;
      neg = negA;
    } else if (x >= y) {
      r = x - y;
      neg = negA;
    } else {
      r = y - x;
      neg = negB;
    }
    if (r < kLimit) return Make(r, scale, neg);
    return Fit(U192::From(r), scale, neg);
  }
  U192 wx = U192::From(x), wy = U192::From(y);
  if (shiftA > 0) wx = MulPow10(wx, shiftA);
  if (shiftB > 0) wy = MulPow10(wy, shiftB);
  if (negA == negB) return Fit(Add(wx, wy), scale, negA);
  if (Compare(wx, wy) >= 0) return Fit(Sub(wx, wy), scale, negA);
  return Fit(Sub(wy, wx), scale, negB);
}

DecimalNumber DecimalAccess::Divide(const DecimalNumber& a, const DecimalNumber& b) {
  if (b.IsZero()) throw DecimalDivideByZeroError("Attempted to divide by zero.");
  const bool negative = a.IsNegative() != b.IsNegative();
  const int natural = std::max(a.Scale() - b.Scale(), 0);
  const u128 divisor = b.Coefficient();
  const u128 dividend = a.Coefficient();
  // Long division, one decimal at a time: q is the quotient truncated at scale t, r what is left.
  int t = a.Scale() - b.Scale();
  u128 q, r;
  if ((dividend | divisor) <= ~std::uint64_t{0}) {
    q = static_cast<std::uint64_t>(dividend) / static_cast<std::uint64_t>(divisor);
    r = static_cast<std::uint64_t>(dividend) % static_cast<std::uint64_t>(divisor);
  } else {
    q = dividend / divisor;
    r = dividend % divisor;
  }
  // The remainder stays below the divisor, so below 2^60 ten times it still fits 64 bits.
  const bool narrow = divisor < (u128{1} << 60);
  auto nextDigit = [&](u128& rem) -> unsigned {
    if (narrow) {
      const std::uint64_t r10 = static_cast<std::uint64_t>(rem) * 10;
      const std::uint64_t d = static_cast<std::uint64_t>(divisor);
      rem = r10 % d;
      return static_cast<unsigned>(r10 / d);
    }
    const u128 r10 = rem * 10;
    rem = r10 % divisor;
    return static_cast<unsigned>(r10 / divisor);
  };
  // A divisor with more decimals than the dividend: the integer digits are still to come.
  while (t < natural) {
    q = q * 10 + nextDigit(r);
    ++t;
    if (q >= kLimit) ThrowOverflow();
  }
  if (r == 0) return Make(q, t, negative);
  while (r != 0 && t < kMaxScale) {
    u128 rem = r;
    const u128 next = q * 10 + nextDigit(rem);
    if (next >= kLimit) break;
    q = next;
    r = rem;
    ++t;
  }
  if (r == 0) return Make(q, t, negative);
  const u128 twice = r * 2;
  if (twice > divisor || (twice == divisor && (q & 1) != 0)) {
    ++q;
    if (q == kLimit) {
      if (t == natural) ThrowOverflow();
      q = kLimit / 10 + 1;
      --t;
    }
  }
  while (t > natural && q % 10 == 0) {
    q /= 10;
    --t;
  }
  return Make(q, t, negative);
}

DecimalNumber DecimalNumber::FromParts(Uint128 coefficient, int scale, bool negative) {
  if (coefficient >= kLimit) ThrowOverflow();
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("DecimalNumber scale out of range");
  return Make(coefficient, scale, negative);
}

DecimalNumber DecimalNumber::FromDouble(double value) {
  if (!std::isfinite(value)) ThrowOverflow();
  if (value == 0) return DecimalNumber();
  // d.dddddddddddddde±x: exactly the 15 significant digits, correctly rounded.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::uint64_t mantissa = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p != '.') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  const bool negative = value < 0;
  int scale = 14 - exponent;
  if (scale < 0) {
    if (scale < -15) ThrowOverflow();
    const u128 c = u128{mantissa} * kPow10Wide[-scale];
    if (c >= kLimit) ThrowOverflow();
    return Make(c, 0, negative);
  }
  DecimalNumber d = DecimalAccess::Fit(U192::From(mantissa), scale, negative);
  u128 c = d.Coefficient();
  scale = d.Scale();
  while (scale > 0 && c % 10 == 0) {
    c /= 10;
    --scale;
  }
  return Make(c, scale, negative);
}

DecimalNumber DecimalNumber::Parse(std::string_view text, const NumberSymbols& symbols) {
  DecimalNumber out;
  switch (DecimalAccess::Parse(text, symbols, out)) {
    case ParseResult::kOk:
      return out;
    case ParseResult::kOverflow:
      ThrowOverflow();
    case ParseResult::kFormat:
      break;
  }
  ThrowFormat(text);
}

std::optional<DecimalNumber> DecimalNumber::TryParse(std::string_view text, const NumberSymbols& symbols) {
  DecimalNumber out;
  if (DecimalAccess::Parse(text, symbols, out) != ParseResult::kOk) return std::nullopt;
  return out;
}

std::size_t DecimalNumber::Print(char* out, std::size_t cap, const NumberSymbols& symbols) const {
  char digits[40];
  const std::size_t n = static_cast<std::size_t>(FormatDigits(Coefficient(), digits));
  const std::size_t scale = scale_;
  const std::string_view minus = negative_ ? std::string_view(symbols.minusSign) : std::string_view("");
  const std::string_view decimal = symbols.decimalSeparator;
  std::size_t len = minus.size() + n;
  if (scale > 0) len = minus.size() + decimal.size() + std::max(n, scale + 1);
  if (len > cap) return len;
  char* p = out;
  std::memcpy(p, minus.data(), minus.size());
  p += minus.size();
  if (scale == 0) {
    std::memcpy(p, digits, n);
  } else if (n > scale) {
    std::memcpy(p, digits, n - scale);
    p += n - scale;
    std::memcpy(p, decimal.data(), decimal.size());
    p += decimal.size();
    std::memcpy(p, digits + n - scale, scale);
  } else {
    *p++ = '0';
    std::memcpy(p, decimal.data(), decimal.size());
    p += decimal.size();
    std::memset(p, '0', scale - n);
    std::memcpy(p + scale - n, digits, n);
  }
  return len;
}

std::string DecimalNumber::ToString(const NumberSymbols& symbols) const {
  char buf[96];
  const std::size_t len = Print(buf, sizeof buf, symbols);
  if (len <= sizeof buf) return std::string(buf, len);
  std::string s(len, '\0');
  Print(s.data(), len, symbols);
  return s;
}

DecimalNumber DecimalNumber::RoundTo2() const {
  if (scale_ <= 2) return *this;
  const int k = scale_ - 2;
  const u128 c = Coefficient();
  if (c <= ~std::uint64_t{0} && k <= 19) {
    const std::uint64_t c64 = static_cast<std::uint64_t>(c);
    const std::uint64_t p = kPow10[k];
    std::uint64_t q = c64 / p;
    const std::uint64_t r = c64 % p;
    const std::uint64_t half = p / 2;
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    return Make(q, 2, negative_);
  }
  U192 q = U192::From(c);
  Dropped dropped;
  DropDigits(q, k, dropped);
  // The coefficient only shrinks, so the rounded one still fits.
  u128 rounded = q.Low128();
  if (dropped.RoundsUp(q.IsOdd())) ++rounded;
  return Make(rounded, 2, negative_);
}

float DecimalNumber::ToFloat() const {
  char buf[48];
  const int n = FormatDigits(Coefficient(), buf);
  char* end = buf + n;
  *end++ = 'e';
  *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, static_cast<int>(scale_)).ptr;
  float f = 0;
  std::from_chars(buf, end, f);
  return negative_ ? -f : f;
}

double DecimalNumber::ToDouble() const {
  char buf[48];
  const int n = FormatDigits(Coefficient(), buf);
  char* end = buf + n;
  *end++ = 'e';
  *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, static_cast<int>(scale_)).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  return negative_ ? -d : d;
}

DecimalNumber DecimalNumber::operator-() const {
  return Make(Coefficient(), scale_, !negative_);
}

DecimalNumber operator+(const DecimalNumber& a, const DecimalNumber& b) {
  return DecimalAccess::AddSigned(a, b, false);
}

DecimalNumber operator-(const DecimalNumber& a, const DecimalNumber& b) {
  return DecimalAccess::AddSigned(a, b, true);
}

DecimalNumber operator*(const DecimalNumber& a, const DecimalNumber& b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  const int scale = a.Scale() + b.Scale();
  const u128 x = a.Coefficient(), y = b.Coefficient();
  if ((x | y) <= ~std::uint64_t{0}) {
    const u128 p = x * y;
    if (p < kLimit && scale <= kMaxScale) return DecimalAccess::Make(p, scale, negative);
    return DecimalAccess::Fit(U192::From(p), scale, negative);
  }
  return DecimalAccess::Fit(MulWide(x, y), scale, negative);
}

DecimalNumber operator/(const DecimalNumber& a, const DecimalNumber& b) {
  return DecimalAccess::Divide(a, b);
}

std::weak_ordering operator<=>(const DecimalNumber& a, const DecimalNumber& b) {
  const int signA = a.IsZero() ? 0 : (a.IsNegative() ? -1 : 1);
  const int signB = b.IsZero() ? 0 : (b.IsNegative() ? -1 : 1);
  if (signA != signB) return signA <=> signB;
  if (signA == 0) return std::weak_ordering::equivalent;
  u128 x = a.Coefficient(), y = b.Coefficient();
  const int shift = a.Scale() - b.Scale();
  int magnitude;
  if (shift == 0) {
    magnitude = x < y ? -1 : (x > y ? 1 : 0);
  } else {
    U192 wx = U192::From(x), wy = U192::From(y);
    if (shift < 0) wx = MulPow10(wx, -shift);
    if (shift > 0) wy = MulPow10(wy, shift);
    magnitude = Compare(wx, wy);
  }
  if (signA < 0) magnitude = -magnitude;
  return magnitude <=> 0;
}

}  // namespace fc
