#include "app/Main.h"

#include <CLI/CLI.hpp>

#include "app/PlayCommand.h"
#include "app/ScreenshotCommand.h"

namespace fc::app {

int Main(int argc, char** argv) {
  CLI::App app{"Forecourt: an idle petrol-station tycoon"};
  app.require_subcommand(1);
  AddPlayCommand(app);
  AddScreenshotCommand(app);
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace fc::app
