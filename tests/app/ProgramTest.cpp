// The program as a user starts it: bad input gives one clear message and a non-zero exit, never a
// crash, and never changes a file on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sqlite/SqliteStore.h"

namespace fc {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
};

Result RunProgram(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + std::string(FORECOURT_BINARY) + " " + args + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    std::string pattern = (fs::temp_directory_path() / "fc_program_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~ProgramTest() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The environment of a user whose data and settings live in the test's folder.
  std::string Env() const {
    return "XDG_DATA_HOME=" + (dir / "data").string() + " XDG_CONFIG_HOME=" + (dir / "config").string();
  }
  fs::path dir;
};

TEST_F(ProgramTest, AStoreThatIsNotAStoreIsReportedAndLeftAlone) {
  std::string file = Write("notes.txt", "my shopping list\n");
  Result r = RunProgram("run --seconds 1 --store " + file, Env());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("not a Forecourt saved game"), std::string::npos) << r.out;
  EXPECT_EQ(Read(file), "my shopping list\n");
  EXPECT_FALSE(fs::exists(file + "-wal"));
}

TEST_F(ProgramTest, AStoreInUseByAnotherGameIsRefused) {
  fs::path file = dir / "save.db";
  auto held = SqliteStore::Open(file);  // as another running game holds it
  Result r = RunProgram("run --seconds 1 --store " + file.string(), Env());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("in use by another Forecourt process"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, UnknownAndMalformedScenesAreReportedWithTheReason) {
  std::string assets = "FORECOURT_ASSETS=" + std::string(FORECOURT_TEST_DIR) + "/assets ";
  Result unknown = RunProgram("run --store :memory: --scene NoSuchScene", assets + Env());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.out.find("no scenes asset named 'NoSuchScene'"), std::string::npos) << unknown.out;
  Result broken = RunProgram("run --store :memory: --scene Broken", assets + Env());
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.out.find("Broken.json: line 4"), std::string::npos) << broken.out;
  Result type = RunProgram("run --store :memory: --scene UnknownType", assets + Env());
  EXPECT_EQ(type.status, 2);
  EXPECT_NE(type.out.find("unknown component type 'Nonsense'"), std::string::npos) << type.out;
}

TEST_F(ProgramTest, SettingsProblemsAreNamedAndTheGameStillRuns) {
  fs::create_directories(dir / "config" / "forecourt");
  std::ofstream(dir / "config" / "forecourt" / "settings.json")
      << R"({"analyticsConsent": "yes", "volume": 3})";
  Result r = RunProgram("run --store :memory: --seconds 1 --quiet", Env());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("analyticsConsent"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unknown setting \"volume\""), std::string::npos) << r.out;
}

TEST_F(ProgramTest, ASettingsFileThatIsAFolderOrAFifoNeitherStopsNorHoldsTheGame) {
  const fs::path settings = dir / "config" / "forecourt" / "settings.json";
  fs::create_directories(settings.parent_path());
  for (const char* kind : {"folder", "fifo"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(settings);
    if (std::string(kind) == "folder")
      fs::create_directories(settings);
    else
      ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    // Before, a folder ended the start with exit 2 and a FIFO waited for a writer for ever.
    Result r = RunProgram("run --store :memory: --seconds 1 --quiet", Env() + " timeout 60");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("settings file " + settings.string() + " cannot be read"), std::string::npos)
        << r.out;
  }
}

TEST_F(ProgramTest, AScriptThatNamesSomethingMissingFailsThatLineOnly) {
  std::string script =
      Write("s.drive",
            "start\nexpect text No/Such/Label \"x\"\nfly to the moon\nexpect scene MainField\n"
            "expect text \"broken\n");
  Result r = RunProgram("drive " + script, Env());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("FAIL 2: no object at No/Such/Label"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL 3: unknown command 'fly'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ok 4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL 5: a text is not closed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 passed, 3 failed"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, TheAdvertisingStartUpTakesItsGameIdFromTheSettings) {
  // In real time: the start-up ends on a thread of its own, which a headless second at full speed outruns.
  Result fine = RunProgram("run --realtime --seconds 1 --store :memory:", Env());
  EXPECT_NE(fine.out.find("Ads initialization complete"), std::string::npos) << fine.out;
  fs::create_directories(dir / "config" / "forecourt");
  Write("config/forecourt/settings.json", R"({"adsGameId": "no such id"})");
  Result bad = RunProgram("run --realtime --seconds 1 --store :memory:", Env());
  EXPECT_EQ(bad.status, 0);
  EXPECT_NE(bad.out.find("Ads initialization failed: INVALID_ARGUMENT"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace fc
