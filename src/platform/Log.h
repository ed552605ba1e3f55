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
