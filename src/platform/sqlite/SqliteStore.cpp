#include "platform/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

namespace fc {

namespace {

// "FCRT" in the header's application id field: how a file says it is one of our stores.
constexpr std::uint32_t kApplicationId = 0x46435254;
constexpr int kSchemaVersion = 1;
constexpr char kSqliteMagic[16] = "SQLite format 3";  // with its terminating NUL: the 16 header bytes
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;

std::string Describe(const std::filesystem::path& file) {
  return "Saved game store \"" + file.string() + "\"";
}

std::string Errno(int e) {
  return std::strerror(e);
}

// The files this process has open as stores. A second descriptor of an open store must never be
// closed here: closing any descriptor of a file drops the process's POSIX locks on it, SQLite's
// included. The pid keeps a forked child from taking its parent's stores for its own.
struct OpenFile {
  pid_t pid;
  dev_t dev;
  ino_t ino;
  auto operator<=>(const OpenFile&) const = default;
};
std::mutex openFilesMutex;
std::set<OpenFile> openFiles;

// Closes the descriptor unless released; removes the file too when this open made it.
class FdGuard {
 public:
  FdGuard(int fd, const std::filesystem::path& file, bool created)
      : fd_(fd), file_(file), created_(created) {}
  ~FdGuard() {
    if (fd_ < 0) return;
    if (created_) {
      std::error_code ec;
      std::filesystem::remove(file_, ec);
      std::filesystem::remove(file_.string() + "-journal", ec);
      std::filesystem::remove(file_.string() + "-wal", ec);
    }
    ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
  const std::filesystem::path& file_;
  bool created_;
};

// Resets a statement and drops its bindings (which point at the caller's texts) on every way out.
class Resetter {
 public:
  explicit Resetter(sqlite3_stmt* s) : s_(s) {}
  ~Resetter() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Resetter(const Resetter&) = delete;
  Resetter& operator=(const Resetter&) = delete;

 private:
  sqlite3_stmt* s_;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
const char* TextPtr(std::string_view s) {
  return s.data() ? s.data() : "";
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
  const std::string name = Describe(file);

  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw StoreError(name + " cannot be created: its folder cannot be made: " + ec.message());
  }

  // Our own descriptor first, and the lock on it, so that nothing is written to a file that another
  // game holds or that turns out not to be ours.
  struct stat before {};
  if (::stat(file.c_str(), &before) == 0) {
    std::lock_guard lock(openFilesMutex);
    if (openFiles.contains({::getpid(), before.st_dev, before.st_ino}))
      throw StoreError(name + " is already open in this process");
  }
  bool created = false;
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0)
      created = true;
    else if (errno == EEXIST)
      fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  }
  if (fd < 0) throw StoreError(name + " cannot be read or written: " + Errno(errno));
  FdGuard guard(fd, file, created);

  struct stat st {};
  if (::fstat(fd, &st) != 0) throw StoreError(name + " cannot be read: " + Errno(errno));
  if (!S_ISREG(st.st_mode)) throw StoreError(name + " is not a Forecourt saved game: not a regular file");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw StoreError(name + " is in use by another Forecourt process");
    throw StoreError(name + " cannot be locked: " + Errno(errno));
  }

  const bool fresh = st.st_size == 0;
  if (!fresh) {
    unsigned char header[kHeaderSize] = {};
    ssize_t got = ::pread(fd, header, sizeof header, 0);
    if (got < 0) throw StoreError(name + " cannot be read: " + Errno(errno));
    if (static_cast<std::size_t>(got) < kHeaderSize ||
        std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0)
      throw StoreError(name + " is not a Forecourt saved game: not an SQLite database");
    const unsigned char* a = header + kApplicationIdOffset;
    std::uint32_t appId = (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) |
                          (std::uint32_t{a[2]} << 8) | std::uint32_t{a[3]};
    if (appId != kApplicationId)
      throw StoreError(name + " is not a Forecourt saved game: an SQLite database of another program");
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(file, fd));
  try {
    int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) store->Fail("cannot be opened");
    sqlite3_extended_result_codes(store->db_, 1);
    auto exec = [&](const std::string& sql, const char* what) {
      if (sqlite3_exec(store->db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) store->Fail(what);
    };
    // One game per file: SQLite keeps its lock too, and needs no shared-memory file beside ours.
    exec("PRAGMA locking_mode=EXCLUSIVE", "cannot be opened");
    if (fresh) {
      // Made in the rollback journal, so the header names us on disk before any WAL exists.
      const std::string marks = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
      exec("BEGIN;" + marks +
               "CREATE TABLE saved_values(key TEXT PRIMARY KEY NOT NULL,"
               " value NOT NULL CHECK (typeof(value) IN ('integer','text'))) WITHOUT ROWID;"
               "COMMIT;",
           "cannot be created");
    }
    exec("PRAGMA journal_mode=WAL", "cannot be opened");
    // A commit reaches the WAL without a sync (a killed process keeps it); Flush() makes it durable.
    exec("PRAGMA synchronous=NORMAL", "cannot be opened");

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(store->db_,
                           "SELECT (SELECT application_id FROM pragma_application_id),"
                           " EXISTS(SELECT 1 FROM sqlite_schema WHERE type='table' AND name='saved_values')",
                           -1, &check, nullptr) != SQLITE_OK)
      store->Fail("cannot be read");
    rc = sqlite3_step(check);
    const bool ourId =
        rc == SQLITE_ROW && static_cast<std::uint32_t>(sqlite3_column_int64(check, 0)) == kApplicationId;
    const bool ourTable = rc == SQLITE_ROW && sqlite3_column_int(check, 1) == 1;
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) store->Fail("cannot be read");
    if (!ourId)
      throw StoreError(name + " is not a Forecourt saved game: an SQLite database of another program");
    if (!ourTable) throw StoreError(name + " is not a Forecourt saved game: it has no table of saved values");

    store->Prepare();
  } catch (...) {
    store->Close();
    store->lockFd_ = -1;  // the guard owns it, and removes a file this open made
    throw;
  }
  store->syncedFolder_ = !created;
  guard.Release();
  std::lock_guard lock(openFilesMutex);
  openFiles.insert({::getpid(), st.st_dev, st.st_ino});
  return store;
}

SqliteStore::SqliteStore(std::filesystem::path file, int lockFd) : file_(std::move(file)), lockFd_(lockFd) {}

SqliteStore::~SqliteStore() {
  Close();
  if (lockFd_ >= 0) {
    struct stat st {};
    if (::fstat(lockFd_, &st) == 0) {
      std::lock_guard lock(openFilesMutex);
      openFiles.erase({::getpid(), st.st_dev, st.st_ino});
    }
    ::close(lockFd_);  // after SQLite has closed: this also ends the flock
  }
}

void SqliteStore::Prepare() {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
      Fail("cannot be read");
  };
  prepare("SELECT value FROM saved_values WHERE key=?1", &get_);
  prepare(
      "INSERT INTO saved_values(key, value) VALUES(?1, ?2)"
      " ON CONFLICT(key) DO UPDATE SET value=excluded.value",
      &set_);
  prepare("DELETE FROM saved_values WHERE key=?1", &delete_);
}

void SqliteStore::Close() {
  for (sqlite3_stmt** s : {&get_, &set_, &delete_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) {
    // The last close folds the WAL back into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

void SqliteStore::Fail(const std::string& what) const {
  std::string message = Describe(file_) + " " + what;
  if (db_) message += std::string(": ") + sqlite3_errmsg(db_);
  throw StoreError(message);
}

void SqliteStore::StepDone(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) Fail(what);
}

KeyValueStore::Kind SqliteStore::KindOf(std::string_view key) const {
  Resetter reset(get_);
  sqlite3_bind_text(get_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return Kind::None;
  if (rc != SQLITE_ROW) Fail("cannot be read");
  switch (sqlite3_column_type(get_, 0)) {
    case SQLITE_INTEGER:
      return Kind::Int;
    case SQLITE_TEXT:
      return Kind::Text;
    default:
      return Kind::None;
  }
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  Resetter reset(get_);
  sqlite3_bind_text(get_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return defaultValue;
  if (rc != SQLITE_ROW) Fail("cannot be read");
  if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return defaultValue;
  return static_cast<std::int32_t>(sqlite3_column_int64(get_, 0));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Resetter reset(get_);
  sqlite3_bind_text(get_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return std::string(defaultValue);
  if (rc != SQLITE_ROW) Fail("cannot be read");
  if (sqlite3_column_type(get_, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const unsigned char* text = sqlite3_column_text(get_, 0);
  int size = sqlite3_column_bytes(get_, 0);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  Resetter reset(set_);
  sqlite3_bind_text(set_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(set_, 2, value);
  StepDone(set_, "cannot be written");
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Resetter reset(set_);
  sqlite3_bind_text(set_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(set_, 2, TextPtr(value), static_cast<int>(value.size()), SQLITE_STATIC);
  StepDone(set_, "cannot be written");
}

void SqliteStore::DeleteKey(std::string_view key) {
  Resetter reset(delete_);
  sqlite3_bind_text(delete_, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
  StepDone(delete_, "cannot be written");
}

void SqliteStore::Flush() {
  // Copies the WAL into the file (SQLite syncs both on the way) and empties it.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail("cannot be saved");
  if (::fdatasync(lockFd_) != 0) throw StoreError(Describe(file_) + " cannot be saved: " + Errno(errno));
  if (!syncedFolder_) {
    // A new file's name is durable only once its folder is synced.
    int dir = ::open(file_.has_parent_path() ? file_.parent_path().c_str() : ".",
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      if (::fsync(dir) == 0) syncedFolder_ = true;
      ::close(dir);
    }
  }
  ++flushes_;
}

}  // namespace fc
