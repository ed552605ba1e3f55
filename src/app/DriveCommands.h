#pragma once
// The commands of the `forecourt drive` language as one table: the words that choose a command, how it
// is written, what it means and the DriveSession operation that runs it. docs/DRIVE.md lists the same
// rows in the same order, and a test holds the two together, so a new command is one row here, its
// handler, and its line in the reference.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/DriveScript.h"

namespace fc {

class DriveSession;
struct DriveCall;

// A line that cannot run: reported with its number, counted as failed, and the script goes on.
struct DriveFailure {
  std::string message;
};

struct DriveCommand {
  std::string_view section;  // the heading of docs/DRIVE.md it is listed under
  std::string_view words;    // the leading word or two that choose it; "a|b" accepts either
  // How it is written; several forms are joined by " | ". A line with a number of words that fits no
  // form is answered "expected: SHAPE". [X] is an optional word, [X...] any number of them.
  std::string_view shape;
  std::string_view help;  // its meaning, word for word as the reference gives it
  void (DriveSession::*run)(const DriveCall&);
};

// Every command, in the order of the reference.
std::span<const DriveCommand> DriveCommands();

// The command a line of words names, or nullptr.
const DriveCommand* FindDriveCommand(const std::vector<DriveWord>& words);

// Whether a line is a check: one of the commands that look at the game without running it. Checks with
// nothing else between them form a group that sees the same log lines and events.
bool IsDriveCheck(const std::vector<DriveWord>& words);

// Whether a line of `count` words fits one of the forms of `shape`.
bool FitsDriveShape(std::string_view shape, std::size_t count);

// One line being run, with the readers of its words that report a malformed word the same way for
// every command.
struct DriveCall {
  const DriveLine& line;
  const DriveCommand& command;

  std::size_t Size() const { return line.words.size(); }
  const std::string& Word(std::size_t i) const { return line.words[i].text; }
  double Number(std::size_t i) const;
  long Whole(std::size_t i) const;
  bool Boolean(std::size_t i) const;
  [[noreturn]] void Malformed() const;  // "expected: SHAPE"
};

}  // namespace fc
