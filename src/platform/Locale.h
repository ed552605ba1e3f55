#pragma once
// What the game needs of the device's locale: the number symbols of its texts and its date-time form.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Time.h"

namespace fc {

// The symbols numbers in texts are read and printed with. UTF-8; the digits are always ASCII.
struct NumberSymbols {
  std::string decimalSeparator = ",";
  std::string groupSeparator = ".";
  std::string minusSign = "-";
  bool operator==(const NumberSymbols&) const = default;
};

class Locale {
 public:
  virtual ~Locale() = default;
  // The BCP 47 tag this locale was made from ("de-DE").
  virtual const std::string& Tag() const = 0;
  virtual const NumberSymbols& Numbers() const = 0;
  // The locale's general date-and-time form in UTC: short date, time with whole seconds, four-digit
  // year, no zone mark (ICU skeleton yMdjms).
  virtual std::string FormatDateTime(UtcTime t) const = 0;
  // Reads a text written by FormatDateTime under the same locale; nothing when it cannot.
  virtual std::optional<UtcTime> ParseDateTime(std::string_view text) const = 0;
  // A single-precision number in the locale's default number form (3.5 as "3,5" under de-DE).
  virtual std::string FormatFloat(float value) const = 0;
};

}  // namespace fc
