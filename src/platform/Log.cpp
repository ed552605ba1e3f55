#include "platform/Log.h"

#include <algorithm>

namespace fc {

void StreamLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

void MemoryLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> MemoryLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t MemoryLog::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::vector<std::string> MemoryLog::LinesSince(std::size_t from) const {
  std::lock_guard lock(mutex_);
  if (from >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

bool MemoryLog::Contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

void MemoryLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace fc
