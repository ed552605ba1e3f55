/*
 * Converts between seconds and a fixed five-character "mm:ss" text; Read accepts whatever Write
 * produces.
 */
#include "boosts/BoostCountdown.h"

namespace fc::countdown {

void Write(std::string& label, float seconds) {
  int total = seconds > 0 ? static_cast<int>(seconds) : 0;
  // Whole hours drop out: 3725 seconds is 62 minutes and 5 seconds, written as 02:05.
  int minutes = total / 60 % 60, secs = total % 60;
  const char text[5] = {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
                        static_cast<char>('0' + secs / 10), static_cast<char>('0' + secs % 10)};
  label.assign(text, 5);
}

std::optional<int> Read(std::string_view label) {
  auto digit = [&](std::size_t i) { return label[i] >= '0' && label[i] <= '9'; };
  // The length is tested first, so the indexing after it stays in bounds.
  if (label.size() != 5 || label[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
    return std::nullopt;
  int minutes = (label[0] - '0') * 10 + (label[1] - '0');
  int seconds = (label[3] - '0') * 10 + (label[4] - '0');
  if (seconds > 59) return std::nullopt;
  return minutes * 60 + seconds;
}

}  // namespace fc::countdown
