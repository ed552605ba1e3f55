/*
 * Computes each sound effect as 16-bit samples from sine waves and seeded noise. Make reduces the
 * requested name to a canonical one, then adds timed rings, thumps and noise bursts into one float
 * buffer, where they may overlap. Out scales and fades that sum and turns it into integers. The
 * seeds are fixed, so an effect has the same samples on every call at a given rate.
 */
#include "render/SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace fc {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

struct Mix {
  std::vector<float> s;
  int rate;
  Mix(float seconds, int r) : s(static_cast<std::size_t>(seconds * static_cast<float>(r)), 0.0f), rate(r) {}
  std::size_t At(float t) const { return static_cast<std::size_t>(t * static_cast<float>(rate)); }
  // A tone with a few harmonics and an exponential decay, starting at `t`.
  void Bell(float t, float freq, float length, float gain, float decay) {
    // A tone that would run past the buffer is cut at its end; the buffer does not grow.
    for (std::size_t i = At(t); i < std::min(s.size(), At(t + length)); ++i) {
      float x = static_cast<float>(i - At(t)) / static_cast<float>(rate);
      // The second factor rises from 0 to 1 in the first 2.5 ms (1 / 400 s), which softens the
      // strike.
      float env = std::exp(-x * decay) * std::min(1.0f, x * 400);
      s[i] += gain * env *
              (std::sin(kTau * freq * x) + 0.35f * std::sin(kTau * freq * 2.01f * x) +
               0.15f * std::sin(kTau * freq * 3.02f * x));
    }
  }
  // A short burst of filtered noise: knocks, clicks and the till's drawer.
  void Knock(float t, float length, float gain, float tone, unsigned seed) {
    float lp = 0;
    for (std::size_t i = At(t); i < std::min(s.size(), At(t + length)); ++i) {
      // Unsigned overflow wraps, so the sequence is repeatable. Its top 23 bits fit a float
      // exactly and are mapped to [-1, 1) below.
      seed = seed * 1664525u + 1013904223u;
      float noise = static_cast<float>(seed >> 9) / static_cast<float>(1u << 23) * 2 - 1;
      // A one-pole low-pass: a tone near 1 lets the noise through almost unchanged, a smaller one
      // dulls it.
      lp += (noise - lp) * tone;
      float x = static_cast<float>(i - At(t)) / static_cast<float>(rate);
      s[i] += gain * lp * std::exp(-x * 6 / length);
    }
  }
  void Thump(float t, float freq, float length, float gain) {
    for (std::size_t i = At(t); i < std::min(s.size(), At(t + length)); ++i) {
      float x = static_cast<float>(i - At(t)) / static_cast<float>(rate);
      // The pitch falls quickly from 2.5 times freq towards freq: a 110 Hz thump starts at 275 Hz.
      float f = freq * (1 + 1.5f * std::exp(-x * 40));
      s[i] += gain * std::sin(kTau * f * x) * std::exp(-x * 5 / length);
    }
  }
  std::vector<std::int16_t> Out() const {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Because the sum is rescaled here, the layers' gains matter only relative to one another. A
    // silent buffer gets 0 instead of a division by zero.
    float k = peak > 0 ? 0.8f / peak : 0;  // every effect peaks at the same level
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Short fades at both ends so that no effect clicks when it starts or is cut.
      float fade = std::min({1.0f, static_cast<float>(i) / 64.0f, static_cast<float>(s.size() - i) / 256.0f});
      // With the peak at 0.8 of full scale, values stay within about 26214 either way and fit 16
      // bits.
      out[i] = static_cast<std::int16_t>(std::lround(s[i] * k * fade * 32767.0f));
    }
    return out;
  }
};

}  // namespace

// Canonical accepts only names in this list, so a new branch in Make is unreachable until its name
// is added here.
const std::vector<std::string>& SoundSynth::Names() {
  static const std::vector<std::string> names = {"construction", "present", "ticktock",
                                                 "cash",         "click",   "payment"};
  return names;
}

// "Gift!" becomes "gift", then "present"; a name still not in the list gives an empty string, for
// which Make returns no samples.
std::string SoundSynth::Canonical(std::string_view clip) {
  std::string c;
  for (char ch : clip)
    if (std::isalnum(static_cast<unsigned char>(ch)))
      c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // The names the scenes use for the same effects.
  if (c == "build" || c == "building" || c == "upgrade") c = "construction";
  if (c == "gift" || c == "reward") c = "present";
  if (c == "timer" || c == "clock") c = "ticktock";
  if (c == "coins" || c == "money" || c == "coin") c = "cash";
  for (const std::string& n : Names())
    if (n == c) return c;
  return "";
}

std::vector<std::int16_t> SoundSynth::Make(std::string_view name, int rate) {
  std::string n = Canonical(name);
  if (n == "construction") {
    // Three hammer blows, a short saw and a last blow.
    Mix m(1.6f, rate);
    // The blows fall at 0.02, 0.26 and 0.50 s, each a thump and a knock together, with a new seed
    // so their noise differs.
    for (int i = 0; i < 3; ++i) {
      float t = 0.02f + 0.24f * static_cast<float>(i);
      m.Thump(t, 110, 0.18f, 0.9f);
      m.Knock(t, 0.09f, 0.8f, 0.5f, 17u + static_cast<unsigned>(i));
    }
    for (int i = 0; i < 4; ++i)
      m.Knock(0.8f + 0.09f * static_cast<float>(i), 0.08f, 0.35f, 0.9f, 99u + static_cast<unsigned>(i));
    m.Thump(1.25f, 95, 0.25f, 1.0f);
    m.Knock(1.25f, 0.1f, 0.9f, 0.45f, 7u);
    return m.Out();
  }
  if (n == "present") {
    Mix m(1.3f, rate);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) m.Bell(0.1f * static_cast<float>(i), notes[i], 1.0f, 0.5f, 4.0f);
    m.Bell(0.42f, 1318.5f, 0.85f, 0.3f, 5.0f);
    return m.Out();
  }
  if (n == "ticktock") {
    Mix m(2.0f, rate);
    // Beats at 0, 0.5, 1 and 1.5 s alternate bright and dull; the 2 s buffer leaves a full beat
    // after the last.
    for (int i = 0; i < 4; ++i) {
      float t = 0.5f * static_cast<float>(i);
      m.Knock(t, 0.03f, 1.0f, i % 2 ? 0.35f : 0.8f, 5u + static_cast<unsigned>(i));
      m.Bell(t, i % 2 ? 1400.0f : 2000.0f, 0.05f, 0.4f, 60.0f);
    }
    return m.Out();
  }
  if (n == "cash") {
    Mix m(1.1f, rate);
    m.Knock(0.0f, 0.12f, 0.7f, 0.6f, 3u);  // the drawer
    m.Thump(0.0f, 160, 0.1f, 0.4f);
    m.Bell(0.1f, 2093.0f, 0.9f, 0.6f, 4.5f);    // ka-
    m.Bell(0.22f, 2637.0f, 0.85f, 0.6f, 4.0f);  // -ching
    return m.Out();
  }
  if (n == "payment") {  // a coin dropped on a counter: two short high rings
    Mix m(0.3f, rate);
    m.Bell(0.0f, 2960.0f, 0.25f, 0.45f, 18.0f);
    m.Bell(0.06f, 3520.0f, 0.22f, 0.35f, 16.0f);
    return m.Out();
  }
  if (n == "click") {
    Mix m(0.08f, rate);
    m.Knock(0, 0.04f, 1.0f, 0.7f, 11u);
    m.Bell(0, 1800.0f, 0.05f, 0.3f, 80.0f);
    return m.Out();
  }
  return {};
}

}  // namespace fc
