/*
 * Collects log lines under one mutex, so a line from Write lands wholly in the window that Next
 * returns or in the one it starts.
 */
#include "app/DriveLog.h"

namespace fc {

DriveLog::Window DriveLog::Next(std::vector<std::string> texts, bool keepLines) {
  std::lock_guard lock(mutex_);
  Window done = std::move(current_);
  current_ = {};
  texts_ = std::move(texts);
  keepLines_ = keepLines;
  return done;
}

void DriveLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  for (const std::string& t : texts_)
    if (line.find(t) != std::string_view::npos) current_.seen.insert(t);
  if (keepLines_) current_.lines.emplace_back(line);
}

}  // namespace fc
