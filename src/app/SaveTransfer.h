#pragma once
// A saved game as a JSON file, to move it to another machine or keep it: every key of the store with
// its int or text, one a line. Reading one back checks every key against the keys the game uses, so
// a file that the game would misread is refused with its line and the reason before anything is
// written.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sqlite/SqliteStore.h"

namespace fc {

class Locale;

namespace save_transfer {

using Values = std::map<std::string, SqliteStore::Value, std::less<>>;

class ImportError : public std::runtime_error {
 public:
  ImportError(std::size_t line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}
  std::size_t Line() const { return line_; }

 private:
  std::size_t line_;
};

enum class KeyKind { Int, Flag, Text, Amount, Number, DateTime };
// The kind of value a key of the game holds; nothing for a key the game does not use.
std::optional<KeyKind> KindOfKey(std::string_view key);

std::string ToJson(const Values& values);
// The values of an exported file. Amounts, numbers and the time stamp are read in the locale the file
// records ("SaveLocale"), else in `current`. Throws ImportError.
Values FromJson(std::string_view text, const Locale& current);

}  // namespace save_transfer
}  // namespace fc
