// `forecourt drive` as a long or unattended run needs it: numbers of time it can count, a log that does
// not grow with the run, and a temporary store that goes away however the run ends.
#include "app/DriveSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fc {
namespace {

std::string RunScript(const std::string& script, int* failed = nullptr) {
  std::ostringstream out;
  DriveOptions options;
  options.store = ":memory:";
  DriveSession session(options, out);
  session.Run(ParseDriveScript(script));
  if (failed) *failed = session.Failed();
  return out.str();
}

TEST(DriveSession, AdvanceAndFramesTakeFiniteCountsNotBelowZero) {
  int failed = 0;
  const std::string out = RunScript(
      "start\n"
      "advance nan\n"
      "advance inf\n"
      "advance -1\n"
      "advance 1e300\n"
      "frames -1\n"
      "advance 0.5\n"
      "frames 2\n"
      "expect number MainField.carSpeedMultiplier = 1\n",
      &failed);
  EXPECT_EQ(failed, 5) << out;
  for (const char* line :
       {"FAIL 2: 'nan' is not a finite", "FAIL 3: 'inf' is not a finite", "FAIL 4: time cannot go back",
        "FAIL 5: '1e300' seconds is more", "FAIL 6: frames cannot go back"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("ok 9"), std::string::npos) << out;
}

TEST(DriveSession, ALogCheckSeesWhatCameSinceThePreviousLookAtTheLogAndNoMore) {
  const std::string out = RunScript(
      // The start-up logs the boost timers. A group of other checks in between does not end the
      // stretch the next log check sees.
      "start\n"
      "expect field MainField.startProcessFinished \"true\"\n"
      "call MainField.SavePlayerData\n"
      "expect log \"SpeedBonusTimerX2RemainingTime\"\n"  // 4
      "expect log \"Player data saved\"\n"               // 5: the same group, the same lines
      "call MainField.SavePlayerData\n"
      "advance 1\n"
      "expect nolog \"SpeedBonusTimerX2RemainingTime\"\n"  // 8: seen by the group before
      "print log\n"                                        // 9: this window only
      "advance 1\n"
      "expect nolog \"Player data saved\"\n");  // 11
  for (const char* line : {"ok 4", "ok 5", "ok 8", "ok 11"})
    EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
  EXPECT_NE(out.find("  log: Player data saved\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("  log: SpeedBonusTimerX2RemainingTime"), std::string::npos) << out;
}

TEST(DriveProgram, AStopSignalEndsTheRunAndRemovesItsTemporaryStoreFromTmpdir) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fc_drive_tmp_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "long.drive";
  std::ofstream(script) << "start\nadvance 100000\n";
  const std::filesystem::path tmp = dir / "tmp";
  std::filesystem::create_directories(tmp);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
  env.push_back("TMPDIR=" + tmp.string());
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string binary = FORECOURT_BINARY, drive = "drive", file = script.string();
  char* argv[] = {binary.data(), drive.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Its store is made in $TMPDIR ...
  bool made = false;
  for (int i = 0; i < 500 && !made; ++i) {
    made = !std::filesystem::is_empty(tmp);
    if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(made) << "no temporary folder appeared in " << tmp;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // well into the advance
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // ... and gone when the run ends by the signal, which is still how it ends.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
