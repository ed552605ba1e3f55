/*
 * Adds the save subcommand with its four actions: listing the backups, restoring one, and writing
 * or reading the save as JSON. Each action is a function that takes the shared SaveArgs and
 * returns an exit code, and a common wrapper turns a StoreError into a message and code 1. Export
 * and import reach the store through SqliteStore and leave the JSON to save_transfer. Import
 * checks the whole file before it opens the store, so a refused file changes nothing.
 */
#include "app/SaveCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/GameSetup.h"
#include "app/SaveTransfer.h"
#include "platform/Device.h"
#include "platform/icu/SystemDevice.h"
#include "platform/sqlite/SqliteStore.h"

namespace fc {

namespace {

namespace fs = std::filesystem;

struct SaveArgs {
  std::string store;
  std::string locale;
  int number = 0;
  std::string file;
};

fs::path StoreFile(const SaveArgs& a) {
  return a.store.empty() ? DefaultStorePath() : fs::path(a.store);
}

std::string When(fs::file_time_type t) {
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t; the fraction of a second is dropped.
  auto sys = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(t));
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  ::gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

int List(const SaveArgs& a) {
  const fs::path file = StoreFile(a);
  std::error_code ec;
  // With the error code, exists returns false instead of throwing when the path cannot be
  // examined, so that case reads as no saved game.
  if (!fs::exists(file, ec)) {
    std::cout << "No saved game at \"" << file.string() << "\"\n";
  } else {
    // A save that cannot be read becomes a line of the list, so its backups are still shown below.
    try {
      std::size_t n = SqliteStore::ReadAll(file).size();
      std::cout << "The saved game \"" << file.string() << "\": good, " << n << " values\n";
    } catch (const StoreError& e) {
      std::cout << e.what() << "\n";
    }
  }
  auto backups = SqliteStore::ListBackups(file);
  if (backups.empty()) std::cout << "No backups\n";
  for (const BackupInfo& b : backups) {
    std::cout << b.number << "  " << When(b.written) << "  ";
    if (b.problem.empty())
      std::cout << "good, " << b.keys << " values";
    else
      std::cout << "DAMAGED";
    std::cout << "  " << b.file.string() << "\n";
    if (!b.problem.empty()) std::cout << "   " << b.problem << "\n";
  }
  return 0;
}

int Restore(const SaveArgs& a) {
  const fs::path file = StoreFile(a);
  SqliteStore::RestoreBackup(file, a.number);
  std::cout << "Backup " << a.number << " is now the saved game \"" << file.string() << "\"";
  std::error_code ec;
  if (fs::exists(file.string() + ".replaced", ec))
    std::cout << "; the save it replaced is kept as \"" << file.string() << ".replaced\"";
  std::cout << "\n";
  return 0;
}

int Export(const SaveArgs& a) {
  const fs::path file = StoreFile(a);
  auto values = SqliteStore::ReadAll(file);
  const std::string json = save_transfer::ToJson(values);
  // Through a temporary file: an export cut short never replaces a good one.
  const std::string temporary = a.file + ".writing";
  {
    // The inner block closes the stream before the rename, so the file is complete under its
    // temporary name first.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json;
    // Pushes the buffered bytes out, so that a full disk shows in the stream's state at the test
    // below.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      std::cerr << "forecourt: \"" << a.file << "\" cannot be written\n";
      return 1;
    }
  }
  // The temporary file lies in the same directory, so the rename stays within one file system and
  // replaces an old export in one step.
  if (std::rename(temporary.c_str(), a.file.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::cerr << "forecourt: \"" << a.file << "\" cannot be written\n";
    return 1;
  }
  std::cout << "Exported " << values.size() << " values of \"" << file.string() << "\" to \"" << a.file
            << "\"\n";
  return 0;
}

int Import(const SaveArgs& a) {
  std::ifstream in(a.file, std::ios::binary);
  if (!in) {
    std::cerr << "forecourt: \"" << a.file << "\" cannot be read\n";
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // An empty option becomes no value, which leaves the choice to the device; FromJson uses this
  // locale only if the file records none.
  auto device = MakeSystemDevice(a.locale.empty() ? std::nullopt : std::optional<std::string>(a.locale));
  save_transfer::Values values;
  try {
    values = save_transfer::FromJson(ss.str(), device->CurrentLocale());
  } catch (const save_transfer::ImportError& e) {
    std::cerr << "forecourt: \"" << a.file << "\" is refused, " << e.what()
              << "; the saved game is unchanged\n";
    return 1;
  }
  const fs::path file = StoreFile(a);
  // Opening backs up the save as it was; the import then replaces every value in one transaction.
  auto store = SqliteStore::Open(file);
  store->ReplaceAll(values);
  // The success message waits for the flush; a failure leaves as a StoreError, which the wrapper
  // in AddSaveCommand prints.
  if (!store->FlushAndWait())
    throw StoreError("Saved game store \"" + file.string() + "\" cannot be saved: " + store->SaveProblem());
  std::cout << "Imported " << values.size() << " values into \"" << file.string()
            << "\"; the save as it was before is backup 1\n";
  return 0;
}

}  // namespace

void AddSaveCommand(CLI::App& app) {
  auto a = std::make_shared<SaveArgs>();
  CLI::App* cmd =
      app.add_subcommand("save", "The saved game's backups, and the save as a JSON file to move or keep");
  // Exactly one action runs per call, so the four can share one SaveArgs without their options
  // clashing.
  cmd->require_subcommand(1);
  auto run = [](const std::function<int()>& f) {
    int rc;
    try {
      rc = f();
    } catch (const StoreError& e) {
      std::cerr << "forecourt: " << e.what() << "\n";
      rc = 1;
    }
    // Thrown outside the try block, and for 0 as well, to hand the exit code to the parser's
    // caller.
    throw CLI::RuntimeError(rc);
  };
  CLI::App* list =
      cmd->add_subcommand("list", "The saved game and its backups, newest first, and whether each is good");
  list->callback([a, run] { run([a] { return List(*a); }); });
  CLI::App* restore =
      cmd->add_subcommand("restore", "Put backup N in place of the saved game (the game must not run)");
  restore->add_option("N", a->number, "backup number, as `save list` shows it")
      ->required()
      ->check(CLI::PositiveNumber);
  restore->callback([a, run] { run([a] { return Restore(*a); }); });
  CLI::App* exp = cmd->add_subcommand("export", "Write every value of the saved game to a JSON file");
  exp->add_option("FILE", a->file, "JSON file to write")->required();
  exp->callback([a, run] { run([a] { return Export(*a); }); });
  CLI::App* imp = cmd->add_subcommand(
      "import", "Replace the saved game with a JSON file written by export, once it is checked");
  imp->add_option("FILE", a->file, "JSON file to read")->required();
  imp->add_option("--locale", a->locale,
                  "the locale to read a file that records none in; the device's otherwise");
  imp->callback([a, run] { run([a] { return Import(*a); }); });
  for (CLI::App* sub : {list, restore, exp, imp})
    sub->add_option("--store", a->store, "saved game file; the default one otherwise");
}

}  // namespace fc
