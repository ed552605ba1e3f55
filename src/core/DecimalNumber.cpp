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

using detail::kPow10;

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

// c / p rounded half to even.
template <std::uint64_t P>
std::uint64_t RoundOff(std::uint64_t c) {
  const std::uint64_t q = c / P, r = c % P;
  return q + (r > P / 2 || (r == P / 2 && (q & 1) != 0) ? 1 : 0);
}

std::uint64_t RoundOff(std::uint64_t c, std::uint64_t p) {
  const std::uint64_t q = c / p, r = c % p;
  return q + (r > p / 2 || (r == p / 2 && (q & 1) != 0) ? 1 : 0);
}

[[noreturn]] void ThrowOverflow() {
  throw DecimalOverflowError("The value does not fit in a DecimalNumber.");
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

// Byte by byte: the tokens are a few bytes, less than the cost of calling memcmp.
bool StartsWith(std::string_view text, std::size_t at, std::string_view token) {
  if (token.empty() || text.size() - at < token.size()) return false;
  for (std::size_t k = 0; k < token.size(); ++k) {
    if (text[at + k] != token[k]) return false;
  }
  return true;
}

// Same reason: the pieces of a printed number are a few bytes each.
char* Copy(char* out, const char* from, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) out[k] = from[k];
  return out + n;
}

// m when c is 10^m (m <= 19), else -1.
int PowerOfTen(u128 c) {
  if (c > kPow10[19]) return -1;
  int m = 0;
  while (kPow10[m] < c) ++m;
  return kPow10[m] == c ? m : -1;
}

// Drops trailing zero decimals, but not below the given scale.
void StripZeros(u128& c, int& scale, int floor) {
  while (scale > floor && c > ~std::uint64_t{0} && c % 10 == 0) {
    c /= 10;
    --scale;
  }
  if (c > ~std::uint64_t{0}) return;
  std::uint64_t c64 = static_cast<std::uint64_t>(c);
  while (scale > floor && c64 % 10 == 0) {
    c64 /= 10;
    --scale;
    if (c64 == 0) scale = floor;
  }
  c = c64;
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

  // A failed reading comes back as a number whose scale byte cannot occur, so that the number
  // returns in registers instead of through memory.
  static DecimalNumber Failure(ParseResult r) {
    return DecimalNumber(0, 0, r == ParseResult::kFormat ? kFormatMark : kOverflowMark, false);
  }
  static ParseResult Status(const DecimalNumber& d) {
    const int scale = d.Scale();
    if (scale <= kMaxScale) return ParseResult::kOk;
    return scale == kFormatMark ? ParseResult::kFormat : ParseResult::kOverflow;
  }
  static constexpr int kFormatMark = 0xFE;
  static constexpr int kOverflowMark = 0xFF;

  static DecimalNumber Parse(std::string_view text, const NumberSymbols& sym);
  [[gnu::always_inline]] static std::optional<DecimalNumber> ParsePlain(std::string_view text, char decimal);
  static DecimalNumber Divide(const DecimalNumber& a, const DecimalNumber& b);
  static DecimalNumber AddSigned(const DecimalNumber& a, const DecimalNumber& b, bool flipB);
};

// The texts the game writes itself: an optional ASCII '-', digits, at most one one-byte decimal
// separator, and no more than 19 characters, so the coefficient fits 64 bits. Anything else, or
// anything odd, is left to the full reading.
inline std::optional<DecimalNumber> DecimalAccess::ParsePlain(std::string_view text, char decimal) {
  const std::size_t n = text.size();
  if (n == 0 || n > 19) return std::nullopt;
  const std::size_t start = text[0] == '-' ? 1 : 0;
  std::size_t point = n;
  std::uint64_t c = 0;
  for (std::size_t i = start; i < n; ++i) {
    const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
    if (d <= 9) {
      c = c * 10 + d;
    } else if (text[i] == decimal && point == n) {
      point = i;
    } else {
      return std::nullopt;
    }
  }
  if (n - start == (point != n ? 1u : 0u)) return std::nullopt;  // no digit at all
  // Both words built as whole integers: the sign as a flag byte would be stored narrow and read
  // wide, and that stall costs more than the rest of this reading.
  DecimalNumber d;
  d.low_ = c;
  d.meta_ = (static_cast<std::uint64_t>(point != n ? n - 1 - point : 0) << 32) |
            (start != 0 && c != 0 ? DecimalNumber::kNegativeBit : 0);
  return d;
}

DecimalNumber DecimalAccess::Parse(std::string_view text, const NumberSymbols& sym) {
  const std::string_view minus = sym.minusSign;
  const std::string_view decimal = sym.decimalSeparator;
  const std::string_view group = sym.groupSeparator;
  const std::size_t n = text.size();
  std::size_t i = 0;

  // A sign: the locale's minus, "+", or ASCII '-' where the locale's minus is another character.
  auto matchSign = [&](bool& negative) {
    if (i >= n) return false;
    if (text[i] == '+' || text[i] == '-') {
      negative = text[i] == '-';
      ++i;
      return true;
    }
    if (StartsWith(text, i, minus)) {
      i += minus.size();
      negative = true;
      return true;
    }
    return false;
  };

  while (i < n && IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  const bool leadingSign = matchSign(negative);

  u128 c = 0;
  bool intDigit = false, overflow = false;
  // Integer digits, with group separators among them once a digit has been seen.
  while (i < n) {
    const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
    if (d <= 9) {
      intDigit = true;
      c = c * 10 + d;
      if (c >= kLimit) {
        overflow = true;
        c = 0;  // only the format is still of interest
      }
      ++i;
    } else if (intDigit && StartsWith(text, i, group) && !StartsWith(text, i, decimal)) {
      i += group.size();
    } else {
      break;
    }
  }
  int scale = 0;
  bool fractionDigit = false, full = false;
  Dropped dropped;
  if (StartsWith(text, i, decimal)) {
    i += decimal.size();
    for (; i < n; ++i) {
      const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
      if (d > 9) break;
      fractionDigit = true;
      if (full) {
        if (d != 0) dropped.sticky = true;
        continue;
      }
      const u128 next = c * 10 + d;
      if (scale < kMaxScale && next < kLimit) {
        c = next;
        ++scale;
      } else {
        // The first digit that does not fit decides the rounding, the rest only whether they are all 0.
        full = true;
        dropped.digit = d;
      }
    }
  }
  if (!intDigit && !fractionDigit) return Failure(ParseResult::kFormat);
  if (!leadingSign) matchSign(negative);
  while (i < n && IsAsciiSpace(text[i])) ++i;
  if (i != n) return Failure(ParseResult::kFormat);
  if (overflow) return Failure(ParseResult::kOverflow);
  if (full && dropped.RoundsUp((c & 1) != 0)) {
    ++c;
    if (c == kLimit) {
      if (scale == 0) return Failure(ParseResult::kOverflow);
      c = kLimit / 10 + 1;
      --scale;
    }
  }
  return Make(c, scale, negative);
}

DecimalNumber DecimalAccess::AddSigned(const DecimalNumber& a, const DecimalNumber& b, bool flipB) {
  const bool negA = a.IsNegative();
  const bool negB = b.IsNegative() != (flipB && !b.IsZero());
  const int scale = std::max(a.Scale(), b.Scale());
  u128 x = a.Coefficient(), y = b.Coefficient();
  const int shiftA = scale - a.Scale(), shiftB = scale - b.Scale();
  // Moving a coefficient up by 19 decimals or fewer stays below 2^128, with room for the sum.
  const bool narrow = (shiftA == 0 || (shiftA <= 19 && x <= ~std::uint64_t{0})) &&
                      (shiftB == 0 || (shiftB <= 19 && y <= ~std::uint64_t{0}));
  if (narrow) {
    x *= kPow10[shiftA];
    y *= kPow10[shiftB];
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
  if (b.IsZero()) throw DecimalDivideByZeroError("A DecimalNumber was divided by zero.");
  const bool negative = a.IsNegative() != b.IsNegative();
  const int natural = std::max(a.Scale() - b.Scale(), 0);
  const u128 divisor = b.Coefficient();
  const u128 dividend = a.Coefficient();
  // A power of ten only moves the decimal point, as inline in the header, here for the coefficients
  // of 64 bits and more.
  if (const int m = PowerOfTen(divisor); m >= 0) {
    int t = a.Scale() - b.Scale() + m;
    if (t >= natural && t <= kMaxScale) {
      u128 q = dividend;
      StripZeros(q, t, natural);
      return Make(q, t, negative);
    }
  }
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
  StripZeros(q, t, natural);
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

namespace {

// Everything but the plain reading, out of line so that the plain one needs no stack frame.
[[gnu::noinline]] DecimalNumber ParseOrThrow(std::string_view text, const NumberSymbols& symbols) {
  const DecimalNumber d = DecimalAccess::Parse(text, symbols);
  switch (DecimalAccess::Status(d)) {
    case ParseResult::kOk:
      return d;
    case ParseResult::kOverflow:
      ThrowOverflow();
    case ParseResult::kFormat:
      break;
  }
  ThrowFormat(text);
}

}  // namespace

DecimalNumber DecimalNumber::Parse(std::string_view text, const NumberSymbols& symbols) {
  if (symbols.decimalSeparator.size() == 1) {
    if (const std::optional<DecimalNumber> plain =
            DecimalAccess::ParsePlain(text, symbols.decimalSeparator[0])) {
      return *plain;
    }
  }
  return ParseOrThrow(text, symbols);
}

std::optional<DecimalNumber> DecimalNumber::TryParse(std::string_view text, const NumberSymbols& symbols) {
  if (symbols.decimalSeparator.size() == 1) {
    if (const std::optional<DecimalNumber> plain =
            DecimalAccess::ParsePlain(text, symbols.decimalSeparator[0])) {
      return plain;
    }
  }
  const DecimalNumber d = DecimalAccess::Parse(text, symbols);
  if (DecimalAccess::Status(d) != ParseResult::kOk) return std::nullopt;
  return d;
}

std::size_t DecimalNumber::Print(char* out, std::size_t cap, const NumberSymbols& symbols) const {
  const u128 c = Coefficient();
  // The digits come out of two 64-bit pieces: the last 19 decimal digits, then the rest.
  const bool wide = c > ~std::uint64_t{0};
  std::uint64_t low = wide ? static_cast<std::uint64_t>(c % kPow10[19]) : static_cast<std::uint64_t>(c);
  std::uint64_t high = wide ? static_cast<std::uint64_t>(c / kPow10[19]) : 0;
  std::size_t n = 1;
  if (wide) {
    while (n < 19 && high >= kPow10[n]) ++n;
    n += 19;
  } else {
    while (n < 20 && low >= kPow10[n]) ++n;
  }
  const std::size_t scale = static_cast<std::size_t>(Scale());
  const std::string_view minus = IsNegative() ? std::string_view(symbols.minusSign) : std::string_view("");
  const std::string_view decimal = symbols.decimalSeparator;
  // Below 1 there are leading zeros: "0,005".
  const std::size_t digits = scale > 0 ? std::max(n, scale + 1) : n;
  const std::size_t len = minus.size() + digits + (scale > 0 ? decimal.size() : 0);
  if (len > cap) return len;
  // Written from the last digit back, so the separator falls into place on the way.
  char* p = out + len;
  std::size_t k = 0;
  if (wide) {
    // The low piece gives exactly 19 digits, zeros included.
    for (; k < 19; ++k) {
      if (scale > 0 && k == scale) {
        p -= decimal.size();
        Copy(p, decimal.data(), decimal.size());
      }
      *--p = static_cast<char>('0' + low % 10);
      low /= 10;
    }
    low = high;
  }
  for (; k < scale; ++k) {
    *--p = static_cast<char>('0' + low % 10);
    low /= 10;
  }
  if (scale > 0 && k == scale) {
    p -= decimal.size();
    Copy(p, decimal.data(), decimal.size());
  }
  for (; k < digits; ++k) {
    *--p = static_cast<char>('0' + low % 10);
    low /= 10;
  }
  Copy(out, minus.data(), minus.size());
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
  const int scale = Scale();
  if (scale <= 2) return *this;
  const int k = scale - 2;
  const u128 c = Coefficient();
  if (c <= ~std::uint64_t{0} && k <= 19) {
    const std::uint64_t c64 = static_cast<std::uint64_t>(c);
    // A constant divisor compiles to a multiplication, far cheaper than a division instruction.
    // After a division by 1000 an amount mostly carries three to five decimals.
    std::uint64_t q;
    switch (k) {
      case 1:
        q = RoundOff<10>(c64);
        break;
      case 2:
        q = RoundOff<100>(c64);
        break;
      case 3:
        q = RoundOff<1000>(c64);
        break;
      default:
        q = RoundOff(c64, kPow10[k]);
        break;
    }
    return Make(q, 2, IsNegative());
  }
  U192 q = U192::From(c);
  Dropped dropped;
  DropDigits(q, k, dropped);
  // The coefficient only shrinks, so the rounded one still fits.
  u128 rounded = q.Low128();
  if (dropped.RoundsUp(q.IsOdd())) ++rounded;
  return Make(rounded, 2, IsNegative());
}

float DecimalNumber::ToFloat() const {
  // The numbers the game reads as floats (the places' processing times) have few digits. A coefficient
  // below 2^24 and a power of ten up to 10^10 are both floats exactly, and a division of floats is
  // rounded correctly, so their quotient is the float nearest the number, which reading its digits
  // gives too.
  if (const Uint128 coefficient = Coefficient(); coefficient < (Uint128{1} << 24) && Scale() <= 10) {
    const float f = static_cast<float>(static_cast<std::uint32_t>(coefficient)) /
                    static_cast<float>(detail::kPow10[static_cast<std::size_t>(Scale())]);
    return IsNegative() ? -f : f;
  }
  char buf[48];
  const int n = FormatDigits(Coefficient(), buf);
  char* end = buf + n;
  *end++ = 'e';
  *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, Scale()).ptr;
  float f = 0;
  std::from_chars(buf, end, f);
  return IsNegative() ? -f : f;
}

double DecimalNumber::ToDouble() const {
  char buf[48];
  const int n = FormatDigits(Coefficient(), buf);
  char* end = buf + n;
  *end++ = 'e';
  *end++ = '-';
  end = std::to_chars(end, buf + sizeof buf, Scale()).ptr;
  double d = 0;
  std::from_chars(buf, end, d);
  return IsNegative() ? -d : d;
}

DecimalNumber DecimalNumber::operator-() const {
  return Make(Coefficient(), Scale(), !IsNegative());
}

DecimalNumber DecimalNumber::AddWide(const DecimalNumber& a, const DecimalNumber& b, bool subtract) {
  return DecimalAccess::AddSigned(a, b, subtract);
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

DecimalNumber DecimalNumber::DivideWide(const DecimalNumber& a, const DecimalNumber& b) {
  return DecimalAccess::Divide(a, b);
}

std::weak_ordering DecimalNumber::CompareWide(const DecimalNumber& a, const DecimalNumber& b) {
  const int signA = a.IsZero() ? 0 : (a.IsNegative() ? -1 : 1);
  const int signB = b.IsZero() ? 0 : (b.IsNegative() ? -1 : 1);
  if (signA != signB) return signA <=> signB;
  if (signA == 0) return std::weak_ordering::equivalent;
  u128 x = a.Coefficient(), y = b.Coefficient();
  const int shift = a.Scale() - b.Scale();
  int magnitude;
  // Within 19 decimals a 64-bit coefficient moved up still fits 128 bits.
  const bool narrow = shift == 0 || (shift < 0 && shift >= -19 && x <= ~std::uint64_t{0}) ||
                      (shift > 0 && shift <= 19 && y <= ~std::uint64_t{0});
  if (narrow) {
    if (shift < 0) x *= kPow10[-shift];
    if (shift > 0) y *= kPow10[shift];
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
