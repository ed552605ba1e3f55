/*
 * Sends log lines to a stream, a size-limited file or memory, or folds a line repeated frame after
 * frame into a count. Each Write holds its object's mutex throughout, so lines from several
 * threads stay whole. Folding tells a run by frame numbers alone, so it needs NewFrame() once a
 * frame.
 */
#include "platform/Log.h"

#include <algorithm>

namespace fc {

void StreamLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

FileLog::FileLog(std::string path, std::size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
  Open("w");
}

FileLog::~FileLog() {
  if (file_) std::fclose(file_);
}

void FileLog::Open(const char* mode) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path_.c_str(), mode);
  written_ = 0;
}

void FileLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (!file_) return;
  // The 1 is the newline: at a limit of 100 with 95 written, 4 characters still fit and 5 begin a
  // new file.
  if (written_ + line.size() + 1 > maxBytes_) {
    std::fclose(file_);
    // Cleared so that Open() does not close the same stream twice.
    file_ = nullptr;
    std::rename(path_.c_str(), (path_ + ".1").c_str());
    Open("w");
    if (!file_) return;
  }
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  // Hands each line to the system at once, so that it outlasts a crash of the process.
  std::fflush(file_);
  written_ += line.size() + 1;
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

RepeatFoldingLog::~RepeatFoldingLog() {
  std::lock_guard lock(mutex_);
  WriteCount();
}

void RepeatFoldingLog::WriteCount() {
  if (repeats_ == 0) return;
  out_.Write("(repeated " + std::to_string(repeats_) + " times)");
  repeats_ = 0;
}

void RepeatFoldingLog::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  // A run of copies goes on while the line comes in every frame; it starts with the frame after the
  // line was written.
  bool again =
      hasLast_ && line == last_ && (repeats_ > 0 ? lastFrame_ + 1 >= frame_ : lastFrame_ + 1 == frame_);
  // Written in frame 5 and repeated in 6 and 7, a line leaves a count of 2; a second copy within
  // frame 5 is written out.
  if (again) {
    ++repeats_;
    lastFrame_ = frame_;
    return;
  }
  // The count goes out first, so that it stands under the line it counts.
  WriteCount();
  out_.Write(line);
  last_.assign(line);
  hasLast_ = true;
  lastFrame_ = frame_;
}

void RepeatFoldingLog::NewFrame() {
  std::lock_guard lock(mutex_);
  ++frame_;
  // The frame just ended went without the line: its run is over.
  if (repeats_ > 0 && lastFrame_ + 1 < frame_) WriteCount();
  out_.NewFrame();
}

}  // namespace fc
