// The full station with all six boosts running against the same station without them, in one run and
// interleaved so that both sides see the same machine: simulated seconds per wall-clock second, and
// the frame time with drawing. Goal: with the boosts no more than 10 % worse.
//
// The six boosts bought and claimed as a player would (speed x2 and x5 and income x2 and x5 from the
// shop, an acceleration offer x2 and an improve offer x4) make the road and the places 20 times as
// fast, and so bring 20 times the cars. "none at 20" is the station at that speed without any boost
// (the places' and the road's own speed routines, no timers), which shows what the boosts themselves
// cost; "none" is the station as it runs without boosts, which shows what a player's frame costs.
//
// And the countdowns' allocations: frames of a scene where only the six countdowns run, counted by
// the main thread's operator new.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/GameSetup.h"
#include "game/MainField.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "render/OffscreenFrame.h"
#include "station/Building.h"
#include "station/FuelPump.h"

namespace fc {
namespace {

using WallClock = std::chrono::steady_clock;

enum class Boosts { None, NoneAt20, AllSix };

// Every place built at level 1 with the scene's profits, on an in-memory store.
struct Station {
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

  explicit Station(Boosts boosts) : game(Options(log)) {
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
    s.SetInt("FirstBuildIsActive", 1);
    s.SetInt("DiamondsCount", 10000);
    Engine& e = game.engine();
    e.GetInput().SetScreenSize(540, 960);
    e.LoadSceneNow("MainField");
    e.RunFrame(kFixedStepTicks);
    manager = e.CurrentScene()->FindComponent<MainField>();
    if (boosts == Boosts::AllSix) {
      manager->ImproveProcessingByTime(55);
      manager->ImproveProcessingByTime(265);
      manager->ImproveMoneyByTimeX2(55);
      manager->ImproveMoneyByTimeX5(530);
      manager->ImproveProcessingByTimeWithMultiplier(900, 2, true);
      manager->ImproveMoneyByTime(900, 4, true);
    } else if (boosts == Boosts::NoneAt20) {
      const int forever = 1 << 30;
      manager->StartRoutine(manager->IncreaseCarsSpeed(forever, 20));
      for (SceneObject* p : manager->Pumps) p->Get<FuelPump>()->ImproveProcessingByTime(forever, 20);
      for (SceneObject* b : manager->Buildings) b->Get<Building>()->ImproveProcessingByTime(forever, 20);
    }
  }

  int TimersShown() const {
    int n = 0;
    for (SceneObject* t : {manager->SpeedBonusTimerX2, manager->SpeedBonusTimerX5,
                           manager->IncomeBonusTimerX2, manager->IncomeBonusTimerX5,
                           manager->GlobalBonusTimerAcceleration, manager->GlobalBonusTimerImprove})
      n += t && t->ActiveSelf();
    return n;
  }

  // Runs `seconds` of game time and returns the wall-clock seconds it took.
  double Run(double seconds) {
    Engine& e = game.engine();
    Ticks end = e.Now() + SecondsToTicks(seconds);
    auto t0 = WallClock::now();
    while (e.Now() < end) e.RunFrame(kFixedStepTicks);
    return std::chrono::duration<double>(WallClock::now() - t0).count();
  }
};

const char* kNames[] = {"none", "none_at_20", "six_boosts"};

// Simulation speed: each side runs 20 s of game time in turn, twelve times (240 s, within the shortest
// boost's 420 s), after a minute that fills the road.
void BM_SixBoostsSimulationSpeed(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<Station>> stations;
    for (Boosts b : {Boosts::None, Boosts::NoneAt20, Boosts::AllSix})
      stations.push_back(std::make_unique<Station>(b));
    for (auto& s : stations) s->Run(60);
    double wall[3] = {0, 0, 0};
    const double segment = 20;
    const int rounds = 12;
    for (int r = 0; r < rounds; ++r)
      for (int k = 0; k < 3; ++k) wall[k] += stations[k]->Run(segment);
    for (int k = 0; k < 3; ++k)
      state.counters[std::string("times_real_time_") + kNames[k]] = segment * rounds / wall[k];
    state.counters["boosts_vs_none_at_20"] = wall[1] / wall[2];  // 1 is as fast; 0.9 is 10 % slower
    state.counters["boosts_vs_none"] = wall[0] / wall[2];
    state.counters["timers_shown_at_end"] = stations[2]->TimersShown();
  }
}
BENCHMARK(BM_SixBoostsSimulationSpeed)->Unit(benchmark::kSecond)->Iterations(1);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double P99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Frame time with drawing at 540 x 960: one frame of each side in turn, 1200 frames each (20 s).
void BM_SixBoostsFrameTime(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<std::unique_ptr<OffscreenFrame>> frames;
    for (Boosts b : {Boosts::None, Boosts::NoneAt20, Boosts::AllSix}) {
      stations.push_back(std::make_unique<Station>(b));
      frames.push_back(std::make_unique<OffscreenFrame>(540, 960));
      Engine& e = stations.back()->game.engine();
      OffscreenFrame* f = frames.back().get();
      e.onDraw = [&e, f] { f->Draw(*e.CurrentScene()); };
    }
    for (auto& s : stations) s->Run(60);
    std::vector<double> ms[3];
    long allocations[3] = {0, 0, 0};
    for (int i = 0; i < 1200; ++i) {
      for (int k = 0; k < 3; ++k) {
        Engine& e = stations[k]->game.engine();
        long a0 = bench::ThreadAllocations();
        auto t0 = WallClock::now();
        e.RunFrame(kFixedStepTicks);
        ms[k].push_back(std::chrono::duration<double, std::milli>(WallClock::now() - t0).count());
        allocations[k] += bench::ThreadAllocations() - a0;
      }
    }
    for (int k = 0; k < 3; ++k) {
      state.counters[std::string("p50_ms_") + kNames[k]] = Median(ms[k]);
      state.counters[std::string("p99_ms_") + kNames[k]] = P99(ms[k]);
      state.counters[std::string("allocs_per_frame_") + kNames[k]] =
          static_cast<double>(allocations[k]) / 1200;
    }
    state.counters["p50_boosts_vs_none_at_20"] = Median(ms[1]) / Median(ms[2]);
    state.counters["p50_boosts_vs_none"] = Median(ms[0]) / Median(ms[2]);
    for (auto& s : stations) s->game.engine().onDraw = nullptr;
  }
}
BENCHMARK(BM_SixBoostsFrameTime)->Unit(benchmark::kSecond)->Iterations(1);

// The six countdowns alone: a scene with no station, only the manager's six timer elements counting
// down. Allocations per frame once they run, and the same frames without them.
void BM_CountdownAllocations(benchmark::State& state) {
  for (auto _ : state) {
    NullLog log;
    GameOptions o = Station::Options(log);
    Game game(o);
    Engine& e = game.engine();
    // The game scene emptied, so that nothing but the countdowns runs.
    e.LoadSceneNow("MainField");
    Scene& scene = *e.CurrentScene();
    std::vector<SceneObject*> roots;
    for (const auto& r : scene.Roots()) roots.push_back(r.get());
    for (SceneObject* r : roots) e.Remove(r);
    e.RunFrame(kFixedStepTicks);
    SceneObject& root = scene.CreateRoot("Countdowns");
    MainField& m = root.Add<MainField>();
    std::vector<SceneObject*> timers;
    for (int k = 0; k < 6; ++k) {
      SceneObject& t = root.CreateChild("Timer_" + std::to_string(k), false);
      t.CreateChild("Icon", false);
      t.CreateChild("Text_Timer", false).Add<Text>();
      timers.push_back(&t);
    }
    scene.MakeLive(root);
    for (int i = 0; i < 10; ++i) e.RunFrame(kFixedStepTicks);
    long a0 = bench::ThreadAllocations();
    for (int i = 0; i < 600; ++i) e.RunFrame(kFixedStepTicks);
    long idle = bench::ThreadAllocations() - a0;
    for (SceneObject* t : timers) m.StartRoutine(m.BonusTimer(900, t, t));
    e.RunFrame(kFixedStepTicks);  // the first step of each
    a0 = bench::ThreadAllocations();
    for (int i = 0; i < 600; ++i) e.RunFrame(kFixedStepTicks);
    long counting = bench::ThreadAllocations() - a0;
    state.counters["allocs_per_frame_idle"] = static_cast<double>(idle) / 600;
    state.counters["allocs_per_frame_six_countdowns"] = static_cast<double>(counting) / 600;
    state.SetLabel("label " + timers[0]->Child(1)->Get<Text>()->text);
  }
}
BENCHMARK(BM_CountdownAllocations)->Iterations(1);

}  // namespace
}  // namespace fc
