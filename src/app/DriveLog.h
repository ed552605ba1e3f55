#pragma once
// The game's log as `forecourt drive` keeps it. A log check sees only the lines written since the group
// of checks before it, and a script is known in full before it runs; so of the stretch being written,
// only what the next group asks about is kept: whether a line holding each of its texts came, and the
// lines themselves only when that group prints the log. A run of hours then keeps no more than one of
// seconds.
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace fc {

class DriveLog final : public Log {
 public:
  struct Window {
    std::set<std::string, std::less<>> seen;  // the texts asked about that some line held
    std::vector<std::string> lines;           // every line, when they were asked for
  };

  // Ends the stretch being written and returns what was kept of it. The next stretch looks for
  // `texts`, and keeps its lines when `keepLines`.
  Window Next(std::vector<std::string> texts, bool keepLines);
  void Write(std::string_view line) override;

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
  bool keepLines_ = false;
  Window current_;
};

}  // namespace fc
