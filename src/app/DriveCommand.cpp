#include "app/DriveCommand.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/DriveSession.h"

namespace fc {

namespace {

struct DriveArgs {
  std::string store;
  bool verbose = false;
  std::vector<std::string> scripts;
};

extern "C" void OnDriveSignal(int signal) {
  RequestDriveStop(signal);
}

// SIGINT, SIGTERM and SIGHUP end the script at the next line or frame instead of at once, so that its
// temporary store is removed; the process then ends by the same signal.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnDriveSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

[[noreturn]] void EndBySignal(int signal) {
  std::cout << "interrupted\n" << std::flush;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

int RunDrive(const DriveArgs& args) {
  CatchStopSignals();
  int passed = 0, failed = 0;
  for (const std::string& file : args.scripts) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cout << "FAIL 0: cannot read script " << file << "\n";
      ++failed;
      continue;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (args.scripts.size() > 1) std::cout << "# " << file << "\n";
    try {
      // Each script plays on its own fresh game (and fresh store unless --store is given).
      DriveOptions options;
      options.store = args.store;
      options.verbose = args.verbose;
      DriveSession session(options, std::cout);
      session.Run(ParseDriveScript(ss.str()));
      passed += session.Passed();
      failed += session.Failed();
    } catch (const DriveInterrupted& stop) {
      EndBySignal(stop.signal);  // the session, and its folder, are gone by now
    } catch (const std::exception& e) {
      std::cout << "FAIL 0: " << e.what() << "\n";
      ++failed;
    }
  }
  if (const int signal = DriveStopSignal()) EndBySignal(signal);  // asked for between two scripts
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

void AddDriveCommand(CLI::App& app) {
  auto args = std::make_shared<DriveArgs>();
  CLI::App* cmd =
      app.add_subcommand("drive", "Play the game headless from scripts and check what it shows and saves");
  cmd->add_option("--store", args->store,
                  "save file to play on (:memory: for none); a fresh temporary one by default");
  cmd->add_flag("--verbose", args->verbose, "print the game's log as it is written");
  cmd->add_option("scripts", args->scripts, "script files")->required()->check(CLI::ExistingFile);
  cmd->callback([args] { throw CLI::RuntimeError(RunDrive(*args)); });
}

}  // namespace fc
