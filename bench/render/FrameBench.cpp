// Frame time of the whole station (every place built, cars at the spaces, both lanes busy) at
// 540 x 960 and at a phone's 1080 x 1920 with the software renderer, and the time from starting the
// program to its first drawn frame of MainField; and the drawing of a new game's first screen (the
// welcome popup over the station). Goals: median frame under 4 ms, 99th percentile under
// 8 ms at both sizes, first frame under 200 ms, resident memory under 250 MB. The percentiles are the
// counters p50_ms and p99_ms; draw_p50_ms is the median of the drawing alone.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/GameSetup.h"
#include "app/ProcessStats.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "render/FrameRenderer.h"
#include "render/OffscreenFrame.h"
#include "render/StationShowcase.h"

namespace fc {
namespace {

using Clock = std::chrono::steady_clock;

double ResidentMegabytes() {
  return static_cast<double>(ResidentKiB()) / 1024.0;
}

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
  };
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// A new game in memory, its log dropped, on a screen of w x h.
struct BenchGame {
  NullLog log;
  Game game;
  BenchGame(int w, int h) : game(Options(log)) { game.engine().GetInput().SetScreenSize(w, h); }
  static GameOptions Options(NullLog& log) {
    GameOptions o;
    o.store = ":memory:";
    o.log = &log;
    return o;
  }
};

// One frame of the game and its drawing, as the window does it, without presenting to a screen.
void BM_FrameFullStation(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  BenchGame bench(w, h);
  Game& game = bench.game;
  Engine& engine = game.engine();
  // A player past the first run: the tutorial's popup is no part of the full station's frame.
  game.store().SetInt("tutorialStarted", 1);
  engine.LoadSceneNow("MainField");
  int cars = StationShowcase::Fill(*engine.CurrentScene());
  OffscreenFrame frame(w, h);
  std::vector<double> drawMs;
  drawMs.reserve(4096);
  bool timing = false;
  long drawAllocations = 0;
  engine.onDraw = [&] {
    auto d0 = Clock::now();
    long a0 = bench::ThreadAllocations();
    frame.Draw(*engine.CurrentScene());
    if (timing) {
      drawAllocations += bench::ThreadAllocations() - a0;
      drawMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - d0).count());
    }
  };
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFixedStepTicks);  // glyphs, labels and meshes are made here
  std::vector<double> ms;
  ms.reserve(4096);
  timing = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    StationShowcase::Drive(*engine.CurrentScene(), 1.0f / 60);
    engine.RunFrame(kFixedStepTicks);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  engine.onDraw = nullptr;
  // The drawing alone, apart from the game's own work in the frame.
  std::sort(drawMs.begin(), drawMs.end());
  if (!drawMs.empty()) state.counters["draw_p50_ms"] = drawMs[drawMs.size() / 2];
  Percentiles(state, ms);
  // Heap allocations of the drawing alone, a frame: none of its own once the buffers have grown. What
  // is left is the font library's, shaping a label whose text changed, and a model made the first time
  // it is seen. (SDL's own allocations for the translucent triangles it draws are not counted here.)
  state.counters["draw_allocs"] = static_cast<double>(drawAllocations) / static_cast<double>(drawMs.size());
  state.counters["cars"] = cars;
  state.counters["triangles"] = static_cast<double>(frame.Renderer().WorldTriangles());
  state.counters["rss_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_FrameFullStation)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1200);

// The drawing of a new game's first screen at 540 x 960, as `play` shows it: the station behind the
// welcome popup, its dim layer and its lines of tinted text.
void BM_FrameFirstRun(benchmark::State& state) {
  BenchGame bench(540, 960);
  Engine& engine = bench.game.engine();
  engine.LoadSceneNow("MainField");
  OffscreenFrame frame(540, 960);
  for (int i = 0; i < 30; ++i) {
    engine.RunFrame(kFixedStepTicks);
    frame.Draw(*engine.CurrentScene());
  }
  std::vector<double> ms;
  ms.reserve(4096);
  for (auto _ : state) {
    engine.RunFrame(kFixedStepTicks);
    auto t0 = Clock::now();
    frame.Draw(*engine.CurrentScene());
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["draw_p50_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_FrameFirstRun)->Unit(benchmark::kMillisecond)->Iterations(1200);

// The program beside the benchmark's folder (build/forecourt for build/bench/forecourt_front_bench), or
// $FORECOURT_BINARY.
std::string ProgramPath() {
  if (const char* env = std::getenv("FORECOURT_BINARY"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path().parent_path() / "forecourt").string();
}

// From fork to the program's "first frame drawn" line: loading, the game's set-up, the scene, the
// first frame and its drawing, without a window.
void StartupToFirstFrame(benchmark::State& state, const char* scene) {
  std::vector<double> ms;
  std::string out = (std::filesystem::temp_directory_path() / "forecourt_bench_first_frame.png").string();
  std::string program = ProgramPath();
  for (auto _ : state) {
    int pipefd[2];
    if (pipe(pipefd) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipefd[1], 1);
      close(pipefd[0]);
      execl(program.c_str(), program.c_str(), "screenshot", "--scene", scene, "--after", "0", "--stats",
            "--out", out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipefd[1]);
    std::string got;
    char buf[256];
    double at = -1;
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) {
      got.append(buf, static_cast<std::size_t>(n));
      if (at < 0 && got.find("first frame drawn") != std::string::npos)
        at = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (at < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the program did not draw its first frame: " + got).c_str());
      return;
    }
    ms.push_back(at);
  }
  Percentiles(state, ms);
}
void BM_StartupToFirstFrame(benchmark::State& state) {
  StartupToFirstFrame(state, "MainField");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same for the scene the app opens with; a window adds its own opening (scripts/scene-flow-timings
// measures that). Goal: under 60 ms.
void BM_StartupToFirstFrameOfSplash(benchmark::State& state) {
  StartupToFirstFrame(state, "Splash");
}
BENCHMARK(BM_StartupToFirstFrameOfSplash)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace fc
