#pragma once
// The text log: plain lines, exactly as the game writes them, no levels.
#include <cstdint>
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
  // The engine begins a frame. Only a log that folds repeats cares.
  virtual void NewFrame() {}
  // Whether the lines go anywhere: what is done only to write them can be left out where they do not.
  virtual bool Keeps() const { return true; }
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
  void NewFrame() override {
    a_.NewFrame();
    b_.NewFrame();
  }

 private:
  Log& a_;
  Log& b_;
};

// Passes every line on to `out`, but a line that comes again in the frame after the one it came in
// (a car in the entrance reports its state every frame) is written once: the copies that follow, frame
// after frame, are counted, and "(repeated N times)" is written once they stop, with the next other
// line or at the first frame without one, N being the copies left out. Copies within the frame a line
// first comes in are written as they are, and so is a line that returns after a frame without it.
class RepeatFoldingLog final : public Log {
 public:
  explicit RepeatFoldingLog(Log& out) : out_(out) {}
  ~RepeatFoldingLog() override;
  RepeatFoldingLog(const RepeatFoldingLog&) = delete;
  RepeatFoldingLog& operator=(const RepeatFoldingLog&) = delete;
  void Write(std::string_view line) override;
  void NewFrame() override;

 private:
  void WriteCount();  // with the mutex held
  std::mutex mutex_;
  Log& out_;
  std::string last_;
  bool hasLast_ = false;
  std::uint64_t frame_ = 0, lastFrame_ = 0;  // the frame now, and the one `last_` came in last
  std::uint64_t repeats_ = 0;
};

// Drops everything; for benchmarks that must not measure the log.
class NullLog final : public Log {
 public:
  void Write(std::string_view) override {}
  bool Keeps() const override { return false; }
};

}  // namespace fc
