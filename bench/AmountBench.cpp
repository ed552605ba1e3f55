// Amount texts in, amount text out, as the wallet calls them for every payment.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Amount.h"

namespace fc {
namespace {

const NumberSymbols kGerman{",", ".", "-"};

void BM_AmountAdd(benchmark::State& state) {
  std::string_view money = "1,5 k ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(money);
    std::string r = amount::Add(money, "125", "", kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AmountAdd);

// The added number sits five ranks below and the sum carries one rank up.
void BM_AmountAddAcrossSuffixes(benchmark::State& state) {
  std::string_view money = "999,99 Qa";
  for (auto _ : state) {
    benchmark::DoNotOptimize(money);
    std::string r = amount::Add(money, "750", "k", kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AmountAddAcrossSuffixes);

void BM_AmountSubtract(benchmark::State& state) {
  std::string_view money = "1,62 k";
  for (auto _ : state) {
    benchmark::DoNotOptimize(money);
    std::string r = amount::Subtract(money, "125", "", kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AmountSubtract);

// One suffix apart, and the difference drops a rank: 2,5 M - 2 499 k.
void BM_AmountSubtractAcrossSuffixes(benchmark::State& state) {
  std::string_view money = "2,5 M";
  for (auto _ : state) {
    benchmark::DoNotOptimize(money);
    std::string r = amount::Subtract(money, "2499", "k", kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AmountSubtractAcrossSuffixes);

void BM_AmountGetMaxMoney(benchmark::State& state) {
  std::string_view money = "1,62 k", price = "1,5 k";
  for (auto _ : state) {
    benchmark::DoNotOptimize(money);
    benchmark::DoNotOptimize(price);
    std::string_view r = amount::GetMaxMoney(money, price, kGerman);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AmountGetMaxMoney);

}  // namespace
}  // namespace fc
