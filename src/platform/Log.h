#pragma once
// The text log: plain lines, exactly as the game writes them, no levels.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class Log {
 public:
  virtual ~Log() = default;
  // Thread-safe: the analytics worker may report from its own thread.
  virtual void Write(std::string_view line) = 0;
};

// Writes each line to a stdio stream (stdout for `forecourt run`).
class StreamLog final : public Log {
 public:
  explicit StreamLog(std::FILE* out) : out_(out) {}
  void Write(std::string_view line) override;

 private:
  std::mutex mutex_;
  std::FILE* out_;
};

// Appends each line to a file, which starts empty with each run; when it grows past `maxBytes` it is
// moved to FILE.1 (replacing the one before) and a new one begun, so that a long session cannot fill the
// disk. A file that cannot be opened drops the lines.
class FileLog final : public Log {
 public:
  FileLog(std::string path, std::size_t maxBytes = 8u << 20);
  ~FileLog() override;
  void Write(std::string_view line) override;

 private:
  void Open(const char* mode);
  std::mutex mutex_;
  std::string path_;
  std::size_t maxBytes_;
  std::size_t written_ = 0;
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory; tests and `forecourt drive` read them back.
class MemoryLog final : public Log {
 public:
  void Write(std::string_view line) override;
  std::vector<std::string> Lines() const;
  std::size_t Count() const;
  // Lines from index `from` on.
  std::vector<std::string> LinesSince(std::size_t from) const;
  bool Contains(std::string_view needle) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Writes to two logs (for instance memory and a stream).
class TeeLog final : public Log {
 public:
  TeeLog(Log& a, Log& b) : a_(a), b_(b) {}
  void Write(std::string_view line) override {
    a_.Write(line);
    b_.Write(line);
  }

 private:
  Log& a_;
  Log& b_;
};

// Drops everything; for benchmarks that must not measure the log.
class NullLog final : public Log {
 public:
  void Write(std::string_view) override {}
};

}  // namespace fc
