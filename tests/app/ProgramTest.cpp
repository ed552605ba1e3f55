// The program as a user starts it: bad input gives one clear message and a non-zero exit, never a
// crash, and never changes a file on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/icu/IcuLocale.h"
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

TEST_F(ProgramTest, TheLogOfARunWritesALineRepeatedEveryFrameOnceWithItsCount) {
  // Cars pass through the entrance all the time, each reporting its state every frame.
  Result r = RunProgram("run --store :memory: --seconds 10", Env());
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream lines(r.out);
  int states = 0, counts = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Anim state:")) ++states;
    if (line.starts_with("(repeated ")) ++counts;
  }
  EXPECT_GT(counts, 0) << r.out;
  // 600 frames with several cars in the entrance in each would be thousands of lines.
  EXPECT_LT(states, 300) << r.out;
}

TEST_F(ProgramTest, SimulateCountsWhatWasBoughtNotWhatWasPressed) {
  // Acting every second, the player would press the first pump's build again while its clouds play,
  // and the cafe's, which waits for them. In 36 s the start money buys the two, and nothing more.
  Result r = RunProgram("simulate --hours 0.01 --every 1", Env());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("2 purchases (2 builds, 0 upgrades)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("purchases in the first 30 s: 2,"), std::string::npos) << r.out;
}

TEST_F(ProgramTest, SimulatePricesThatAreNotAmountsAreRefusedBeforeThePlay) {
  // A price typed without its blank is taken as the scene writes it; one that is no amount at all used
  // to stop the simulation in its first purchase with an uncaught exception.
  Result plain = RunProgram("simulate --hours 0.01 --pump-prices \"700;8 k;800 k;100 M\"", Env());
  EXPECT_EQ(plain.status, 0) << plain.out;
  for (const char* bad : {"7.5 k", "8 kk", "-1 k"}) {
    Result r =
        RunProgram(std::string("simulate --hours 0.01 --pump-prices \"700;") + bad + ";800 k;100 M\"", Env());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(std::string("--pump-prices: '") + bad + "' is not a price"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
  }
}

TEST_F(ProgramTest, ASimulationWithTheSameSeedPlaysTheSameGame) {
  // The cars' arrivals and choices are drawn: with the system's draws no two runs agree.
  auto play = [&](const std::string& seed) {
    Result r = RunProgram("simulate --hours 0.25" + seed, Env());
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out.substr(0, r.out.find("; simulated in"));  // the wall time differs
  };
  const std::string first = play("");
  EXPECT_NE(first.find("total"), std::string::npos) << first;
  EXPECT_EQ(play(""), first);
  EXPECT_EQ(play(" --seed 1"), first);  // the default
  EXPECT_NE(play(" --seed 6"), first);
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

TEST_F(ProgramTest, ADamagedSaveStopsTheStartVisiblyAndIsLeftAlone) {
  const std::string file = (dir / "save.db").string();
  // Played twice: the second start backs up what the first left.
  ASSERT_EQ(RunProgram("run --seconds 1 --quiet --store " + file, Env()).status, 0);
  ASSERT_EQ(RunProgram("run --seconds 1 --quiet --store " + file, Env()).status, 0);
  std::string bytes = Read(file);
  std::size_t at = bytes.find("LastActive");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'l';
  Write("save.db", bytes);

  Result run = RunProgram("run --seconds 1 --store " + file, Env());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("is damaged: the value of \"lastActive\" does not match its checksum"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("The newest good backup is 1"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("START POCESS FAILED"), std::string::npos) << run.out;
  Result play = RunProgram("play --headless --seconds 1 --store " + file, Env());
  EXPECT_EQ(play.status, 1);
  EXPECT_NE(play.out.find("is damaged"), std::string::npos) << play.out;
  // A script on it fails its start, and so the run.
  std::string script = Write("start.drive", "start\nexpect scene MainField\n");
  Result drive = RunProgram("drive --store " + file + " " + script, Env());
  EXPECT_EQ(drive.status, 1);
  EXPECT_NE(drive.out.find("FAIL 1: start failed: Saved game store"), std::string::npos) << drive.out;
  EXPECT_TRUE(Read(file) == bytes);
  EXPECT_FALSE(fs::exists(file + "-wal"));

  // The way back that the message names.
  Result list = RunProgram("save list --store " + file, Env());
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("is damaged"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("1  "), std::string::npos) << list.out;
  Result restore = RunProgram("save restore 1 --store " + file, Env());
  EXPECT_EQ(restore.status, 0) << restore.out;
  EXPECT_EQ(RunProgram("run --seconds 1 --quiet --store " + file, Env()).status, 0);
  EXPECT_TRUE(Read(file + ".replaced") == bytes);
}

// A player's save moves to a machine whose locale writes numbers and dates another way.
TEST_F(ProgramTest, ASaveMovesToAnotherMachineAndLocaleByExportAndImport) {
  const std::string here = (dir / "here.db").string(), there = (dir / "there" / "save.db").string();
  std::string play =
      Write("play.drive",
            "locale de-DE\nstart\ncall MainField.AddMoney \"125 \"\nexpect field MainField.CurrentMoney "
            "\"1,62 k\"\nset int Pump_0_Lvl 2\n");
  ASSERT_EQ(RunProgram("drive --store " + here + " " + play, Env()).status, 0);
  const std::string json = (dir / "moved.json").string();
  Result out = RunProgram("save export " + json + " --store " + here, Env());
  ASSERT_EQ(out.status, 0) << out.out;
  EXPECT_NE(Read(json).find("\"CurrentMoney\": \"1,62 k\""), std::string::npos) << Read(json);
  Result in = RunProgram("save import " + json + " --locale en-US --store " + there, Env());
  ASSERT_EQ(in.status, 0) << in.out;
  std::string check =
      Write("check.drive",
            "locale en-US\nstart\nexpect field MainField.CurrentMoney \"1.62 k\"\nexpect int Pump_0_Lvl 2\n");
  Result r = RunProgram("drive --store " + there + " " + check, Env());
  EXPECT_EQ(r.status, 0) << r.out;

  // A file the game would misread is refused with its line, and the save stays as it was.
  std::string text = Read(json);
  text.replace(text.find("\"1,62 k\""), 8, "\"1,62 kk\"");
  std::string bad = Write("bad.json", text);
  const std::string before = Read(there);
  Result refused = RunProgram("save import " + bad + " --store " + there, Env());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("is refused, line "), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find("\"kk\" is no suffix"), std::string::npos) << refused.out;
  EXPECT_TRUE(Read(there) == before);
}

// Stopped as a terminal or a service manager stops it: saved with the time of the stop, and nothing
// left beside the save.
TEST_F(ProgramTest, RunAndPlayStoppedBySigintOrSigtermSaveAndLeaveNoJournal) {
  auto locale = MakeIcuLocale("de-DE");
  struct Case {
    const char* command;
    const char* mode;
    int sig;
  };
  for (const Case& c : {Case{"run", "--realtime", SIGINT}, Case{"run", "--realtime", SIGTERM},
                        Case{"play", "--headless", SIGINT}, Case{"play", "--headless", SIGTERM}}) {
    const int sig = c.sig;
    SCOPED_TRACE(std::string(c.command) + (sig == SIGINT ? " SIGINT" : " SIGTERM"));
    const fs::path file = dir / (std::string(c.command) + std::to_string(sig) + ".db");
    auto started = std::chrono::system_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
      if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
      ::execl(FORECOURT_BINARY, FORECOURT_BINARY, c.command, c.mode, "--scene", "MainField", "--locale",
              "de-DE", "--store", file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::sleep(2);
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    auto values = SqliteStore::ReadAll(file);
    ASSERT_TRUE(values.contains("LastActive"));
    auto saved = locale->ParseDateTime(std::get<std::string>(values.at("LastActive")));
    ASSERT_TRUE(saved.has_value());
    // The load wrote the time of the start; the stop wrote its own, seconds later.
    EXPECT_GE(*saved,
              std::chrono::time_point_cast<std::chrono::microseconds>(started + std::chrono::seconds(1)));
  }
}

}  // namespace
}  // namespace fc
