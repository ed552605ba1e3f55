#pragma once
// Pseudo-random generators. The game asks for a new generator where it would make one; in the game they
// are seeded from the system, in tests from a fixed sequence so that runs repeat.
#include <cstdint>
#include <memory>
#include <random>

namespace fc {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed) : engine_(seed) {}
  // A whole number drawn uniformly from [minInclusive, maxExclusive).
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
  }

 private:
  std::mt19937_64 engine_;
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
  RandomGenerator NewGenerator() override { return RandomGenerator(next_++); }

 private:
  std::uint64_t next_;
};

}  // namespace fc
