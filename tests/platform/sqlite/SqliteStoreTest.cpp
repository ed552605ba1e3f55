#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <sqlite3.h>

#include "platform/sqlite/FailingVfs.h"
#include "platform/sqlite/SqliteStore.h"

namespace fc {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Kind = KeyValueStore::Kind;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exists(const fs::path& p) {
  return fs::exists(p);
}
fs::path Beside(const fs::path& p, const char* suffix) {
  return p.string() + suffix;
}

// Runs `body` in a forked child and returns what it reported; "" means it found nothing wrong.
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("unexpected exception: ") + e.what();
    }
    if (!report.empty()) (void)!::write(fds[1], report.data(), report.size());
    ::_exit(report.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (report.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) report = "child failed";
  return report;
}

// What Open refused with; "" when it did not refuse.
std::string RefusalOf(const fs::path& file) {
  try {
    SqliteStore::Open(file);
  } catch (const StoreError& e) {
    return e.what();
  }
  return "";
}

// Runs `body` in a forked child, which calls `ready` once it is where it should die, and kills it there
// with SIGKILL, as a crash or a phone's task killer would: the store is never closed.
void KilledWhenReady(const std::function<void(const std::function<void()>& ready)>& body) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    body([&] {
      (void)!::write(fds[1], "k", 1);
      ::pause();
    });
    ::_exit(1);
  }
  ::close(fds[1]);
  char c = 0;
  ASSERT_EQ(::read(fds[0], &c, 1), 1);
  ::close(fds[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fc_store_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "nested" / "save.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SqliteStoreTest, KeepsIntsAndTextsOfEitherKindAcrossReopen) {
  const std::vector<std::pair<std::string, std::int32_t>> ints = {
      {"Zero", 0}, {"Minus", -1}, {"Min", INT32_MIN}, {"Max", INT32_MAX}, {"DiamondsCount", 55}};
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"Empty", ""},
      {"CurrentMoney", "1,5 k "},
      {"Utf8", "Größe 北京 오전 🚗"},
      {"Quotes", "it's \"quoted\"; DROP TABLE saved_values; --"},
      {"", "an empty key"},
  };
  {
    auto store = SqliteStore::Open(file_);  // also makes the missing folder
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : texts) store->SetString(k, v);
    // A key changes kind when set with the other one; reads of the other kind give the default.
    store->SetInt("Switch", 7);
    store->SetString("Switch", "seven");
    store->SetString("NullView", std::string_view{});  // empty with no storage behind it
    store->SetString("Gone", "x");
    store->DeleteKey("Gone");
    store->DeleteKey("NeverThere");
  }
  EXPECT_FALSE(Exists(Beside(file_, "-wal")));  // closing folds the journal back into the file

  auto store = SqliteStore::Open(file_);
  for (const auto& [k, v] : ints) {
    EXPECT_EQ(store->KindOf(k), Kind::Int) << k;
    EXPECT_EQ(store->GetInt(k, 12345), v) << k;
    EXPECT_EQ(store->GetString(k, "default"), "default") << k;
  }
  for (const auto& [k, v] : texts) {
    EXPECT_EQ(store->KindOf(k), Kind::Text) << k;
    EXPECT_EQ(store->GetString(k, "default"), v) << k;
    EXPECT_EQ(store->GetInt(k, 12345), 12345) << k;
  }
  EXPECT_EQ(store->KindOf("Switch"), Kind::Text);
  EXPECT_EQ(store->GetString("Switch", ""), "seven");
  EXPECT_EQ(store->GetInt("Switch", -9), -9);
  EXPECT_EQ(store->KindOf("NullView"), Kind::Text);
  EXPECT_EQ(store->GetString("NullView", "default"), "");
  for (const char* missing : {"Gone", "NeverThere"}) {
    EXPECT_EQ(store->KindOf(missing), Kind::None) << missing;
    EXPECT_FALSE(store->HasKey(missing)) << missing;
    EXPECT_EQ(store->GetInt(missing, 180), 180) << missing;
    EXPECT_EQ(store->GetString(missing, "1,5 k "), "1,5 k ") << missing;
  }
}

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAStore) {
  fs::create_directories(file_.parent_path());
  WriteAll(file_, "");
  {
    auto store = SqliteStore::Open(file_);
    store->SetInt("MaxOfflineMinutes", 240);
  }
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("MaxOfflineMinutes", 180), 240);
}

TEST_F(SqliteStoreTest, ASetSurvivesTheProcessBeingKilled) {
  KilledWhenReady([&](const std::function<void()>& ready) {
    auto store = SqliteStore::Open(file_);
    store->SetInt("DiamondsCount", 99);
    store->SetString("CurrentMoney", "12,3 M ");
    store->SetString("CurrentMoney", "12,4 M ");
    ready();  // killed here, with the store still open
  });
  if (HasFatalFailure()) return;
  // The sets were never folded into the file: they are only in the journal the kill left behind.
  ASSERT_TRUE(Exists(Beside(file_, "-wal")));

  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->GetInt("DiamondsCount", 0), 99);
  EXPECT_EQ(store->GetString("CurrentMoney", ""), "12,4 M ");
}

TEST_F(SqliteStoreTest, ABatchSurvivesAKillWholeOrNotAtAll) {
  // A payment's money and total are one batch: killed inside it the process keeps the money as it was
  // before, and neither of the batch's other sets; killed after it, all of them.
  for (bool killedInside : {true, false}) {
    SCOPED_TRACE(killedInside ? "killed inside the batch" : "killed after it");
    std::error_code ec;
    fs::remove_all(file_.parent_path(), ec);
    KilledWhenReady([&](const std::function<void()>& ready) {
      auto store = SqliteStore::Open(file_);
      store->SetString("CurrentMoney", "1 k");
      {
        KeyValueStore::Batch payment(*store);
        store->SetString("CurrentMoney", "2 k");
        {
          KeyValueStore::Batch inner(*store);
          store->SetString("TotalMoney", "5 k");
        }
        store->SetInt("DiamondsCount", 7);
        // Inside the batch its sets read back as made.
        if (store->GetString("TotalMoney", "") != "5 k") ::_exit(2);
        if (killedInside) ready();
      }
      ready();
    });
    if (HasFatalFailure()) return;

    auto store = SqliteStore::Open(file_);
    EXPECT_EQ(store->GetString("CurrentMoney", ""), killedInside ? "1 k" : "2 k");
    EXPECT_EQ(store->GetString("TotalMoney", "none"), killedInside ? "none" : "5 k");
    EXPECT_EQ(store->GetInt("DiamondsCount", 0), killedInside ? 0 : 7);
  }
}

TEST_F(SqliteStoreTest, ASyncThatFailedMakesTheNextFlushFalseUntilOneSucceeds) {
  // The journal is synced on the store's own thread: its failure can only show at the flush after.
  struct Case {
    int error;
    const char* problem;
  };
  for (const Case c : {Case{EIO, "the disk cannot be written"}, Case{ENOSPC, "the disk is full"}}) {
    SCOPED_TRACE(c.problem);
    std::error_code ec;
    fs::remove_all(file_.parent_path(), ec);
    std::atomic<bool> failing{false};
    StoreOptions options;
    options.syncData = [&](int fd) {
      if (!failing) return ::fdatasync(fd);
      errno = c.error;
      return -1;
    };
    auto store = SqliteStore::Open(file_, options);
    store->SetString("LastActive", "22.12.2026, 10:00:00");
    EXPECT_TRUE(store->Flush());
    store->WaitForDisk();  // that flush's sync goes well before the disk starts failing
    failing = true;
    store->SetInt("SoundStatus", 0);
    EXPECT_TRUE(store->Flush());  // the sync before it went well
    store->WaitForDisk();
    EXPECT_EQ(store->SaveProblem(), c.problem);
    EXPECT_FALSE(store->FlushAndWait());
    failing = false;
    EXPECT_FALSE(store->Flush());  // reports the last sync, and syncs again
    store->WaitForDisk();
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->FlushCount(), 3u);  // the two that failed count nothing
  }
}

TEST_F(SqliteStoreTest, TheJournalIsFoldedIntoTheFileAsItGrows) {
  // Every set is a page of the journal; the game sets thousands an hour.
  constexpr int kSets = 2500;
  {
    auto store = SqliteStore::Open(file_);
    for (int i = 1; i <= kSets; ++i) store->SetInt("DiamondsCount", i);
    EXPECT_LT(fs::file_size(Beside(file_, "-wal")), std::uintmax_t{kSets} * 4096 / 2);
  }
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("DiamondsCount", 0), kSets);
}

TEST_F(SqliteStoreTest, ASecondOpenWhileTheFirstIsOpenIsRefused) {
  auto first = SqliteStore::Open(file_);
  first->SetInt("DiamondsCount", 1);

  std::string child = InChild([&]() -> std::string {
    std::string why = RefusalOf(file_);
    if (why.find("is in use by another Forecourt process") == std::string::npos ||
        why.find(file_.string()) == std::string::npos)
      return "refusal was: \"" + why + "\"";
    return "";
  });
  EXPECT_EQ(child, "");

  EXPECT_THAT(RefusalOf(file_), HasSubstr("is already open in this process"));
  // The refused opens did not disturb the first one.
  first->SetInt("DiamondsCount", 2);
  EXPECT_EQ(first->GetInt("DiamondsCount", 0), 2);
  first.reset();
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("DiamondsCount", 0), 2);
}

// Files that are not ours, each refused without a byte of them or beside them changing.
TEST_F(SqliteStoreTest, RefusesFilesThatAreNotStoresAndLeavesThemAlone) {
  fs::create_directories(file_.parent_path());
  // A real SQLite database of someone else: one of ours, closed, with its application id cleared and
  // in the rollback journal, as most are (so that merely opening it for WAL would rewrite its header).
  const fs::path ours = dir_ / "ours.db";
  SqliteStore::Open(ours)->SetString("CurrentMoney", "1,5 k ");
  std::string foreign = ReadAll(ours);
  ASSERT_GT(foreign.size(), 100u);
  ASSERT_EQ(foreign.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
  foreign.replace(68, 4, std::string(4, '\0'));
  foreign.replace(18, 2, "\x01\x01");

  std::string random(8192, '\0');
  std::mt19937 gen(7);
  for (char& c : random) c = static_cast<char>(gen());

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"text.db", "CurrentMoney=1,5 k\nDiamondsCount=55\n", "not an SQLite database"},
      {"short.db", "SQLite format 3", "not an SQLite database"},
      {"random.db", random, "not an SQLite database"},
      {"foreign.db", foreign, "an SQLite database of another program"},
  };
  for (const auto& c : cases) {
    const fs::path p = file_.parent_path() / c.name;
    WriteAll(p, c.bytes);
    std::string why = RefusalOf(p);
    EXPECT_THAT(why, HasSubstr(p.string())) << c.name;
    EXPECT_THAT(why, HasSubstr("is not a Forecourt saved game")) << c.name;
    EXPECT_THAT(why, HasSubstr(c.reason)) << c.name;
    EXPECT_TRUE(ReadAll(p) == c.bytes) << c.name << " was changed";
    for (const char* companion : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(Exists(Beside(p, companion))) << c.name << companion;
  }
}

TEST_F(SqliteStoreTest, RefusesWhatCannotBeReadOrWritten) {
  SqliteStore::Open(file_)->SetInt("DiamondsCount", 3);
  ASSERT_EQ(::chmod(file_.c_str(), 0), 0);
  // Root reads anything, so as root the refusal is checked as an ordinary user.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(file_.parent_path(), fs::perms::all);
  std::string report = InChild([&]() -> std::string {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) return "skip";
    }
    std::string why = RefusalOf(file_);
    if (why.find("cannot be read or written") == std::string::npos ||
        why.find(file_.string()) == std::string::npos)
      return "refusal was: \"" + why + "\"";
    return "";
  });
  if (report == "skip") GTEST_SKIP() << "cannot drop root to check an unreadable file";
  EXPECT_EQ(report, "");
  ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
  EXPECT_EQ(SqliteStore::Open(file_)->GetInt("DiamondsCount", 0), 3);

  EXPECT_THAT(RefusalOf(dir_), HasSubstr("cannot be read or written"));
  // A pipe in the save's place is refused, never waited on, by the game and by `forecourt save`.
  const fs::path pipe = dir_ / "pipe.db";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_THAT(RefusalOf(pipe), HasSubstr("not a regular file"));
  EXPECT_THAT(SqliteStore::Check(pipe), HasSubstr("not a regular file"));
}

// Where a text sits in a file: the tests damage values by their bytes, as a disk would.
std::size_t Find(const std::string& bytes, const std::string& what) {
  std::size_t at = bytes.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return at;
}

TEST_F(SqliteStoreTest, LeftoversOfAnInterruptedCreationAreReplacedNeverRefused) {
  fs::create_directories(file_.parent_path());
  // What an earlier version left when killed making a new store in place: an empty file, or a partial
  // one beside the rollback journal of its first transaction (which records an empty original).
  std::string journal(512, '\0');
  const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  journal.replace(0, 8, reinterpret_cast<const char*>(magic), 8);
  struct Case {
    const char* name;
    std::string file;
    bool withJournal;
  };
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"partial page", std::string(1000, '\x5a'), true},
      {"header only", std::string("SQLite format 3\0", 16) + std::string(84, '\0'), true},
  };
  for (const auto& c : cases) {
    WriteAll(file_, c.file);
    if (c.withJournal) WriteAll(Beside(file_, "-journal"), journal);
    // And a store half built beside it by this version, by a process that died.
    WriteAll(file_.string() + ".creating-dead01", "SQLite format 3");
    {
      auto store = SqliteStore::Open(file_);
      store->SetInt("DiamondsCount", 56);
    }
    EXPECT_EQ(SqliteStore::Open(file_)->GetInt("DiamondsCount", 0), 56) << c.name;
    EXPECT_FALSE(Exists(Beside(file_, "-journal"))) << c.name;
    EXPECT_FALSE(Exists(file_.string() + ".creating-dead01")) << c.name;
    fs::remove(file_);
  }
  // A journal that records a non-empty original belongs to a real database: that file is refused.
  journal[19] = 4;
  WriteAll(file_, std::string(1000, '\x5a'));
  WriteAll(Beside(file_, "-journal"), journal);
  EXPECT_THAT(RefusalOf(file_), HasSubstr("not an SQLite database"));
  EXPECT_EQ(ReadAll(file_), std::string(1000, '\x5a'));
}

TEST_F(SqliteStoreTest, AKillWhileANewStoreIsMadeLeavesNothingThatIsRefused) {
  std::mt19937 gen(11);
  for (int round = 0; round < 40; ++round) {
    std::error_code ec;
    fs::remove_all(file_.parent_path(), ec);
    pid_t pid = ::fork();
    if (pid == 0) {
      auto store = SqliteStore::Open(file_);
      store->SetInt("DiamondsCount", 60);
      ::_exit(0);
    }
    ::usleep(std::uniform_int_distribution<int>(0, 4000)(gen));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string why;
    std::int32_t diamonds = 0;
    try {
      diamonds = SqliteStore::Open(file_)->GetInt("DiamondsCount", 55);
    } catch (const StoreError& e) {
      why = e.what();
    }
    EXPECT_EQ(why, "") << "round " << round;
    EXPECT_TRUE(diamonds == 55 || diamonds == 60) << diamonds;
  }
}

// Damage of every kind is refused with what is wrong and the newest good backup, and neither the file
// nor the journal a kill left beside it is touched.
TEST_F(SqliteStoreTest, ADamagedStoreIsRefusedAndLeftAsItWas) {
  {
    auto store = SqliteStore::Open(file_);
    store->SetString("CurrentMoney", "12,4 M ");
    store->SetInt("DiamondsCount", 99);
  }
  SqliteStore::Open(file_);  // backs it up
  ASSERT_TRUE(Exists(SqliteStore::BackupFile(file_, 1)));
  const std::string good = ReadAll(file_);
  ASSERT_EQ(good.size() % 4096, 0u);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a digit of a value", [](std::string& b) { b[Find(b, "12,4 M ")] = '7'; },
       "\"CurrentMoney\" does not match its checksum"},
      {"a letter of a key", [](std::string& b) { b[Find(b, "DiamondsCount")] = 'd'; },
       "does not match its checksum"},
      {"the table's page", [](std::string& b) { b.replace(4096, 8, std::string(8, '\xff')); }, "is damaged"},
      {"the table's text", [](std::string& b) { b[Find(b, "key TEXT") + 7] = 'U'; },
       "is not the one the game makes"},
      {"the file cut short", [](std::string& b) { b.resize(4096); }, "is damaged"},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    c.damage(bad);
    WriteAll(file_, bad);
    std::string why = RefusalOf(file_);
    EXPECT_THAT(why, HasSubstr(file_.string())) << c.name;
    EXPECT_THAT(why, HasSubstr(c.reason)) << c.name;
    EXPECT_THAT(why,
                HasSubstr("The newest good backup is 1, \"" + SqliteStore::BackupFile(file_, 1).string()))
        << c.name;
    EXPECT_TRUE(ReadAll(file_) == bad) << c.name << " was changed";
    EXPECT_FALSE(Exists(Beside(file_, "-wal"))) << c.name;
  }
  // With the journal a kill leaves, the file is not written either.
  {
    auto store = SqliteStore::Open(file_ = dir_ / "second.db");
    store->SetInt("DiamondsCount", 1);
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    auto store = SqliteStore::Open(file_);
    store->SetString("CurrentMoney", "77,7 k ");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(Exists(Beside(file_, "-wal")));
  std::string bad = ReadAll(file_);
  bad[Find(bad, "key TEXT") + 7] = 'U';  // on the first page, which the journal does not hold
  WriteAll(file_, bad);
  const std::string wal = ReadAll(Beside(file_, "-wal"));
  EXPECT_THAT(RefusalOf(file_), HasSubstr("is not the one the game makes"));
  EXPECT_TRUE(ReadAll(file_) == bad);
  EXPECT_TRUE(ReadAll(Beside(file_, "-wal")) == wal);
}

TEST_F(SqliteStoreTest, ASaveWithoutChecksumsOpensAndGetsThem) {
  fs::create_directories(file_.parent_path());
  // A store as the first version made it: the same table without the checksum column.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "BEGIN;PRAGMA application_id=1178817108;PRAGMA user_version=1;"
                         "CREATE TABLE saved_values(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK "
                         "(typeof(value) IN ('integer','text'))) WITHOUT ROWID;"
                         "INSERT INTO saved_values VALUES('CurrentMoney','3,5 k '),('Pump_0_Lvl',2);COMMIT;"
                         "PRAGMA journal_mode=WAL;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    auto store = SqliteStore::Open(file_);
    EXPECT_EQ(store->GetString("CurrentMoney", ""), "3,5 k ");
    EXPECT_EQ(store->GetInt("Pump_0_Lvl", 0), 2);
    store->SetInt("DiamondsCount", 60);
  }
  auto values = SqliteStore::ReadAll(file_);
  EXPECT_EQ(values.size(), 3u);
  // The old values are checked from now on.
  std::string bytes = ReadAll(file_);
  bytes[Find(bytes, "3,5 k ")] = '4';
  WriteAll(file_, bytes);
  EXPECT_THAT(RefusalOf(file_), HasSubstr("\"CurrentMoney\" does not match its checksum"));
}

TEST_F(SqliteStoreTest, WritesThatFailStayPendingAndGoWithTheNextThatCan) {
  StoreOptions options;
  options.vfs = test::FailingVfsName();
  ASSERT_NE(options.vfs, "");
  // The disk fills up and is freed again; what was set meanwhile reaches the file with the next set,
  // the same value set again, or the next flush, without a close: the process is killed right after.
  enum class By { Flush, Set, SameValue };
  for (const By by : {By::Flush, By::Set, By::SameValue}) {
    SCOPED_TRACE(by == By::Flush ? "by a flush" : by == By::Set ? "by a set" : "by the same value again");
    std::error_code ec;
    fs::remove_all(file_.parent_path(), ec);
    std::string report = InChild([&]() -> std::string {
      auto store = SqliteStore::Open(file_, options);
      store->SetString("CurrentMoney", "1,5 k ");
      store->SetInt("Pump_0_Lvl", 1);
      if (!store->SaveProblem().empty()) return "a problem before the disk was full";
      test::gDiskFull = true;
      store->SetString("CurrentMoney", "2,5 k ");
      store->SetString("TotalMoney", "3,5 k ");
      store->DeleteKey("Pump_0_Lvl");
      store->SetString("CurrentMoney", "2,75 k ");
      if (store->SaveProblem() != "the disk is full") return "problem: \"" + store->SaveProblem() + "\"";
      if (store->GetString("CurrentMoney", "") != "2,75 k " || store->HasKey("Pump_0_Lvl"))
        return "the game does not read what it set";
      if (store->Flush() || store->FlushCount() != 0) return "a flush on a full disk reported success";
      test::gDiskFull = false;
      if (by == By::Flush && !store->Flush()) return "no flush once freed";
      if (by == By::Set) store->SetInt("DiamondsCount", 54);
      if (by == By::SameValue) store->SetString("CurrentMoney", "2,75 k ");
      if (!store->SaveProblem().empty()) return "the problem stayed: " + store->SaveProblem();
      ::kill(::getpid(), SIGKILL);
      return "not killed";
    });
    EXPECT_EQ(report, "child failed");  // it was killed, reporting nothing
    auto values = SqliteStore::ReadAll(file_);
    EXPECT_EQ(std::get<std::string>(values.at("CurrentMoney")), "2,75 k ");
    EXPECT_EQ(std::get<std::string>(values.at("TotalMoney")), "3,5 k ");
    EXPECT_EQ(values.count("Pump_0_Lvl"), 0u);
  }
}

TEST_F(SqliteStoreTest, BackupsKeepTheLastThreeAndOneCanBePutBack) {
  auto now = std::chrono::steady_clock::time_point{};
  StoreOptions options;
  options.now = [&] { return now; };
  for (int i = 1; i <= 4; ++i) SqliteStore::Open(file_, options)->SetInt("DiamondsCount", i);
  // Each open copied what the last one left: backup 1 holds 3, backup 3 holds 1; 4 is only in the save.
  auto list = SqliteStore::ListBackups(file_);
  ASSERT_EQ(list.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(list[n - 1].problem, "");
    EXPECT_EQ(std::get<std::int32_t>(SqliteStore::ReadAll(list[n - 1].file).at("DiamondsCount")), 4 - n);
  }
  {
    auto store = SqliteStore::Open(file_, options);  // backup 1 now holds 4
    store->SetInt("DiamondsCount", 5);
    now += std::chrono::minutes(59);
    store->Flush();
    store->WaitForDisk();
    EXPECT_EQ(
        std::get<std::int32_t>(SqliteStore::ReadAll(SqliteStore::BackupFile(file_, 1)).at("DiamondsCount")),
        4);
    now += std::chrono::minutes(1);
    store->Flush();  // an hour of play
    store->WaitForDisk();
    EXPECT_EQ(
        std::get<std::int32_t>(SqliteStore::ReadAll(SqliteStore::BackupFile(file_, 1)).at("DiamondsCount")),
        5);
    EXPECT_THROW(SqliteStore::RestoreBackup(file_, 2), StoreError);  // not while the game plays
  }
  SqliteStore::RestoreBackup(file_, 3);  // holds 3
  EXPECT_EQ(std::get<std::int32_t>(SqliteStore::ReadAll(file_).at("DiamondsCount")), 3);
  EXPECT_EQ(std::get<std::int32_t>(SqliteStore::ReadAll(Beside(file_, ".replaced")).at("DiamondsCount")), 5);
  EXPECT_EQ(SqliteStore::Open(file_, options)->GetInt("DiamondsCount", 0), 3);
  // A damaged backup is listed as such and never put back.
  std::string bytes = ReadAll(SqliteStore::BackupFile(file_, 2));
  bytes[Find(bytes, "DiamondsCount")] = 'x';
  WriteAll(SqliteStore::BackupFile(file_, 2), bytes);
  EXPECT_THAT(SqliteStore::ListBackups(file_)[1].problem, HasSubstr("does not match its checksum"));
  EXPECT_THROW(SqliteStore::RestoreBackup(file_, 2), StoreError);
  EXPECT_THROW(SqliteStore::RestoreBackup(file_, 7), StoreError);
}

}  // namespace
}  // namespace fc
