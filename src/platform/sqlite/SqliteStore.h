#pragma once
// The saved game on disk: one SQLite file, one table of keys, each an int or a text with a checksum.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fc {

struct StoreOptions {
  // Copies of the save kept beside it ("save.db.backup-1" the newest), made after each open and then
  // at the first flush after each `backupInterval`; 0 keeps none.
  int backups = 3;
  std::chrono::seconds backupInterval = std::chrono::hours(1);
  // Counts the interval; the steady clock when empty.
  std::function<std::chrono::steady_clock::time_point()> now;
  // The SQLite file system to go through; the default one when empty (tests pass one that fails).
  std::string vfs;
  // Makes a file's data durable, as fdatasync (the default when empty) does; tests pass one that fails.
  std::function<int(int fd)> syncData;
};

// A backup beside a save, and whether it would open.
struct BackupInfo {
  int number = 0;  // 1 is the newest
  std::filesystem::path file;
  std::filesystem::file_time_type written;
  std::string problem;  // empty for a good backup
  std::size_t keys = 0;
};

// Every value is read once at open, checked against its checksum, and then served from memory. Every
// set is its own committed transaction in a WAL journal, so a killed process keeps it; a set that
// cannot be written (a full disk) stays pending and goes with the next write that can; a set of the
// value a key already holds writes nothing. Flush() makes every set so far durable: the journal is
// synced on a thread of the store's own, so that the game never waits for the disk; a sync that failed
// makes the next flush false. SQLite folds the journal into the file whenever it has grown by 1000
// pages (its own default), and at the close. The file is held with an exclusive lock for the life of
// the store, so a second game on the same file is refused instead of interleaving writes.
// Use from one thread at a time.
class SqliteStore final : public KeyValueStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  // Opens the store in `file`, making the folder and a new store when the file is missing. A new
  // store is built beside it and renamed into place, so it is there whole or not at all; a file left
  // by an interrupted creation is replaced. Throws StoreError naming the file when it is in use by
  // another process, cannot be read or written, is damaged (with the newest good backup named) or is
  // not one of our stores; such a file is left exactly as it was.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                           const StoreOptions& options = {});

  // What is wrong with the store in `file`, "" when it would open with every value intact. Reads
  // only: the file and what is beside it are left as they were.
  static std::string Check(const std::filesystem::path& file);
  // Every value of the store in `file`, checked as Open checks them; throws StoreError as Open.
  static Values ReadAll(const std::filesystem::path& file);
  static std::filesystem::path BackupFile(const std::filesystem::path& file, int number);
  // The backups beside `file` that exist, newest first.
  static std::vector<BackupInfo> ListBackups(const std::filesystem::path& file);
  // Puts backup `number` in place of the save, which must not be open anywhere; the save it replaces
  // is kept as "FILE.replaced". Throws StoreError when the backup is missing or damaged.
  static void RestoreBackup(const std::filesystem::path& file, int number);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  Kind KindOf(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  std::vector<std::string> Keys() const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  bool Flush() override;
  bool FlushAndWait() override;
  std::size_t FlushCount() const override { return flushes_; }
  std::string SaveProblem() const override;

  // The store holds exactly `values` afterwards, written in one transaction. Throws StoreError when
  // it cannot be written; nothing changes then.
  void ReplaceAll(const Values& values);
  // A copy through SQLite's backup API as backup 1, the older ones moved up and the oldest dropped; the
  // store's disk thread syncs it and puts it in place. False, with SaveProblem() unchanged, when it
  // could not be made.
  bool Backup();
  // Returns once what the flushes and backups so far handed to the disk thread is done.
  void WaitForDisk();
  const std::filesystem::path& File() const { return file_; }

 protected:
  void BeginBatch() override { ++batches_; }
  void EndBatch() override;

 private:
  class DiskThread;

  SqliteStore(std::filesystem::path file, int lockFd, StoreOptions options);
  void OpenDatabase();
  void Prepare();
  void Close();
  void Put(std::string_view key, std::optional<Value> value);
  // Writes what is pending in one transaction; false (and the reason in problem_) when it could not.
  bool WritePending();
  DiskThread& Disk();
  // Hands the journal's sync to the disk thread; false when an earlier sync failed.
  bool SyncJournal();
  void NoteWriteFailure(int rc);
  std::chrono::steady_clock::time_point Now() const;
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path file_;
  int lockFd_ = -1;  // our own descriptor of the file, holding the flock
  StoreOptions options_;
  bool damaged_ = false;  // found damaged while running: nothing more is written into it
  sqlite3* db_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  // Every payment is a transaction of its own: the statements that begin and end one are prepared once
  // rather than parsed again each time (that parsing was most of a payment's cost).
  int batches_ = 0;  // open batches: their sets wait in pending_ for the last to end
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  Values values_;
  // Set but not yet written; nullopt for a delete.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  std::string problem_;
  std::size_t flushes_ = 0;
  std::chrono::steady_clock::time_point lastBackup_{};
  std::unique_ptr<DiskThread> disk_;  // made at the first sync or backup
};

}  // namespace fc
