#include "app/ScreenshotCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "app/PlayCommand.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "render/OffscreenFrame.h"
#include "render/StationShowcase.h"

namespace fc {

namespace {

struct ShotOptions {
  std::string scene = "MainField";
  std::string store = ":memory:";
  double after = 1;
  std::string size = "540x960";
  std::string out;
  bool showcase = false;
  bool stats = false;
  bool verbose = false;
};

int RunScreenshot(const ShotOptions& o) {
  int w = 0, h = 0;
  if (!ParseSize(o.size, w, h)) {
    std::fprintf(stderr, "screenshot: --size must be WIDTHxHEIGHT, as 540x960\n");
    return 2;
  }
  StreamLog stream(stdout);
  RepeatFoldingLog terminal(stream);
  NullLog quiet;
  GameOptions go;
  go.store = o.store;
  go.log = o.verbose ? static_cast<Log*>(&terminal) : &quiet;
  try {
    Game game(go);
    Engine& engine = game.engine();
    engine.GetInput().SetScreenSize(w, h);
    engine.SetWaitForBackgroundLoads(true);  // the same picture every time
    // A full station is no first run: its tutorial would cover it. (A first start writes the key itself.)
    if (o.showcase) game.store().SetInt("tutorialStarted", 1);
    engine.LoadSceneNow(o.scene);
    if (o.showcase) StationShowcase::Fill(*engine.CurrentScene());
    // At least one frame, so that every start step has run.
    Ticks end = SecondsToTicks(o.after);
    do {
      engine.RunFrame(kFixedStepTicks);
    } while (engine.Now() < end);
    OffscreenFrame frame(w, h);
    frame.Draw(*engine.CurrentScene());
    if (o.stats) {
      // Read by the start-up benchmark, which times the process from its start to this line.
      std::printf("first frame drawn\n");
      std::fflush(stdout);
    }
    std::string error;
    if (!frame.SavePng(o.out, &error)) {
      std::fprintf(stderr, "screenshot: cannot write %s: %s\n", o.out.c_str(), error.c_str());
      return 1;
    }
    // The scene shown, which is not the one started when that one has loaded another meanwhile.
    std::printf("Wrote %s (%dx%d, scene %s after %gs)\n", o.out.c_str(), w, h,
                engine.CurrentScene()->Name().c_str(), o.after);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

void AddScreenshotCommand(CLI::App& app) {
  auto o = std::make_shared<ShotOptions>();
  CLI::App* cmd =
      app.add_subcommand("screenshot", "Write what the window would show as a PNG, without a display");
  cmd->add_option("--scene", o->scene, "Scene to show")->capture_default_str();
  cmd->add_option("--store", o->store, "Saved game file (:memory: for a new game)")->capture_default_str();
  cmd->add_option("--after", o->after, "Game seconds to run before the picture")->capture_default_str();
  cmd->add_option("--size", o->size, "Picture size, WIDTHxHEIGHT")->capture_default_str();
  cmd->add_option("--out", o->out, "PNG file to write")->required();
  cmd->add_flag("--stats", o->stats, "Say when the first frame has been drawn");
  cmd->add_flag("--verbose", o->verbose, "Print the game's log while the scene runs");
  cmd->add_flag("--showcase", o->showcase,
                "Show the station at its fullest: every place built, cars everywhere");
  cmd->callback([o] {
    int rc = RunScreenshot(*o);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace fc
