#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/GameSetup.h"
#include "app/SceneFlowTimings.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "render/FontLibrary.h"
#include "render/SdlAudio.h"
#include "render/Window.h"

namespace fc {

namespace {

std::atomic<bool> gStop{false};
extern "C" void OnStopSignal(int) {
  gStop = true;
}

struct PlayOptions {
  std::string store;
  std::string locale;
  std::string size = "540x960";
  std::string scene;
  bool headless = false;
  double seconds = 0;  // 0: until closed or interrupted
  bool verbose = false;
  bool timings = false;
  std::string renderer = "auto";
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::string FirstScene(Engine& engine, const PlayOptions& o) {
  if (!o.scene.empty()) return o.scene;
  std::error_code ec;
  return std::filesystem::exists(engine.AssetsDir() / "scenes" / "Splash.json", ec) ? "Splash" : "MainField";
}

// The game at real time without a window, from its first scene like the window; the money as soon as
// there is a money label, then once a game minute.
int RunHeadless(Game& game, const PlayOptions& o) {
  Engine& engine = game.engine();
  try {
    engine.LoadSceneNow(FirstScene(engine, o));
  } catch (const SceneError& e) {
    std::fprintf(stderr, "play: %s\n", e.what());
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const Ticks minute = SecondsToTicks(60);
  Ticks nextPrint = 0;
  Ticks end = o.seconds > 0 ? SecondsToTicks(o.seconds) : 0;
  auto next = Clock::now();
  while (!gStop) {
    const Scene* before = engine.CurrentScene();
    engine.RunFrame(kFixedStepTicks);
    // A scene that replaced the last one at the end of this frame has not run its start yet.
    if (engine.Now() >= nextPrint && engine.CurrentScene() == before) {
      std::string money = MoneyText(engine);
      if (!money.empty()) {
        std::printf("%s\n", money.c_str());
        std::fflush(stdout);
        nextPrint = engine.Now() + minute;
      }
    }
    if (end > 0 && engine.Now() >= end) break;
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  engine.SetPaused(true);
  return 0;
}

// Closing the window, SIGINT and SIGTERM all end here: the game is saved on the way out.
int SaveAndLeave(Game& game) {
  if (game.SaveOnExit()) return 0;
  std::fprintf(stderr, "play: the game cannot be saved: %s\n", game.store().SaveProblem().c_str());
  return 1;
}

int RunPlay(const PlayOptions& o) {
  // From the start, so that a stop asked for while the game loads still saves it.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  int w = 540, h = 960;
  if (!ParseSize(o.size, w, h)) {
    std::fprintf(stderr, "play: --size must be WIDTHxHEIGHT, as 540x960\n");
    return 2;
  }
  // The game's log goes to forecourt.log in the data folder (a player never sees it), and with
  // --verbose to the terminal too.
  std::error_code ec;
  std::filesystem::create_directories(Settings::DataDir(), ec);
  FileLog file((Settings::DataDir() / "forecourt.log").string());
  StreamLog terminal(stdout);
  TeeLog both(file, terminal);
  // A line the game writes every frame would fill the file: its copies are counted instead.
  RepeatFoldingLog log(o.verbose ? static_cast<Log&>(both) : file);
  std::string why;
  bool windowed = !o.headless && HasDisplay();
  if (!o.headless && !windowed) why = "neither $DISPLAY nor $WAYLAND_DISPLAY is set";
  std::unique_ptr<SdlAudio> audio;
  // The sound device opens once the first frame is drawn (or at the first sound): the splash has none.
  if (windowed) audio = std::make_unique<SdlAudio>(&log, false);
  GameOptions go;
  go.store = o.store;
  if (!o.locale.empty()) go.locale = o.locale;
  go.audio = audio.get();
  go.log = &log;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(go);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "play: %s\n", e.what());
    return 1;
  }
  // The game still plays on its defaults; the player is told why they apply.
  for (const std::string& p : game->SettingProblems()) {
    std::fprintf(stderr, "play: %s\n", p.c_str());
    log.Write(p);
  }
  std::unique_ptr<Window> window;
  if (windowed) {
    WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.renderer = ParseRendererKind(o.renderer).value_or(RendererKind::Auto);
    std::int64_t fps = game->settings().GetInt("maxFps");
    if (fps == 30 || fps == 60) {
      wo.maxFps = static_cast<int>(fps);
    } else {
      std::string p = "setting maxFps must be 30 or 60, not " + std::to_string(fps) + ": 60 applies";
      std::fprintf(stderr, "play: %s\n", p.c_str());
      log.Write(p);
    }
    try {
      window = Window::Open(game->engine(), wo, why);
    } catch (const FontError& e) {
      std::fprintf(stderr, "play: %s\n", e.what());
      return 1;
    }
    if (!window) why = "SDL cannot open a window: " + why;
    if (window)
      log.Write("Drawing with " + window->RendererNote() + ", at most " + std::to_string(wo.maxFps) +
                " frames a second");
  }
  if (!window) {
    if (!o.headless)
      std::printf("No window (%s): running the station headless, its money once a game minute.\n",
                  why.c_str());
    if (o.timings) std::printf("timing: nothing is drawn without a window\n");
    std::fflush(stdout);
    if (int rc = RunHeadless(*game, o); rc != 0) return rc;
    return SaveAndLeave(*game);
  }
  Engine& engine = game->engine();
  try {
    engine.LoadSceneNow(FirstScene(engine, o));
  } catch (const SceneError& e) {
    std::fprintf(stderr, "play: %s\n", e.what());
    return 1;
  }
  std::unique_ptr<SceneFlowTimings> timings;
  if (o.timings) {
    timings = std::make_unique<SceneFlowTimings>(SceneFlowTimings::ProgramStart(), stdout);
    // After the window's own drawing: the frame is drawn, not yet presented.
    engine.onDraw = [&, draw = engine.onDraw] {
      std::int64_t before = window->FramesDrawn();
      draw();
      if (window->FramesDrawn() > before)
        timings->FrameDrawn(*engine.CurrentScene(), SceneFlowTimings::Clock::now());
    };
  }
  auto start = std::chrono::steady_clock::now();
  window->Run([&] {
    if (timings) timings->StepEnded(engine.CurrentScene(), SceneFlowTimings::Clock::now());
    if (audio && window->FramesDrawn() > 0) audio->Open();
    double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (gStop || (o.seconds > 0 && ran >= o.seconds)) window->Close();
  });
  window.reset();
  return SaveAndLeave(*game);
}

}  // namespace

bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = a;
  h = b;
  return true;
}

std::string MoneyText(Engine& engine) {
  Scene* scene = engine.CurrentScene();
  if (!scene) return "";
  if (const TypeInfo* info = engine.GetRegistry().Find("MainField")) {
    const std::vector<Component*>& all = scene->ComponentsOf(info->type);
    const FieldAccess* field = info->Field("CoinsField");
    if (!all.empty() && field) {
      if (SceneObject* o = field->Object(*all.front(), std::nullopt))
        if (auto* t = o->Get<Text>()) return t->text;
    }
  }
  if (SceneObject* o = scene->FindAny("CoinsField"))
    if (auto* t = o->Get<Text>()) return t->text;
  return "";
}

void AddPlayCommand(CLI::App& app) {
  auto o = std::make_shared<PlayOptions>();
  CLI::App* cmd = app.add_subcommand("play", "Play the game in a window (headless without a display)");
  cmd->add_option("--store", o->store, "Saved game file (:memory: for none)");
  cmd->add_option("--locale", o->locale, "Locale for numbers and dates, as de-DE");
  cmd->add_option("--size", o->size, "Window size in pixels, WIDTHxHEIGHT")->capture_default_str();
  cmd->add_option("--scene", o->scene, "Scene to start in (default: the first scene)");
  cmd->add_flag("--headless", o->headless, "Run the station without a window");
  cmd->add_option("--seconds", o->seconds, "Stop after this many seconds");
  cmd->add_flag(
      "--timings", o->timings,
      "Print how long the way into the game takes: the first frame, the end of the splash's fade to "
      "the first frame of the game, the longest frame of its load");
  cmd->add_option("--renderer", o->renderer,
                  "auto (SDL's software renderer where OpenGL is emulated by the processor, the accelerated "
                  "one where a GPU draws), software or accelerated")
      ->check(CLI::IsMember({"auto", "software", "accelerated"}))
      ->capture_default_str();
  cmd->add_flag("--verbose", o->verbose,
                "Print the game's log as it is written (it always goes to forecourt.log in the data folder)");
  cmd->callback([o] {
    int rc = RunPlay(*o);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace fc
