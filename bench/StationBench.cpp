// A full station (four pumps and six buildings built, both lanes busy) at a speed factor of 10, run
// headless at the fixed 1/60 s step: how many simulated seconds one wall-clock second covers, and
// whether memory stays flat over a simulated day.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "app/ProcessStats.h"
#include "game/MainField.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {
namespace {

// The game on an in-memory store with every place built at level 1 with the scene's profits, and a
// speed factor of 10 on the road and at every place, as a speed x2 and a speed x5 boost together give.
struct FullStation {
  NullLog log;
  Game game;
  MainField* manager = nullptr;

  static GameOptions Options(Log& log) {
    GameOptions o;
    o.store = ":memory:";
    o.locale = "de-DE";
    o.log = &log;
    return o;
  }

  FullStation() : game(Options(log)) {
    KeyValueStore& s = game.store();
    const char* pumpProfits[] = {"10 ", "540 ", "60 k", "20 M"};
    const char* buildingProfits[] = {"36 ", "4,4 k", "830 k", "440 M", "14 B", "500 B"};
    for (int n = 0; n < 4; ++n) {
      std::string key = "Pump_" + std::to_string(n);
      s.SetInt(key + "_Lvl", 1);
      s.SetString(key + "_PumpMoneyByCycle", pumpProfits[n]);
      s.SetString(key + "_StartPumpMoneyByCycle", pumpProfits[n]);
    }
    for (int n = 0; n < 6; ++n) {
      std::string key = "Building_" + std::to_string(n);
      s.SetInt(key + "_Lvl", 1);
      s.SetString(key + "_BuildingMoneyByCycle", buildingProfits[n]);
      s.SetString(key + "_StartBuildingMoneyByCycle", buildingProfits[n]);
      s.SetInt(key + "_ProcessingTime", 5 + n);
    }
    s.SetInt("tutorialStarted", 1);
    Engine& e = game.engine();
    e.LoadSceneNow("MainField");
    e.RunFrame(kFixedStepTicks);
    manager = e.CurrentScene()->FindComponent<MainField>();
    const int forever = 1 << 30;
    manager->StartRoutine(manager->IncreaseCarsSpeed(forever, 10));
    for (SceneObject* p : manager->Pumps) p->Get<FuelPump>()->ImproveProcessingByTime(forever, 10);
    for (SceneObject* b : manager->Buildings) b->Get<Building>()->ImproveProcessingByTime(forever, 10);
  }

  void Run(double seconds) {
    Engine& e = game.engine();
    Ticks end = e.Now() + SecondsToTicks(seconds);
    while (e.Now() < end) e.RunFrame(kFixedStepTicks);
  }
};

void BM_FullStationAtSpeed10(benchmark::State& state) {
  FullStation station;
  station.Run(60);  // the road fills up first
  const double perIteration = 60;
  for (auto _ : state) station.Run(perIteration);
  state.counters["times_real_time"] =
      benchmark::Counter(perIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(station.game.engine().CurrentScene()->ObjectCount());
  state.SetLabel("money " + station.manager->wallet.CurrentMoney);
}
BENCHMARK(BM_FullStationAtSpeed10)->Unit(benchmark::kMillisecond)->MinTime(5);

// A simulated day: the resident memory after the first hour and at the end, and the scene's size.
void BM_FullStationDay(benchmark::State& state) {
  for (auto _ : state) {
    FullStation station;
    station.Run(3600);
    long hour = ResidentKiB();
    std::size_t objectsAtHour = station.game.engine().CurrentScene()->ObjectCount();
    station.Run(23 * 3600);
    state.counters["rss_kib_after_1h"] = static_cast<double>(hour);
    state.counters["rss_kib_after_24h"] = static_cast<double>(ResidentKiB());
    state.counters["objects_after_1h"] = static_cast<double>(objectsAtHour);
    state.counters["objects_after_24h"] =
        static_cast<double>(station.game.engine().CurrentScene()->ObjectCount());
    state.counters["routines_after_24h"] =
        static_cast<double>(station.game.engine().GetScheduler().LiveCount());
    state.counters["times_real_time"] = benchmark::Counter(24 * 3600, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_FullStationDay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace fc
