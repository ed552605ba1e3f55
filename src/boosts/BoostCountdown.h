#pragma once
// A running boost's countdown label is the boost's state: while its timer element is shown the boost
// runs, and the label's "mm:ss" is the time left. The save stores it and places built later read it to
// join the boost, so these two are the only writer and reader of that text.
#include <optional>
#include <string>
#include <string_view>

namespace fc::countdown {

// "mm:ss" of `seconds`, cut toward zero; only the minute and second components, so five characters.
// Writes into `label` in place (no allocation), as the countdown does every frame.
void Write(std::string& label, float seconds);
// The seconds a "mm:ss" label shows (04:30 is 270), or nothing for any other text.
std::optional<int> Read(std::string_view label);

}  // namespace fc::countdown
