// DecimalNumber operations one at a time, on the values the amount arithmetic meets most.
#include <benchmark/benchmark.h>

#include "core/DecimalNumber.h"

namespace fc {
namespace {

// The first symbol is the decimal separator, so "1,625" reads as 1.625.
const NumberSymbols kGerman{",", ".", "-"};

// The operands have one and three decimals, so the sum has to line them up: 1.500 + 0.125 = 1.625.
void BM_DecimalAdd(benchmark::State& state) {
  DecimalNumber a = DecimalNumber::Parse("1,5", kGerman), b = DecimalNumber::Parse("0,125", kGerman);
  for (auto _ : state) {
    // The compiler must assume here that a and b may have changed, so it can't work out the sum
    // once and reuse it; passing r below keeps the unused result from being dropped. The other
    // loops follow the same pattern.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    DecimalNumber r = a + b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalAdd);

// 125 x 1.08 is exactly 135: the raw product has two decimals, both zero.
void BM_DecimalMultiply(benchmark::State& state) {
  DecimalNumber a = DecimalNumber::Parse("125", kGerman), b = DecimalNumber::Parse("1,08", kGerman);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    DecimalNumber r = a * b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalMultiply);

// 125 / 1000 = 0.125 ends after three decimals, in contrast to the repeating quotient below.
void BM_DecimalDivideBy1000(benchmark::State& state) {
  DecimalNumber a = DecimalNumber::Parse("125", kGerman), b = DecimalNumber::FromInt(1000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    DecimalNumber r = a / b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalDivideBy1000);

// The slowest common quotient: all 28 decimals, then rounding.
void BM_DecimalDivideRepeating(benchmark::State& state) {
  DecimalNumber a = DecimalNumber::FromInt(100), b = DecimalNumber::FromInt(3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    DecimalNumber r = a / b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalDivideRepeating);

void BM_DecimalRoundTo2(benchmark::State& state) {
  // 1.625 lies exactly halfway between 1.62 and 1.63, so the rounding has a tie to decide.
  DecimalNumber a = DecimalNumber::Parse("1,625", kGerman);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    DecimalNumber r = a.RoundTo2();
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalRoundTo2);

void BM_DecimalParse(benchmark::State& state) {
  std::string_view text = "1,625";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    DecimalNumber r = DecimalNumber::Parse(text, kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_DecimalParse);

void BM_DecimalPrint(benchmark::State& state) {
  DecimalNumber a = DecimalNumber::Parse("1,62", kGerman);
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    std::size_t n = a.Print(buf, sizeof buf, kGerman);
    benchmark::DoNotOptimize(n);
    // The returned length alone would not show that the characters are needed; handing over buf
    // keeps their writes in the timing.
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_DecimalPrint);

// Read "1.5", add 125 and print with two decimals: the work of one income payment in numbers.
void BM_DecimalReadAddPrint(benchmark::State& state) {
  const NumberSymbols english{".", ",", "-"};
  std::string_view text = "1.5";
  // Converted once, outside the loop, so that only reading, adding, rounding and printing are
  // timed: 1.5 + 125 = 126.5.
  const DecimalNumber income = DecimalNumber::FromInt(125);
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    DecimalNumber r = (DecimalNumber::Parse(text, english) + income).RoundTo2();
    std::size_t n = r.Print(buf, sizeof buf, english);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_DecimalReadAddPrint);

}  // namespace
}  // namespace fc
