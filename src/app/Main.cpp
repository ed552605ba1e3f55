#include "app/Main.h"

#include <CLI/CLI.hpp>

namespace fc::app {

int Main(int argc, char** argv) {
  CLI::App app{"Forecourt: an idle petrol-station tycoon"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace fc::app
