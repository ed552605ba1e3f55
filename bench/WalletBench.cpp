// AddMoney as the game runs it on every served car: two amount additions, two store writes to the
// saved game on disk, and the label refresh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "core/Wallet.h"
#include "game/MainField.h"
#include "platform/Log.h"

namespace fc {
namespace {

void BM_AddMoney(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "fc_walletbench_XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  NullLog log;
  GameOptions options;
  options.store = dir + "/save.db";
  options.locale = "de-DE";
  options.log = &log;
  {
    Game game(options);
    game.engine().LoadSceneNow("MainField");
    game.engine().RunFrame(kFixedStepTicks);
    MainField* m = game.engine().CurrentScene()->FindComponent<MainField>();
    for (auto _ : state) m->AddMoney("125 ");
    benchmark::DoNotOptimize(m->wallet.CurrentMoney);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AddMoney);

// The wallet's arithmetic alone for one car's pay of 125: at 1,5 k it moves the money; at 100 M it is
// too small to and goes into the remainder, which is settled every 80 cars. The wallet starts again
// now and then (64 cars: up to 9,5 k; 800 cars: ten settlements), a string copy in the timing.
void BM_WalletAdd(benchmark::State& state) {
  const NumberSymbols symbols{",", ".", "-"};
  const bool at100M = state.range(0) != 0;
  const std::string start = at100M ? "100 M" : "1,5 k";
  const int round = at100M ? 800 : 64;
  Wallet w{start, start};
  int n = 0;
  for (auto _ : state) {
    w.Add("125 ", symbols);
    if (++n == round) {
      w = Wallet{start, start};
      n = 0;
    }
  }
  benchmark::DoNotOptimize(w.CurrentMoney);
}
BENCHMARK(BM_WalletAdd)->ArgName("at100M")->Arg(0)->Arg(1);

}  // namespace
}  // namespace fc
