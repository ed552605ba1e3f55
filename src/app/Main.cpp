/*
 * Subcommands run inside CLI11's parsing: play's callback, for one, throws its nonzero status,
 * which is turned into the exit status here.
 */
#include "app/Main.h"

#include <CLI/CLI.hpp>

#include "app/DriveCommand.h"
#include "app/PlayCommand.h"
#include "app/RunCommand.h"
#include "app/SaveCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimulateCommand.h"

namespace fc::app {

int Main(int argc, char** argv) {
  CLI::App app{
      "Forecourt: an idle petrol-station tycoon.\nThe saved game is $XDG_DATA_HOME/forecourt/save.db "
      "(~/.local/share/forecourt/save.db)."};
  app.require_subcommand(1);
  AddPlayCommand(app);
  AddRunCommand(app);
  AddDriveCommand(app);
  AddSimulateCommand(app);
  AddScreenshotCommand(app);
  AddSaveCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    // RuntimeError derives from ParseError, so its handler has to come first.
    return e.get_exit_code();  // a subcommand finished with this status
  } catch (const CLI::ParseError& e) {
    // A request for --help also lands here: exit prints the text and returns 0.
    return app.exit(e);
  }
  return 0;
}

}  // namespace fc::app
