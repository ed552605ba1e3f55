#include "platform/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace fc {

namespace {

namespace fs = std::filesystem;

// "FCRT" in the header's application id field: how a file says it is one of our stores.
constexpr std::uint32_t kApplicationId = 0x46435254;
// 1: the table without checksums; such saves get them on their first open.
constexpr int kSchemaVersion = 2;
constexpr char kSqliteMagic[16] = "SQLite format 3";  // with its terminating NUL: the 16 header bytes
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kApplicationIdOffset = 68;

// The table as each version made it, exactly as SQLite keeps its text: anything else in the schema
// is damage, even where SQLite would read it.
constexpr const char* kTableV1 =
    "CREATE TABLE saved_values(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) IN "
    "('integer','text'))) WITHOUT ROWID";
constexpr const char* kAddChecksum = "ALTER TABLE saved_values ADD COLUMN crc INTEGER";
constexpr const char* kTableV2 =
    "CREATE TABLE saved_values(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (typeof(value) IN "
    "('integer','text')), crc INTEGER) WITHOUT ROWID";

// Names of files that exist only while something is being made beside the save; one that nobody
// holds locked was left by a process that died making it.
constexpr std::array<const char*, 3> kTemporaryMarks = {".creating-", ".backup-new-", ".restoring-"};

std::string Describe(const fs::path& file) {
  return "Saved game store \"" + file.string() + "\"";
}

std::string Errno(int e) {
  return std::strerror(e);
}

fs::path Beside(const fs::path& file, const char* suffix) {
  return file.string() + suffix;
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

bool IsOpenHere(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  std::lock_guard lock(openFilesMutex);
  return openFiles.contains({::getpid(), st.st_dev, st.st_ino});
}

// Closes the descriptor unless released.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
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

void SyncFolder(const fs::path& file) {
  int dir =
      ::open(file.has_parent_path() ? file.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  (void)::fsync(dir);
  ::close(dir);
}

// CRC-32 (the polynomial of zip and PNG): every error within 32 bits of a value changes it.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  const auto* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// The checksum kept with a value covers its key, its kind and its bytes.
std::int64_t Checksum(std::string_view key, const SqliteStore::Value& value) {
  unsigned char head[5];
  const auto* i = std::get_if<std::int32_t>(&value);
  head[0] = i ? 'i' : 't';
  const auto keySize = static_cast<std::uint32_t>(key.size());
  for (int b = 0; b < 4; ++b) head[1 + b] = static_cast<unsigned char>(keySize >> (8 * b));
  std::uint32_t crc = Crc32(0, head, sizeof head);
  crc = Crc32(crc, key.data(), key.size());
  if (i) {
    unsigned char v[4];
    for (int b = 0; b < 4; ++b) v[b] = static_cast<unsigned char>(static_cast<std::uint32_t>(*i) >> (8 * b));
    crc = Crc32(crc, v, sizeof v);
  } else {
    const std::string& s = std::get<std::string>(value);
    crc = Crc32(crc, s.data(), s.size());
  }
  return crc;
}

// Reads the header of an open file: "" when it names one of our stores, else why not.
std::string HeaderProblem(int fd) {
  unsigned char header[kHeaderSize] = {};
  ssize_t got = ::pread(fd, header, sizeof header, 0);
  if (got < 0) return std::string("cannot be read: ") + Errno(errno);
  if (static_cast<std::size_t>(got) < kHeaderSize ||
      std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0)
    return "is not a Forecourt saved game: not an SQLite database";
  const unsigned char* a = header + kApplicationIdOffset;
  std::uint32_t appId = (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) |
                        (std::uint32_t{a[2]} << 8) | std::uint32_t{a[3]};
  if (appId != kApplicationId) return "is not a Forecourt saved game: an SQLite database of another program";
  return "";
}

// Our earlier versions made a new store in place, in SQLite's rollback journal. A process killed then
// left an empty file, or a partial one beside a journal that records an empty original.
bool LeftByInterruptedCreation(int fd, off_t size, const fs::path& file) {
  if (size == 0) return true;
  if (!HeaderProblem(fd).empty()) {
    int j = ::open(Beside(file, "-journal").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (j < 0) return false;
    static constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char h[20] = {};
    ssize_t got = ::pread(j, h, sizeof h, 0);
    ::close(j);
    return got == static_cast<ssize_t>(sizeof h) && std::memcmp(h, kJournalMagic, 8) == 0 && h[16] == 0 &&
           h[17] == 0 && h[18] == 0 && h[19] == 0;
  }
  return false;
}

// Removes what dead processes left beside the save while making something: nothing that is locked.
void RemoveAbandoned(const fs::path& file) {
  std::error_code ec;
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string stem = file.filename().string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(stem, 0) != 0) continue;
    bool temporary = false;
    for (const char* mark : kTemporaryMarks)
      temporary |= name.compare(stem.size(), std::strlen(mark), mark) == 0;
    if (!temporary || name.ends_with("-journal") || name.ends_with("-wal")) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code rm;
      fs::remove(it->path(), rm);
      fs::remove(Beside(it->path(), "-journal"), rm);
      fs::remove(Beside(it->path(), "-wal"), rm);
    }
    ::close(fd);
  }
}

// A file beside `file` only this process knows of, locked; its path in `path`.
int MakeTemporary(const fs::path& file, const char* mark, fs::path& path) {
  std::string pattern = file.string() + mark + "XXXXXX";
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) throw StoreError(Describe(file) + " cannot be written: " + Errno(errno));
  path = pattern;
  ::flock(fd, LOCK_EX);
  return fd;
}

// Puts `from` at `to` only when nothing is there yet; false when something is.
bool PlaceNew(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot rename without replacing: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

void Exec(sqlite3* db, const char* sql, const std::string& failure) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = failure + ": " + (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    throw StoreError(why);
  }
}

// Builds a new, empty store beside `file` and renames it into place. Returns the locked descriptor
// of the file now at `file`, or -1 when another process placed one first.
int CreateNew(const fs::path& file, const std::string& vfs) {
  fs::path temporary;
  FdGuard fd(MakeTemporary(file, ".creating-", temporary));
  try {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             vfs.empty() ? nullptr : vfs.c_str());
    struct Closer {
      sqlite3* db;
      ~Closer() { sqlite3_close(db); }
    } closer{db};
    if (rc != SQLITE_OK) throw StoreError(Describe(file) + " cannot be created: " + sqlite3_errstr(rc));
    const std::string fail = Describe(file) + " cannot be created";
    const std::string build =
        "PRAGMA synchronous=FULL;BEGIN;PRAGMA application_id=" + std::to_string(kApplicationId) +
        ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";" + kTableV1 + ";" + kAddChecksum +
        ";COMMIT;";
    Exec(db, build.c_str(), fail);
    Exec(db, "PRAGMA journal_mode=WAL", fail);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (::fsync(fd.Get()) != 0) {
    int e = errno;
    ::unlink(temporary.c_str());
    throw StoreError(Describe(file) + " cannot be created: " + Errno(e));
  }
  if (!PlaceNew(temporary, file)) {
    int e = errno;
    ::unlink(temporary.c_str());
    if (e == EEXIST) return -1;
    throw StoreError(Describe(file) + " cannot be created: " + Errno(e));
  }
  SyncFolder(file);
  return fd.Release();
}

// Every value of an open database, each checked against its checksum; the damage found otherwise,
// in words. `version` is the schema version the file says it has.
struct Loaded {
  std::map<std::string, SqliteStore::Value, std::less<>> values;
  int version = 0;
  std::string damage;
};

Loaded LoadChecked(sqlite3* db) {
  Loaded out;
  auto damaged = [&](std::string what) {
    out.damage = std::move(what);
    out.values.clear();
    return out;
  };
  auto error = [&] { return std::string(sqlite3_errmsg(db)); };

  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) return damaged(error());
  std::string firstProblem;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s, 0);
    std::string line = t ? reinterpret_cast<const char*>(t) : "";
    if (line != "ok" && firstProblem.empty()) firstProblem = line;
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return damaged(error());
  if (!firstProblem.empty()) return damaged(firstProblem);
  if (sqlite3_db_readonly(db, "main") == 1) return damaged("SQLite will only read it");

  if (sqlite3_prepare_v2(db,
                         "SELECT (SELECT user_version FROM pragma_user_version),"
                         " (SELECT group_concat(type||' '||name||' '||tbl_name||' '||ifnull(sql,''), ';')"
                         "  FROM sqlite_schema)",
                         -1, &s, nullptr) != SQLITE_OK)
    return damaged(error());
  rc = sqlite3_step(s);
  std::string schema;
  if (rc == SQLITE_ROW) {
    out.version = sqlite3_column_int(s, 0);
    const unsigned char* t = sqlite3_column_text(s, 1);
    schema = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) return damaged(error());
  const std::string table = "table saved_values saved_values ";
  if (schema.empty()) {
    out.version = -1;  // no table at all: not a store
    return out;
  }
  if (!((out.version == 1 && schema == table + kTableV1) || (out.version == 2 && schema == table + kTableV2)))
    return damaged("its table of saved values is not the one the game makes");

  const bool checksums = out.version >= 2;
  if (sqlite3_prepare_v2(
          db,
          checksums ? "SELECT key, value, crc, typeof(key), typeof(value), typeof(crc) FROM saved_values"
                    : "SELECT key, value, 0, typeof(key), typeof(value), 'integer' FROM saved_values",
          -1, &s, nullptr) != SQLITE_OK)
    return damaged(error());
  std::string damage;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(s, col);
      return std::string(t ? reinterpret_cast<const char*>(t) : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
    };
    const std::string keyType = text(3), valueType = text(4), crcType = text(5);
    std::string key = text(0);
    if (keyType != "text") {
      damage = "a key is not a text";
      break;
    }
    SqliteStore::Value value;
    if (valueType == "integer") {
      sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v < INT32_MIN || v > INT32_MAX) {
        damage = "the value of \"" + key + "\" is out of range";
        break;
      }
      value = static_cast<std::int32_t>(v);
    } else if (valueType == "text") {
      value = text(1);
    } else {
      damage = "the value of \"" + key + "\" is neither a number nor a text";
      break;
    }
    if (checksums && (crcType != "integer" || sqlite3_column_int64(s, 2) != Checksum(key, value))) {
      damage = "the value of \"" + key + "\" does not match its checksum";
      break;
    }
    if (!out.values.emplace(std::move(key), std::move(value)).second) {
      damage = "a key is there twice";
      break;
    }
  }
  if (damage.empty() && rc != SQLITE_DONE) damage = error();
  sqlite3_finalize(s);
  if (!damage.empty()) return damaged(damage);
  return out;
}

// An SQLite connection for reading a store that may be damaged: it never checkpoints on close, so a
// journal beside the file never reaches it, and an empty journal that opening made goes again.
class ReadingConnection {
 public:
  ReadingConnection(const fs::path& file, const std::string& vfs) : file_(file) {
    walExisted_ = fs::exists(Beside(file, "-wal"), ec_);
    rc_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          vfs.empty() ? nullptr : vfs.c_str());
    if (rc_ != SQLITE_OK) return;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // One game per file: SQLite keeps its lock too, and needs no shared-memory file beside ours.
    rc_ = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  ~ReadingConnection() { Close(); }
  ReadingConnection(const ReadingConnection&) = delete;
  ReadingConnection& operator=(const ReadingConnection&) = delete;

  bool Ok() const { return rc_ == SQLITE_OK; }
  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc_); }
  sqlite3* Db() const { return db_; }
  sqlite3* Release() { return std::exchange(db_, nullptr); }
  void Close() {
    if (!db_) return;
    sqlite3_close(db_);
    db_ = nullptr;
    const fs::path wal = Beside(file_, "-wal");
    std::error_code ec;
    if (!walExisted_ && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0) fs::remove(wal, ec);
  }

 private:
  fs::path file_;
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_OK;
  bool walExisted_ = false;
  std::error_code ec_;
};

std::string NewestGoodBackup(const fs::path& file) {
  for (const BackupInfo& b : SqliteStore::ListBackups(file))
    if (b.problem.empty())
      return " The newest good backup is " + std::to_string(b.number) + ", \"" + b.file.string() +
             "\": `forecourt save restore " + std::to_string(b.number) + "` puts it in place of the save.";
  return " There is no good backup of it.";
}

}  // namespace

// What waits on the disk: the journal's syncs and the backups' syncs and renames, done in the order
// they were handed over, on a thread of its own.
class SqliteStore::DiskThread {
 public:
  DiskThread(fs::path file, std::function<int(int)> syncData)
      : file_(std::move(file)), syncData_(std::move(syncData)), thread_([this] { Run(); }) {}
  ~DiskThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // after what was handed over: the close comes after the last sync
    if (journal_ >= 0) ::close(journal_);
  }
  DiskThread(const DiskThread&) = delete;
  DiskThread& operator=(const DiskThread&) = delete;

  // A sync of the journal, unless one that has not begun yet is waiting: it will cover these sets too.
  void SyncJournal() {
    {
      std::lock_guard lock(mutex_);
      if (journalSyncWaiting_) return;
      journalSyncWaiting_ = true;
      jobs_.emplace_back([this] { DoSyncJournal(); });
    }
    wake_.notify_all();
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }
  // Why the last sync of the journal failed; empty when it did not.
  std::string Problem() const {
    std::lock_guard lock(mutex_);
    return problem_;
  }

 private:
  int Sync(int fd) const { return syncData_ ? syncData_(fd) : ::fdatasync(fd); }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopped, with nothing left to do
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      try {
        job();
      } catch (...) {
        // Out of memory: that sync or backup is left undone, as if the process had been killed then.
      }
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  void DoSyncJournal() {
    {
      std::lock_guard lock(mutex_);
      journalSyncWaiting_ = false;  // sets from now on need another sync
    }
    std::string problem;
    // The journal lives as long as the connection, which outlives this thread; the folder once, for
    // a journal this open may have made.
    if (journal_ < 0) journal_ = ::open(Beside(file_, "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    if (journal_ < 0 && errno != ENOENT) problem = "the disk cannot be written";
    if (journal_ >= 0 && Sync(journal_) != 0)
      problem = errno == ENOSPC ? "the disk is full" : "the disk cannot be written";
    if (problem.empty() && !folderSynced_) {
      SyncFolder(file_);
      folderSynced_ = true;
    }
    std::lock_guard lock(mutex_);
    problem_ = problem;
  }

  const fs::path file_;
  const std::function<int(int)> syncData_;
  int journal_ = -1;  // our own descriptor of the WAL, only for syncing it
  bool folderSynced_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, stop_ = false, journalSyncWaiting_ = false;
  std::string problem_;
  std::thread thread_;  // last: it starts once everything above is made
};

fs::path SqliteStore::BackupFile(const fs::path& file, int number) {
  return file.string() + ".backup-" + std::to_string(number);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, const StoreOptions& options) {
  const std::string name = Describe(file);

  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw StoreError(name + " cannot be created: its folder cannot be made: " + ec.message());
  }
  if (IsOpenHere(file)) throw StoreError(name + " is already open in this process");
  RemoveAbandoned(file);

  // Our own descriptor first, and the lock on it, so that nothing is written to a file that another
  // game holds or that turns out not to be ours.
  FdGuard fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0 && errno == ENOENT) {
    fd.Reset(CreateNew(file, options.vfs));
    if (fd.Get() < 0) fd.Reset(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  }
  if (fd.Get() < 0) throw StoreError(name + " cannot be read or written: " + Errno(errno));

  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw StoreError(name + " cannot be read: " + Errno(errno));
  if (!S_ISREG(st.st_mode)) throw StoreError(name + " is not a Forecourt saved game: not a regular file");
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw StoreError(name + " is in use by another Forecourt process");
    throw StoreError(name + " cannot be locked: " + Errno(errno));
  }

  if (LeftByInterruptedCreation(fd.Get(), st.st_size, file)) {
    // Its name goes first, then its journal, so that no state on the way is one that a later open
    // would refuse or roll back into the new store.
    if (::unlink(file.c_str()) != 0) throw StoreError(name + " cannot be replaced: " + Errno(errno));
    fs::remove(Beside(file, "-journal"), ec);
    fs::remove(Beside(file, "-wal"), ec);
    fd.Reset(CreateNew(file, options.vfs));
    if (fd.Get() < 0) throw StoreError(name + " is in use by another Forecourt process");
    if (::fstat(fd.Get(), &st) != 0) throw StoreError(name + " cannot be read: " + Errno(errno));
  }

  if (std::string problem = HeaderProblem(fd.Get()); !problem.empty()) throw StoreError(name + " " + problem);

  std::unique_ptr<SqliteStore> store(new SqliteStore(file, fd.Get(), options));
  try {
    store->OpenDatabase();
  } catch (...) {
    store->Close();
    store->lockFd_ = -1;  // the guard still owns it
    throw;
  }
  fd.Release();
  {
    std::lock_guard lock(openFilesMutex);
    openFiles.insert({::getpid(), st.st_dev, st.st_ino});
  }
  store->lastBackup_ = store->Now();
  // A new store holds nothing worth a backup, and would push a real one out.
  if (options.backups > 0 && !store->values_.empty()) store->Backup();
  return store;
}

void SqliteStore::OpenDatabase() {
  const std::string name = Describe(file_);
  ReadingConnection c(file_, options_.vfs);
  if (!c.Ok()) throw StoreError(name + " is damaged: " + c.Error() + "." + NewestGoodBackup(file_));
  Loaded loaded = LoadChecked(c.Db());
  if (loaded.version == -1)
    throw StoreError(name + " is not a Forecourt saved game: it has no table of saved values");
  if (!loaded.damage.empty())
    throw StoreError(name + " is damaged: " + loaded.damage + "; it was left as it is." +
                     NewestGoodBackup(file_));
  db_ = c.Release();
  values_ = std::move(loaded.values);

  auto exec = [&](const std::string& sql) { Exec(db_, sql.c_str(), name + " cannot be opened"); };
  exec("PRAGMA journal_mode=WAL");
  // A commit reaches the WAL without a sync (a killed process keeps it); Flush() makes it durable. The
  // folds of the WAL into the file (at 1000 pages, and at the close) sync both.
  exec("PRAGMA synchronous=NORMAL");
  if (loaded.version == 1) {
    // A save from before the checksums: they are added now, in one transaction.
    exec("BEGIN IMMEDIATE");
    try {
      exec(kAddChecksum);
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db_, "UPDATE saved_values SET crc=?2 WHERE key=?1", -1, &s, nullptr) !=
          SQLITE_OK)
        Fail("cannot be opened");
      for (const auto& [key, value] : values_) {
        sqlite3_bind_text(s, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, Checksum(key, value));
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
          sqlite3_finalize(s);
          Fail("cannot be opened");
        }
      }
      sqlite3_finalize(s);
      exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
      exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  Prepare();
  // Checked: from now on the last close folds the WAL back into the file.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

SqliteStore::SqliteStore(fs::path file, int lockFd, StoreOptions options)
    : file_(std::move(file)), lockFd_(lockFd), options_(std::move(options)) {}

SqliteStore::~SqliteStore() {
  try {
    if (!pending_.empty()) WritePending();  // a last try
  } catch (...) {
    // Out of memory on the way out: what was pending is lost as if the process had been killed.
  }
  Close();
  if (lockFd_ >= 0) {
    struct stat st {};
    if (::fstat(lockFd_, &st) == 0) {
      try {
        std::lock_guard lock(openFilesMutex);
        openFiles.erase({::getpid(), st.st_dev, st.st_ino});
      } catch (...) {
        // A mutex that cannot be locked: the entry stays, and this file is refused here from now on.
      }
    }
    ::close(lockFd_);  // after SQLite has closed: this also ends the flock
  }
}

void SqliteStore::Prepare() {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
      Fail("cannot be read");
  };
  prepare(
      "INSERT INTO saved_values(key, value, crc) VALUES(?1, ?2, ?3)"
      " ON CONFLICT(key) DO UPDATE SET value=excluded.value, crc=excluded.crc",
      &set_);
  prepare("DELETE FROM saved_values WHERE key=?1", &delete_);
  prepare("BEGIN IMMEDIATE", &begin_);
  prepare("COMMIT", &commit_);
}

void SqliteStore::Close() {
  disk_.reset();  // its last syncs and backups first
  for (sqlite3_stmt** s : {&set_, &delete_, &begin_, &commit_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) {
    // The last close folds the WAL back into the file and removes it (not for a damaged file).
    if (damaged_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

void SqliteStore::Fail(const std::string& what) const {
  std::string message = Describe(file_) + " " + what;
  if (db_) message += std::string(": ") + sqlite3_errmsg(db_);
  throw StoreError(message);
}

std::chrono::steady_clock::time_point SqliteStore::Now() const {
  return options_.now ? options_.now() : std::chrono::steady_clock::now();
}

KeyValueStore::Kind SqliteStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::None;
  return std::holds_alternative<std::int32_t>(it->second) ? Kind::Int : Kind::Text;
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

std::vector<std::string> SqliteStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  return keys;
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  Put(key, Value(value));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::string(value)));
}

void SqliteStore::DeleteKey(std::string_view key) {
  Put(key, std::nullopt);
}

void SqliteStore::Put(std::string_view key, std::optional<Value> value) {
  auto it = values_.find(key);
  // The money is stored at every payment, mostly as it was: what is committed already needs no write.
  if ((it == values_.end() ? !value : value && *value == it->second) && !pending_.contains(key)) return;
  if (value) {
    if (it == values_.end())
      values_.emplace(std::string(key), *value);
    else
      it->second = *value;
  } else if (it != values_.end()) {
    values_.erase(it);
  }
  auto p = pending_.find(key);
  if (p == pending_.end())
    pending_.emplace(std::string(key), std::move(value));
  else
    p->second = std::move(value);
  if (batches_ == 0) WritePending();
}

void SqliteStore::EndBatch() {
  if (batches_ > 0 && --batches_ == 0) WritePending();
}

void SqliteStore::NoteWriteFailure(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_FULL:
      problem_ = "the disk is full";
      break;
    case SQLITE_IOERR:
      problem_ = "the disk cannot be written";
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      problem_ = "the save file cannot be written";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      // Never written into again: the file stays as it was found for a restore.
      damaged_ = true;
      problem_ = "the save file is damaged";
      break;
    default:
      problem_ = sqlite3_errstr(rc);
      break;
  }
}

bool SqliteStore::WritePending() {
  if (pending_.empty()) return true;
  if (damaged_ || !db_) return false;
  // A prepared statement that is done answers SQLITE_DONE where sqlite3_exec answers SQLITE_OK.
  auto run = [](sqlite3_stmt* s) {
    Resetter reset(s);
    int rc = sqlite3_step(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  int rc = run(begin_);
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : pending_) {
      sqlite3_stmt* s = value ? set_ : delete_;
      Resetter reset(s);
      sqlite3_bind_text(s, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
      if (value) {
        if (const auto* i = std::get_if<std::int32_t>(&*value))
          sqlite3_bind_int(s, 2, *i);
        else {
          const std::string& t = std::get<std::string>(*value);
          sqlite3_bind_text(s, 2, TextPtr(t), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        sqlite3_bind_int64(s, 3, Checksum(key, *value));
      }
      rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) break;
      rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = run(commit_);
  }
  if (rc != SQLITE_OK) {
    int err = sqlite3_extended_errcode(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    NoteWriteFailure(err != SQLITE_OK ? err : rc);
    return false;
  }
  pending_.clear();
  problem_.clear();
  return true;
}

SqliteStore::DiskThread& SqliteStore::Disk() {
  if (!disk_) disk_ = std::make_unique<DiskThread>(file_, options_.syncData);
  return *disk_;
}

bool SqliteStore::SyncJournal() {
  // Every commit so far is in the journal: synced, all of them survive a power loss. The sync of the
  // flush before reports here.
  bool earlierSynced = Disk().Problem().empty();
  Disk().SyncJournal();
  return earlierSynced;
}

bool SqliteStore::Flush() {
  if (damaged_ || !WritePending() || !SyncJournal()) return false;
  ++flushes_;
  if (options_.backups > 0 && Now() - lastBackup_ >= options_.backupInterval) Backup();
  return true;
}

bool SqliteStore::FlushAndWait() {
  if (damaged_ || !WritePending()) return false;
  SyncJournal();
  WaitForDisk();
  if (!disk_->Problem().empty()) return false;
  ++flushes_;
  return true;
}

void SqliteStore::WaitForDisk() {
  if (disk_) disk_->Wait();
}

std::string SqliteStore::SaveProblem() const {
  if (!problem_.empty() || !disk_) return problem_;
  return disk_->Problem();
}

void SqliteStore::ReplaceAll(const Values& values) {
  if (!WritePending()) throw StoreError(Describe(file_) + " cannot be written: " + problem_);
  auto before = values_;
  for (const auto& [key, value] : values_)
    if (!values.contains(key)) pending_.emplace(key, std::nullopt);
  for (const auto& [key, value] : values) pending_[key] = value;
  values_ = values;
  if (!WritePending()) {
    pending_.clear();
    values_ = std::move(before);
    throw StoreError(Describe(file_) + " cannot be written: " + problem_);
  }
}

bool SqliteStore::Backup() {
  lastBackup_ = Now();
  if (options_.backups <= 0 || !db_) return false;
  fs::path temporary;
  int fd = -1;
  try {
    fd = MakeTemporary(file_, ".backup-new-", temporary);
  } catch (const StoreError&) {
    return false;
  }
  FdGuard guard(fd);
  bool ok = false;
  sqlite3* dest = nullptr;
  if (sqlite3_open_v2(temporary.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      options_.vfs.empty() ? nullptr : options_.vfs.c_str()) == SQLITE_OK) {
    // Nobody sees the copy before it is whole and synced once, below: SQLite need not sync it on the way.
    if (sqlite3_exec(dest, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK)
      if (sqlite3_backup* b = sqlite3_backup_init(dest, "main", db_, "main")) {
        int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        // In the rollback journal, so that reading a backup never needs anything beside it.
        ok = rc == SQLITE_DONE &&
             sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
      }
  }
  sqlite3_close(dest);
  std::error_code ec;
  if (!ok) {
    fs::remove(temporary, ec);
    fs::remove(Beside(temporary, "-journal"), ec);
    return false;
  }
  Disk().Post([file = file_, temporary, fd = guard.Release(), backups = options_.backups] {
    FdGuard held(fd);  // locked until it has its name, so that no open takes it for abandoned
    std::error_code e;
    if (::fsync(fd) != 0) {
      fs::remove(temporary, e);
      return;
    }
    for (int n = backups; n >= 2; --n) {
      fs::path older = BackupFile(file, n - 1);
      if (fs::exists(older, e)) ::rename(older.c_str(), BackupFile(file, n).c_str());
    }
    if (::rename(temporary.c_str(), BackupFile(file, 1).c_str()) != 0) fs::remove(temporary, e);
    SyncFolder(file);
  });
  return true;
}

std::string SqliteStore::Check(const fs::path& file) {
  try {
    ReadAll(file);
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

SqliteStore::Values SqliteStore::ReadAll(const fs::path& file) {
  const std::string name = Describe(file);
  // Without blocking, so that a pipe in its place is refused rather than waited on.
  FdGuard fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) throw StoreError(name + " cannot be read: " + Errno(errno));
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    throw StoreError(name + " is not a Forecourt saved game: not a regular file");
  if (IsOpenHere(file) || ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0)
    throw StoreError(name + " is in use by another Forecourt process");
  if (std::string problem = HeaderProblem(fd.Get()); !problem.empty()) throw StoreError(name + " " + problem);
  ReadingConnection c(file, "");
  if (!c.Ok()) throw StoreError(name + " is damaged: " + c.Error());
  Loaded loaded = LoadChecked(c.Db());
  if (loaded.version == -1)
    throw StoreError(name + " is not a Forecourt saved game: it has no table of saved values");
  if (!loaded.damage.empty()) throw StoreError(name + " is damaged: " + loaded.damage);
  return std::move(loaded.values);
}

std::vector<BackupInfo> SqliteStore::ListBackups(const fs::path& file) {
  std::vector<BackupInfo> out;
  for (int n = 1; n <= 9; ++n) {
    BackupInfo b;
    b.number = n;
    b.file = BackupFile(file, n);
    std::error_code ec;
    b.written = fs::last_write_time(b.file, ec);
    if (ec) continue;
    try {
      b.keys = ReadAll(b.file).size();
    } catch (const StoreError& e) {
      b.problem = e.what();
    }
    out.push_back(std::move(b));
  }
  return out;
}

void SqliteStore::RestoreBackup(const fs::path& file, int number) {
  const std::string name = Describe(file);
  const fs::path backup = BackupFile(file, number);
  std::error_code ec;
  if (!fs::exists(backup, ec)) throw StoreError(name + " has no backup " + std::to_string(number));
  if (std::string problem = Check(backup); !problem.empty()) throw StoreError(problem);
  // The save itself must not be in use; a missing one is simply made anew.
  if (IsOpenHere(file)) throw StoreError(name + " is in use by another Forecourt process");
  FdGuard held(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (held.Get() >= 0 && ::flock(held.Get(), LOCK_EX | LOCK_NB) != 0)
    throw StoreError(name + " is in use by another Forecourt process");

  fs::path temporary;
  FdGuard fd(MakeTemporary(file, ".restoring-", temporary));
  try {
    fs::copy_file(backup, temporary, fs::copy_options::overwrite_existing, ec);
    if (ec || ::fsync(fd.Get()) != 0)
      throw StoreError(name + " cannot be written: " + (ec ? ec.message() : Errno(errno)));
    if (held.Get() >= 0) {
      const fs::path replaced = Beside(file, ".replaced");
      fs::remove(Beside(replaced, "-wal"), ec);
      if (::rename(file.c_str(), replaced.c_str()) != 0)
        throw StoreError(name + " cannot be replaced: " + Errno(errno));
      // Its journal belongs to it, never to the backup put in its place.
      if (fs::exists(Beside(file, "-wal"), ec))
        ::rename(Beside(file, "-wal").c_str(), Beside(replaced, "-wal").c_str());
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0)
      throw StoreError(name + " cannot be written: " + Errno(errno));
  } catch (...) {
    fs::remove(temporary, ec);
    throw;
  }
  SyncFolder(file);
}

}  // namespace fc
