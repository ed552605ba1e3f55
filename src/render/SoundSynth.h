#pragma once
// The game's sound effects, made from sine waves and noise when the program starts: nothing is
// downloaded or shipped. Mono, 16-bit, at the given sample rate.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class SoundSynth {
 public:
  // "construction" (hammering and a saw), "present" (a rising chime), "ticktock" (a clock),
  // "cash" (a till's ring), "click" (a button), "payment" (a coin a car pays).
  static const std::vector<std::string>& Names();
  // The clip's canonical name: case, blanks, "-" and "_" do not matter ("Tick-Tock" is "ticktock");
  // empty when there is no such effect.
  static std::string Canonical(std::string_view clip);
  // The samples of an effect; empty for an unknown name.
  static std::vector<std::int16_t> Make(std::string_view name, int sampleRate);
};

}  // namespace fc
