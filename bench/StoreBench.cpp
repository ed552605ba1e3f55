// The saved game store on disk, in a fresh folder under the temporary directory ($TMPDIR to choose
// the disk). Goals: a set under 30 µs, a flush under 5 ms (the game waits for far less of it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/sqlite/SqliteStore.h"

namespace fc {
namespace {

namespace fs = std::filesystem;

class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "fc_storebench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    store_ = SqliteStore::Open(dir_ / "save.db");
    // A store of about the size the game keeps: the global keys and the places' fields.
    for (int i = 0; i < 200; ++i)
      store_->SetString("Building_" + std::to_string(i) + "_UpgradePrice", "4,4 k ");
    store_->Flush();
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  SqliteStore& operator*() { return *store_; }

 private:
  fs::path dir_;
  std::unique_ptr<SqliteStore> store_;
};

void BM_StoreSetInt(benchmark::State& state) {
  TempStore store;
  std::int32_t value = 0;
  for (auto _ : state) (*store).SetInt("DiamondsCount", ++value);
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetText(benchmark::State& state) {
  TempStore store;
  const std::string amounts[] = {"1,5 k ", "12,25 M ", "830 k ", "440,5 B "};
  std::size_t i = 0;
  for (auto _ : state) (*store).SetString("CurrentMoney", amounts[++i % 4]);
}
BENCHMARK(BM_StoreSetText);

// A flush as the save cycle does it, after a round of changed values: the game's wait (the sync goes
// to the store's disk thread), and with `wait` the disk's as well, as at the way out.
void BM_StoreFlush(benchmark::State& state) {
  TempStore store;
  const bool wait = state.range(0) != 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (*store).WaitForDisk();
    (*store).SetString("CurrentMoney", std::to_string(++value) + ",5 k ");
    (*store).SetString("TotalMoney", std::to_string(value) + ",7 M ");
    (*store).SetInt("DiamondsCount", value);
    state.ResumeTiming();
    if (wait)
      (*store).FlushAndWait();
    else
      (*store).Flush();
  }
}
BENCHMARK(BM_StoreFlush)->ArgName("wait")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fc
