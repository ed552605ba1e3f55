#pragma once
// The saved game on disk: one SQLite file, one table of keys, each an int or a text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

// Every set is its own committed transaction in a WAL journal, so a killed process keeps it; Flush()
// moves the journal into the file and syncs it. The file is held with an exclusive lock for the life
// of the store, so a second game on the same file is refused instead of interleaving writes.
// Use from one thread at a time.
class SqliteStore final : public KeyValueStore {
 public:
  // Opens the store in `file`, making the folder and a new store when the file is missing or empty.
  // Throws StoreError naming the file when it is in use by another process, cannot be read or written,
  // or is not one of our stores; such a file is left exactly as it was.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  Kind KindOf(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void Flush() override;
  std::size_t FlushCount() const override { return flushes_; }

  const std::filesystem::path& File() const { return file_; }

 private:
  SqliteStore(std::filesystem::path file, int lockFd);
  void Prepare();
  void Close();
  // Runs `stmt` (already bound) to completion and resets it; throws StoreError on failure.
  void StepDone(sqlite3_stmt* stmt, const char* what);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path file_;
  int lockFd_ = -1;  // our own descriptor of the file, holding the flock
  bool syncedFolder_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::size_t flushes_ = 0;
};

}  // namespace fc
