#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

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
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    auto store = SqliteStore::Open(file_);
    store->SetInt("DiamondsCount", 99);
    store->SetString("CurrentMoney", "12,3 M ");
    store->SetString("CurrentMoney", "12,4 M ");
    (void)!::write(ready[1], "k", 1);
    ::pause();  // killed here, with the store still open
    ::_exit(1);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The sets were never folded into the file: they are only in the journal the kill left behind.
  ASSERT_TRUE(Exists(Beside(file_, "-wal")));

  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->GetInt("DiamondsCount", 0), 99);
  EXPECT_EQ(store->GetString("CurrentMoney", ""), "12,4 M ");
}

TEST_F(SqliteStoreTest, FlushCheckpointsAndCounts) {
  auto store = SqliteStore::Open(file_);
  EXPECT_EQ(store->FlushCount(), 0u);
  store->SetString("LastActive", "22.12.2026, 10:00:00");
  ASSERT_GT(fs::file_size(Beside(file_, "-wal")), 0u);
  store->Flush();
  EXPECT_EQ(fs::file_size(Beside(file_, "-wal")), 0u);
  store->Flush();
  EXPECT_EQ(store->FlushCount(), 2u);
  store->SetInt("SoundStatus", 0);
  EXPECT_EQ(store->GetString("LastActive", ""), "22.12.2026, 10:00:00");
  EXPECT_EQ(store->GetInt("SoundStatus", 1), 0);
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
}

}  // namespace
}  // namespace fc
