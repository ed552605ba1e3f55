#pragma once
// Pseudo-random generators. The game asks for a new generator where it would make one; in the game they
// are seeded from the system, in tests from a fixed sequence so that runs repeat.
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace fc {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) : engine_(seed) {}
  // A generator whose first draws are `first` (a script's chosen outcome), then those of `seed`.
  RandomGenerator(std::uint64_t seed, std::vector<int> first) : engine_(seed), first_(std::move(first)) {}
  // A whole number drawn uniformly from [minInclusive, maxExclusive). A chosen draw is brought into the
  // range as its remainder.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (next_ < first_.size()) {
      long long span = static_cast<long long>(maxExclusive) - minInclusive;
      long long v = (static_cast<long long>(first_[next_++]) - minInclusive) % span;
      return static_cast<int>(minInclusive + (v < 0 ? v + span : v));
    }
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
  }

 private:
  std::mt19937_64 engine_;
  std::vector<int> first_;
  std::size_t next_ = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual RandomGenerator NewGenerator() = 0;
};

class SystemRandom final : public RandomSource {
 public:
  RandomGenerator NewGenerator() override {
    return RandomGenerator((static_cast<std::uint64_t>(device_()) << 32) ^ device_());
  }

 private:
  std::random_device device_;
};

// Generators seeded 1, 2, 3, ... from `firstSeed` on: the same run gives the same draws.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t firstSeed = 1) : next_(firstSeed) {}
  RandomGenerator NewGenerator() override {
    if (chosen_.empty()) return RandomGenerator(next_++);
    return RandomGenerator(next_++, std::exchange(chosen_, {}));
  }
  // The next generator made draws these first, whatever its seed would give: a script that wants one
  // outcome of a draw (an offer of a given kind) chooses it.
  void ChooseNextDraws(std::vector<int> draws) { chosen_ = std::move(draws); }

 private:
  std::uint64_t next_;
  std::vector<int> chosen_;
};

}  // namespace fc
