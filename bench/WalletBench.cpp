// AddMoney as the game runs it on every served car: two amount additions, two store writes to the
// saved game on disk, and the label refresh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameSetup.h"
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

}  // namespace
}  // namespace fc
