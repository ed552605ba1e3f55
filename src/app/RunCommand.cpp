/*
 * Adds the run subcommand, which plays a scene without a window, one fixed step at a time, until
 * its game time is over or a signal arrives. The parser fills a shared RunArgs, and the callback
 * passes it to Run, which builds the game, loads the scene, starts any boost, steps the engine,
 * prints the figures asked for and saves. The signal handler only raises a flag that the loop
 * reads between frames, so an interrupted run still reaches the save.
 */
#include "app/RunCommand.h"

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>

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

// Set by the signal handler and read by the loop, so it is atomic: a plain bool might be read once
// and never again.
std::atomic<bool> gRunStop{false};
extern "C" void OnRunStopSignal(int) {
  gRunStop = true;
}

struct RunArgs {
  bool headless = true;
  std::string scene = "MainField";
  double seconds = -1;
  std::string store;
  std::string locale;
  bool realtime = false;
  bool stats = false;
  bool quiet = false;
  int speedFactor = 1;
  std::uint64_t seed = 1;
};

// The whole run under a speed boost of `factor`, as the speed boosts give it: the road and every built
// place `factor` times as fast.
void BoostForTheRun(Engine& engine, int factor) {
  if (factor <= 1 || !engine.CurrentScene()) return;
  MainField* m = engine.CurrentScene()->FindComponent<MainField>();
  if (!m) return;
  // 1 << 30 is 1073741824, a long time that still fits a 32-bit int.
  const int forever = 1 << 30;
  m->StartRoutine(m->IncreaseCarsSpeed(forever, factor));
  // An empty slot or an inactive place yields a null pointer and is passed over, so only places
  // already shown are boosted.
  for (SceneObject* o : m->Pumps)
    if (FuelPump* p = o && o->ActiveInHierarchy() ? o->Get<FuelPump>() : nullptr)
      p->ImproveProcessingByTime(forever, factor);
  for (SceneObject* o : m->Buildings)
    if (Building* b = o && o->ActiveInHierarchy() ? o->Get<Building>() : nullptr)
      b->ImproveProcessingByTime(forever, factor);
}

int Run(const RunArgs& a) {
  // SIGINT and SIGTERM end the run as its time does: saved, and no journal left beside the save.
  std::signal(SIGINT, OnRunStopSignal);
  std::signal(SIGTERM, OnRunStopSignal);
  // The logs are declared before the game so that they are destroyed after it; its options carry a
  // pointer to one of them.
  StreamLog terminal(stdout);
  RepeatFoldingLog out(terminal);
  NullLog none;
  GameOptions options;
  options.store = a.store;
  if (!a.locale.empty()) options.locale = a.locale;
  options.log = a.quiet ? static_cast<Log*>(&none) : &out;
  options.seed = a.seed;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(options);
  } catch (const std::exception& e) {
    std::cerr << "forecourt: " << e.what() << "\n";
    return 2;
  }
  for (const auto& p : game->SettingProblems()) std::cerr << "forecourt: " << p << "\n";
  Engine& engine = game->engine();
  engine.SetWaitForBackgroundLoads(true);  // the same run every time, at the fixed step
  try {
    engine.LoadSceneNow(a.scene);
  } catch (const std::exception& e) {
    std::cerr << "forecourt: " << e.what() << "\n";
    return 2;
  }
  if (a.speedFactor > 1) {
    engine.RunFrame(kFixedStepTicks);  // the start-up shows the built places
    BoostForTheRun(engine, a.speedFactor);
  }
  auto wallStart = std::chrono::steady_clock::now();
  Ticks end = a.seconds < 0 ? -1 : SecondsToTicks(a.seconds);
  Ticks minuteMark = SecondsToTicks(60);
  std::size_t peakObjects = 0;
  long rssAtMinute = 0;
  while ((end < 0 || engine.Now() < end) && !gRunStop) {
    engine.RunFrame(kFixedStepTicks);
    if (a.stats) {
      if (Scene* s = engine.CurrentScene()) peakObjects = std::max(peakObjects, s->ObjectCount());
      // The equality needs a step that divides a minute evenly, as 1/60 s does; in a shorter run
      // the figure stays 0.
      if (engine.Now() == minuteMark) rssAtMinute = ResidentKiB();
    }
    if (a.realtime) {
      // A tick is 5/3 of a microsecond: 600,000 ticks give 1,000,000 microseconds, one second.
      // Counting from wallStart instead of from the last frame keeps rounding and late wake-ups
      // from adding up; after a late frame the next ones run without sleep until the clock is met.
      auto due = wallStart + std::chrono::microseconds(engine.Now() * 5 / 3);
      std::this_thread::sleep_until(due);
    }
  }
  if (a.stats) {
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double sim = TicksToSeconds(engine.Now());
    std::printf("simulated %.0f s in %.3f s of wall time: %.0f times real time, %.0f frames a second\n", sim,
                wall, sim / wall, static_cast<double>(engine.FrameCount()) / wall);
    std::printf(
        "objects in the scene: %zu now, %zu at most; resident memory %ld KiB after a minute, %ld KiB at the "
        "end\n",
        engine.CurrentScene() ? engine.CurrentScene()->ObjectCount() : 0, peakObjects, rssAtMinute,
        ResidentKiB());
    std::printf("routines alive: %zu\n", engine.GetScheduler().LiveCount());
  }
  // A failed save gives exit code 1, set apart from 2, which tells that the game or scene could
  // not be set up.
  if (!game->SaveOnExit()) {
    std::cerr << "forecourt: the game cannot be saved: " << game->store().SaveProblem() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void AddRunCommand(CLI::App& app) {
  // The options keep references into this struct, so the callback's copy of the pointer must keep
  // it alive after this function returns.
  auto a = std::make_shared<RunArgs>();
  CLI::App* cmd =
      app.add_subcommand("run", "Run a scene headless at the fixed 1/60 s step, printing the game's log");
  cmd->add_flag("--headless", a->headless, "no window (the only way this command runs)");
  cmd->add_option("--scene", a->scene, "scene to run")->capture_default_str();
  cmd->add_option("--seconds", a->seconds, "game seconds to run; without it the run goes on until stopped");
  cmd->add_option("--store", a->store, "save file (:memory: for none); the default save file otherwise");
  cmd->add_option("--locale", a->locale,
                  "device locale as a BCP 47 tag (de-DE); the environment's otherwise");
  cmd->add_flag("--realtime", a->realtime, "run at the speed of the clock instead of as fast as possible");
  cmd->add_flag("--stats", a->stats, "print simulation speed, object count and memory at the end");
  cmd->add_flag("--quiet", a->quiet, "do not print the game's log");
  cmd->add_option("--speed-factor", a->speedFactor,
                  "run the road and the built places this many times as fast, as speed boosts do")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--seed", a->seed, "the first seed of the random draws: the same seed plays the same run")
      ->capture_default_str();
  // Thrown even for 0, since the exception is what carries the exit code out of the parser.
  cmd->callback([a] { throw CLI::RuntimeError(Run(*a)); });
}

}  // namespace fc
