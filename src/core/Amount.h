#pragma once
// Money as text: a number part, one blank and a magnitude suffix ("1,5 k ", "125 "), so that amounts
// have no upper bound. These functions are pure: texts in, text out.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace fc {

class DecimalNumber;

// A text that is not an amount: it has no white space, so no suffix field.
class AmountFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace amount {

// Rank n stands for a factor of 1000^n. There is no suffix between "SxDc" and "OcDc"; saved games hold
// these texts, so the list stays as it is.
inline constexpr std::array<std::string_view, 21> kNumbersDesignations = {
    "",   "k",    "M",    "B",    "T",    "Qa",   "Qi",   "Sx",   "Sp",   "Oc", "No",
    "Dc", "UnDc", "DuDc", "TrDc", "QaDc", "QiDc", "SxDc", "OcDc", "NoDc", "Vg"};

// The position of the suffix in the list, compared exactly; -1 when it is not there.
int Rank(std::string_view suffix);

// Field 1 and field 2 of an amount text, cut at every white-space character (Unicode's, read from
// UTF-8), so two in a row leave an empty field between them. Views into the text.
struct AmountFields {
  std::string_view number;
  std::string_view suffix;
};
// Throws AmountFormatError when the text has no white space.
AmountFields Split(std::string_view amountText);

// One rank up. A suffix not in the list gives "" and "Vg", the last, stays "Vg".
std::string_view IncreaseLetter(std::string_view suffix);
// One rank down. "" and a suffix not in the list give "".
std::string_view DecreaseLetter(std::string_view suffix);
// The same two steps over a copy of the suffix list (the manager and each place keep their own).
const std::string& IncreaseLetterIn(const std::array<std::string, 21>& list, std::string_view suffix);
const std::string& DecreaseLetterIn(const std::array<std::string, 21>& list, std::string_view suffix);

// The sum as an amount text: the smaller operand moves to the larger suffix, the sum carries up
// while it is 1000 or more (up to "Vg", where the number grows instead) and is rounded to two
// decimals. Errors of Split and DecimalNumber::Parse reach the caller.
std::string Add(std::string_view currentMoney, std::string_view numberPart, std::string_view letterPart,
                const NumberSymbols& symbols);
// The difference as an amount text: the subtracted number moves to the current suffix, a difference
// below 1 moves one suffix down once (not below ""), and the result is rounded to two decimals. Only
// for a subtracted amount that does not exceed the current one.
std::string Subtract(std::string_view currentMoney, std::string_view numberPart, std::string_view letterPart,
                     const NumberSymbols& symbols);
// `number` rounded to two decimals (half to even), one blank and `suffix`, as every operation here
// writes its result: a rounding that reaches 1000 moves to the next suffix ("1,00 M", not "1000,00 k").
std::string Rounded(const DecimalNumber& number, std::string_view suffix, const NumberSymbols& symbols);
// Whichever of the two texts is larger, returned as that very view: the suffix decides before the
// number, and equal values give `second`.
std::string_view GetMaxMoney(std::string_view first, std::string_view second, const NumberSymbols& symbols);

// Amount texts built into the game write a decimal comma and no group separators. These put one into
// the locale's notation, keeping its decimals and everything from its first white space on as written.
std::string FromBuiltIn(std::string_view commaText, const NumberSymbols& symbols);
std::string NumberFromBuiltIn(std::string_view commaNumber, const NumberSymbols& symbols);

// The amount text without the blanks it ends in: an amount of the empty suffix ends in its separator
// ("620,00 "), which a label that writes more after it ("+620,00/car") leaves out.
std::string_view WithoutTrailingBlanks(std::string_view amountText);

// An amount the wallet takes in or pays out: a number that is not negative, one of the suffixes, and
// nothing after the suffix but white space. Throws AmountFormatError (or DecimalFormatError for a number
// the locale cannot read) for anything else: "-1 M", "1 ZZ", "1,5 kk", "5 k k".
void CheckWalletAmount(std::string_view amountText, const NumberSymbols& symbols);

// -1, 0 or 1 as a's value (number times 1000^rank) is below, equal to or above b's.
int CompareValue(std::string_view a, std::string_view b, const NumberSymbols& symbols);

}  // namespace amount
}  // namespace fc
