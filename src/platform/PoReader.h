#pragma once
// Reading a gettext PO file, the format translators and their editors work in: its messages in file
// order and the problems found, each naming the file and, where there is one, the line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fc {

struct PoMessage {
  std::string msgid;
  std::string msgstr;
  std::optional<std::string> msgctxt;
  bool plural = false;    // has msgid_plural; msgstr is then the first form
  bool fuzzy = false;     // marked for review by a translator
  bool obsolete = false;  // kept by the editor as "#~", no longer in use
};

struct PoFile {
  bool opened = false;                // the file exists and could be read
  bool hasErrors = false;             // the parser found errors (a broken line, a message defined twice)
  std::vector<PoMessage> messages;    // in file order, the header entry (msgid "") included
  std::vector<std::string> problems;  // "FILE:LINE: what", or "FILE: what" without a line
};

class PoReader {
 public:
  virtual ~PoReader() = default;
  // Never throws for a missing or broken file: that is reported in the result.
  virtual PoFile Read(const std::filesystem::path& file) const = 0;
};

}  // namespace fc
