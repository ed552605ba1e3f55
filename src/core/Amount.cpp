#include "core/Amount.h"

#include <algorithm>

#include "core/DecimalNumber.h"

namespace fc::amount {

namespace {

constexpr DecimalNumber kThousand = DecimalNumber::FromInt(1000);
constexpr DecimalNumber kOne = DecimalNumber::FromInt(1);
constexpr int kLastRank = static_cast<int>(kNumbersDesignations.size()) - 1;

// The byte length of the white-space character at i, or 0. Only well-formed UTF-8 sequences count;
// any other byte is simply not white space. Out of line: amounts rarely hold anything but ASCII.
[[gnu::noinline]] std::size_t WhiteSpaceAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c < 0x80) return 0;
  const std::size_t left = s.size() - i;
  if (c == 0xC2 && left >= 2) {
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    return c1 == 0x85 || c1 == 0xA0 ? 2 : 0;  // U+0085, U+00A0
  }
  if (left < 3) return 0;
  const auto c1 = static_cast<unsigned char>(s[i + 1]);
  const auto c2 = static_cast<unsigned char>(s[i + 2]);
  switch (c) {
    case 0xE1:  // U+1680
      return c1 == 0x9A && c2 == 0x80 ? 3 : 0;
    case 0xE2:
      if (c1 == 0x80) {
        // U+2000..U+200A, U+2028, U+2029, U+202F
        return (c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF ? 3 : 0;
      }
      return c1 == 0x81 && c2 == 0x9F ? 3 : 0;  // U+205F
    case 0xE3:                                  // U+3000
      return c1 == 0x80 && c2 == 0x80 ? 3 : 0;
    default:
      return 0;
  }
}

struct Cut {
  std::size_t at;
  std::size_t length;
};

// The first white-space character at or after `from`; at = size when there is none.
Cut FindWhiteSpace(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c > ' ' && c < 0x80) continue;  // printable ASCII, nearly every byte of an amount
    if (c == ' ') return {i, 1};
    if (const std::size_t len = WhiteSpaceAt(s, i)) return {i, len};
  }
  return {s.size(), 0};
}

[[noreturn]] void ThrowNoSuffix(std::string_view text);

// Split, inline in the operations that read amounts.
[[gnu::always_inline]] inline AmountFields Fields(std::string_view text) {
  const Cut first = FindWhiteSpace(text, 0);
  if (first.length == 0) ThrowNoSuffix(text);
  const std::size_t start = first.at + first.length;
  const Cut second = FindWhiteSpace(text, start);
  return {std::string_view(text.data(), first.at), std::string_view(text.data() + start, second.at - start)};
}

[[noreturn]] void ThrowNoSuffix(std::string_view text) {
  throw AmountFormatError("The amount text '" + std::string(text) + "' has no white space before a suffix.");
}

// Printed straight into the string's own small buffer: no heap for the usual lengths, and no copy
// of freshly written bytes, which the processor would have to wait for.
std::string Compose(const DecimalNumber& number, std::string_view suffix, const NumberSymbols& symbols) {
  constexpr std::size_t kSmall = 15;  // what std::string holds without allocating
  std::string out(kSmall, ' ');
  const std::size_t n = number.Print(out.data(), kSmall, symbols);
  const std::size_t len = n + 1 + suffix.size();
  if (len > kSmall) {
    out.resize(len);
    if (n > kSmall) number.Print(out.data(), n, symbols);
  }
  out[n] = ' ';
  for (std::size_t k = 0; k < suffix.size(); ++k) out[n + 1 + k] = suffix[k];
  out.resize(len);
  return out;
}

const NumberSymbols& BuiltInSymbols() {
  // A decimal comma and no group separator at all, so "1.5" in a built-in text is an error.
  static const NumberSymbols symbols{",", "", "-"};
  return symbols;
}

int DigitCount(DecimalNumber::Uint128 c) {
  // Against the powers of ten where it fits 64 bits, as nearly every coefficient of an amount does: a
  // division of 128 bits is a call.
  if (c <= ~std::uint64_t{0}) {
    const auto v = static_cast<std::uint64_t>(c);
    int digits = 1;
    while (digits < 20 && v >= detail::kPow10[static_cast<std::size_t>(digits)]) ++digits;
    return digits;
  }
  int n = 1;
  while (c >= 10) {
    c /= 10;
    ++n;
  }
  return n;
}

int Sign(const DecimalNumber& d) {
  return d.IsZero() ? 0 : (d.IsNegative() ? -1 : 1);
}

}  // namespace

int Rank(std::string_view suffix) {
  // The common suffixes at once, the rest through the list.
  if (suffix.empty()) return 0;
  if (suffix.size() == 1) {
    switch (suffix[0]) {
      case 'k':
        return 1;
      case 'M':
        return 2;
      case 'B':
        return 3;
      case 'T':
        return 4;
      default:
        return -1;
    }
  }
  for (int i = 5; i <= kLastRank; ++i) {
    const std::string_view entry = kNumbersDesignations[i];
    if (entry.size() != suffix.size()) continue;
    // The entries are at most four bytes: comparing them here beats a call to memcmp.
    std::size_t k = 0;
    while (k < entry.size() && entry[k] == suffix[k]) ++k;
    if (k == entry.size()) return i;
  }
  return -1;
}

AmountFields Split(std::string_view amountText) {
  return Fields(amountText);
}

std::string_view IncreaseLetter(std::string_view suffix) {
  // Past "Vg" there is no suffix; amounts there keep "Vg" and grow in their number instead.
  const int rank = Rank(suffix);
  return kNumbersDesignations[rank >= kLastRank ? kLastRank : rank + 1];
}

std::string_view DecreaseLetter(std::string_view suffix) {
  const int rank = Rank(suffix);
  return kNumbersDesignations[rank <= 0 ? 0 : rank - 1];
}

std::string Rounded(const DecimalNumber& number, std::string_view suffix, const NumberSymbols& symbols) {
  DecimalNumber rounded = number.RoundTo2();
  // A number just below 1000 can round up to it (999.996 to 1000.00): it then moves to the next suffix,
  // so that no amount ever shows "1000,00 k" for "1,00 M". Only "Vg", which has no next suffix, keeps it.
  if (rounded >= kThousand && suffix != kNumbersDesignations[kLastRank]) {
    suffix = IncreaseLetter(suffix);
    rounded = rounded / kThousand;  // exactly 1000 at its scale, so exactly 1 at the same scale
  }
  return Compose(rounded, suffix, symbols);
}

std::string Add(std::string_view currentMoney, std::string_view numberPart, std::string_view letterPart,
                const NumberSymbols& symbols) {
  const AmountFields fields = Fields(currentMoney);
  DecimalNumber current = DecimalNumber::Parse(fields.number, symbols);
  DecimalNumber added = DecimalNumber::Parse(numberPart, symbols);
  std::string_view suffix = fields.suffix;
  const int currentRank = Rank(suffix);
  const int addedRank = Rank(letterPart);
  for (int r = addedRank; r < currentRank; ++r) added /= kThousand;
  if (addedRank > currentRank) {
    for (int r = currentRank; r < addedRank; ++r) current /= kThousand;
    suffix = letterPart;
  }
  DecimalNumber sum = current + added;
  while (sum >= kThousand && suffix != kNumbersDesignations[kLastRank]) {
    sum /= kThousand;
    suffix = IncreaseLetter(suffix);
  }
  return Rounded(sum, suffix, symbols);
}

std::string Subtract(std::string_view currentMoney, std::string_view numberPart, std::string_view letterPart,
                     const NumberSymbols& symbols) {
  const AmountFields fields = Fields(currentMoney);
  DecimalNumber difference = DecimalNumber::Parse(fields.number, symbols);
  DecimalNumber subtracted = DecimalNumber::Parse(numberPart, symbols);
  std::string_view suffix = fields.suffix;
  const int currentRank = Rank(suffix);
  for (int r = Rank(letterPart); r < currentRank; ++r) subtracted /= kThousand;
  difference -= subtracted;
  // Once only, and never from "" (nothing lies below) or from an unknown suffix, whose "" would be a
  // rank up rather than down.
  if (difference < kOne && currentRank >= 1) {
    difference *= kThousand;
    suffix = DecreaseLetter(suffix);
  }
  return Rounded(difference, suffix, symbols);
}

std::string_view GetMaxMoney(std::string_view first, std::string_view second, const NumberSymbols& symbols) {
  const AmountFields a = Fields(first);
  const AmountFields b = Fields(second);
  const int rankA = Rank(a.suffix), rankB = Rank(b.suffix);
  if (rankA != rankB) return rankA > rankB ? first : second;
  return DecimalNumber::Parse(a.number, symbols) > DecimalNumber::Parse(b.number, symbols) ? first : second;
}

std::string NumberFromBuiltIn(std::string_view commaNumber, const NumberSymbols& symbols) {
  return DecimalNumber::Parse(commaNumber, BuiltInSymbols()).ToString(symbols);
}

std::string FromBuiltIn(std::string_view commaText, const NumberSymbols& symbols) {
  const Cut cut = FindWhiteSpace(commaText, 0);
  if (cut.length == 0) ThrowNoSuffix(commaText);
  std::string out = NumberFromBuiltIn(commaText.substr(0, cut.at), symbols);
  out.append(commaText.substr(cut.at));
  return out;
}

std::string_view WithoutTrailingBlanks(std::string_view amountText) {
  while (!amountText.empty() && amountText.back() == ' ') amountText.remove_suffix(1);
  return amountText;
}

void CheckWalletAmount(std::string_view amountText, const NumberSymbols& symbols) {
  const AmountFields f = Fields(amountText);
  const auto quoted = [&] { return "The amount '" + std::string(amountText) + "' "; };
  if (Rank(f.suffix) < 0)
    throw AmountFormatError(quoted() + "has the unknown suffix '" + std::string(f.suffix) + "'.");
  for (std::size_t i = static_cast<std::size_t>(f.suffix.data() - amountText.data()) + f.suffix.size();
       i < amountText.size();) {
    const std::size_t len = WhiteSpaceAt(amountText, i);
    if (len == 0) throw AmountFormatError(quoted() + "has more after its suffix.");
    i += len;
  }
  if (DecimalNumber::Parse(f.number, symbols).IsNegative())
    throw AmountFormatError(quoted() + "is negative.");
}

int CompareValue(std::string_view a, std::string_view b, const NumberSymbols& symbols) {
  const AmountFields fa = Fields(a);
  const AmountFields fb = Fields(b);
  const DecimalNumber na = DecimalNumber::Parse(fa.number, symbols);
  const DecimalNumber nb = DecimalNumber::Parse(fb.number, symbols);
  const int sign = Sign(na);
  if (sign != Sign(nb)) return sign < Sign(nb) ? -1 : 1;
  if (sign == 0) return 0;
  // value = coefficient * 10^exponent; the position of the leading digit settles most comparisons
  // without forming numbers far beyond 96 bits.
  const int expA = 3 * Rank(fa.suffix) - na.Scale();
  const int expB = 3 * Rank(fb.suffix) - nb.Scale();
  const int leadA = DigitCount(na.Coefficient()) + expA;
  const int leadB = DigitCount(nb.Coefficient()) + expB;
  int magnitude;
  if (leadA != leadB) {
    magnitude = leadA < leadB ? -1 : 1;
  } else {
    // Same leading position, so the exponents differ by the digit counts' difference, at most 28:
    // both fit as DecimalNumbers with the larger exponent at scale 0.
    const int shift = expA - expB;
    const DecimalNumber x = DecimalNumber::FromParts(na.Coefficient(), shift < 0 ? -shift : 0, false);
    const DecimalNumber y = DecimalNumber::FromParts(nb.Coefficient(), shift > 0 ? shift : 0, false);
    magnitude = x < y ? -1 : (x == y ? 0 : 1);
  }
  return sign * magnitude;
}

namespace {
int RankIn(const std::array<std::string, 21>& list, std::string_view s) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == s) return static_cast<int>(i);
  return -1;
}
}  // namespace

const std::string& IncreaseLetterIn(const std::array<std::string, 21>& list, std::string_view suffix) {
  // The last suffix stays the last: the number grows past 1000 instead.
  int r = RankIn(list, suffix);
  return list[static_cast<std::size_t>(std::min(r + 1, static_cast<int>(list.size()) - 1))];
}

const std::string& DecreaseLetterIn(const std::array<std::string, 21>& list, std::string_view suffix) {
  // Nothing lies below the empty suffix; a text not in the list gives the empty suffix too.
  int r = RankIn(list, suffix);
  return r <= 0 ? list[0] : list[static_cast<std::size_t>(r - 1)];
}

}  // namespace fc::amount
