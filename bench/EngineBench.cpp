// The engine's hot paths: resuming waiting routines every frame, and looking objects up by name and
// by path in a scene of the game's size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {
namespace {

class Holder final : public Component {};

// Members are destroyed in reverse order, so the scene goes before the engine it was built on, and
// the engine before the registry and the log it was given.
struct Bench {
  Registry registry;
  NullLog log;
  Engine engine;
  std::unique_ptr<Scene> scene;
  // Init fills the registry while the engine's first argument is evaluated, so the types are
  // registered before the engine's constructor runs.
  Bench() : engine(Init(registry), Services{&log}, std::filesystem::temp_directory_path()) {}
  static Registry& Init(Registry& r) {
    RegisterEngineTypes(r);
    r.Add<Holder>("Holder");
    return r;
  }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  Bench b;
  b.scene = std::make_unique<Scene>(b.engine, "Bench");
  SceneObject& o = b.scene->CreateRoot("Owner");
  auto& holder = o.Add<Holder>();
  const int count = static_cast<int>(state.range(0));
  long resumes = 0;
  // The routines reach the counter through this closure, not through a copy of their own, so loop
  // must outlive every resume; a temporary lambda would leave them a dangling reference.
  auto loop = [&resumes]() -> Routine {
    while (true) {
      co_await NextFrame();
      ++resumes;
    }
  };
  for (int i = 0; i < count; ++i) b.engine.GetScheduler().Start(&holder, loop());
  Ticks now = 0;
  for (auto _ : state) {
    now += kFixedStepTicks;
    b.engine.GetScheduler().SetNow(now);
    b.engine.GetScheduler().ResumeFrame();
  }
  state.SetItemsProcessed(resumes);
  // The inverted rate is the time per resume in seconds: 10,000 resumes in 0.5 ms give 5e-8, which
  // is 50 ns.
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(resumes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  // Ends the routines while the closure and counter they use still exist; both go out of scope
  // before b and its scheduler.
  b.engine.GetScheduler().KillOwnedBy(&holder);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

void BM_ResumeTimedRoutines(benchmark::State& state) {
  Bench b;
  b.scene = std::make_unique<Scene>(b.engine, "Bench");
  auto& holder = b.scene->CreateRoot("Owner").Add<Holder>();
  long resumes = 0;
  auto loop = [&resumes](int phase) -> Routine {
    // Staggers the first wake-ups over a second: routine 90 has phase 30 and waits 0.5 s. Dividing
    // by 60 as an integer would make every phase 0.
    co_await WaitSeconds(phase / 60.0);
    while (true) {
      co_await WaitSeconds(1.0 / 60);
      ++resumes;
    }
  };
  for (int i = 0; i < 10000; ++i) b.engine.GetScheduler().Start(&holder, loop(i % 60));
  Ticks now = 0;
  for (auto _ : state) {
    now += kFixedStepTicks;
    b.engine.GetScheduler().SetNow(now);
    b.engine.GetScheduler().ResumeFrame();
  }
  state.SetItemsProcessed(resumes);
  b.engine.GetScheduler().KillOwnedBy(&holder);
}
BENCHMARK(BM_ResumeTimedRoutines);

// A tree like the game scene's: 40 roots with 5 children with 5 children each (1,240 objects).
std::unique_ptr<Scene> MakeTree(Engine& engine) {
  auto scene = std::make_unique<Scene>(engine, "Bench");
  for (int r = 0; r < 40; ++r) {
    SceneObject& root = scene->CreateRoot("Root_" + std::to_string(r));
    for (int c = 0; c < 5; ++c) {
      SceneObject& child = root.CreateChild("Child_" + std::to_string(c));
      // Child names repeat under each root, so a leaf carries all three indices to keep its name
      // unique in the scene.
      for (int g = 0; g < 5; ++g)
        child.CreateChild("Leaf_" + std::to_string(r) + "_" + std::to_string(c) + "_" + std::to_string(g));
    }
  }
  scene->MakeAllLive();
  return scene;
}

// The target is the 1,176th of the 1,240 objects in creation order, so a walk in that order would
// pass nearly all of them.
void BM_FindByName(benchmark::State& state) {
  Bench b;
  b.scene = MakeTree(b.engine);
  for (auto _ : state) benchmark::DoNotOptimize(b.scene->FindActive("Leaf_37_4_2"));
}
BENCHMARK(BM_FindByName);

// Finds the same leaf as the lookup by name, but each path step narrows the search to one object's
// children.
void BM_FindByPath(benchmark::State& state) {
  Bench b;
  b.scene = MakeTree(b.engine);
  for (auto _ : state) benchmark::DoNotOptimize(b.scene->FindPath("Root_37/Child_4/Leaf_37_4_2"));
}
BENCHMARK(BM_FindByPath);

}  // namespace
}  // namespace fc
