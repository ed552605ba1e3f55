/*
 * Exercises two log writers. The file log is read back from disk after each write, to see when it
 * starts afresh and when it moves its contents to a second file. The folding log passes lines on
 * to a memory log, whose list is compared after the lines were fed in frame by frame, NewFrame
 * coming before the lines of each frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace fc {
namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(FileLog, StartsEmptyAndMovesAsideWhenFull) {
  // The process id in the name keeps test runs going at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("fc_filelog_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "game.log";
  // Leaves old contents behind, which must be gone once the log has written its first line.
  std::ofstream(file) << "an older run\n";
  {
    FileLog log(file.string(), 20);
    log.Write("0123456789");  // 11 bytes with the line break
    EXPECT_EQ(Read(file), "0123456789\n");
    log.Write("abcdefghij");  // would pass 20 bytes: the file moves aside first
    EXPECT_EQ(Read(file), "abcdefghij\n");
    EXPECT_EQ(Read(file.string() + ".1"), "0123456789\n");
  }
  std::filesystem::remove_all(dir);
}

// Frames of lines in, the lines the folded log writes out.
struct FoldCase {
  const char* why;
  // One inner list for each NewFrame; an empty one is a frame in which nothing is written.
  std::vector<std::vector<std::string>> frames;
  std::vector<std::string> out;
};

TEST(RepeatFoldingLog, WritesALineRepeatedFrameAfterFrameOnceAndThenItsCount) {
  const std::vector<FoldCase> cases = {
      {"a car in the entrance, three frames, then another line",
       {{"Anim state:7"}, {"Anim state:7"}, {"Anim state:7", "Pump initiated"}},
       {"Anim state:7", "(repeated 2 times)", "Pump initiated"}},
      {"two cars in the entrance: the first frame keeps both copies, later frames fold",
       {{"A", "A"}, {"A", "A"}, {"A", "A"}, {"B"}},
       {"A", "A", "(repeated 4 times)", "B"}},
      {"a boost ending at ten places writes ten lines in one frame: all are kept",
       {{"Bonus effect has ended", "Bonus effect has ended", "Bonus effect has ended"}},
       {"Bonus effect has ended", "Bonus effect has ended", "Bonus effect has ended"}},
      {"the count follows the first frame without the line, even when no other line comes",
       {{"A"}, {"A"}, {}, {}},
       {"A", "(repeated 1 times)"}},
      {"a line that comes back after a frame without it is written again",
       {{"Player data saved"}, {}, {"Player data saved"}},
       {"Player data saved", "Player data saved"}},
      {"lines that take turns are not repeats", {{"A", "B"}, {"A", "B"}}, {"A", "B", "A", "B"}},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.why);
    MemoryLog out;
    {
      // Destroyed before the lines are compared, since a count still open after the last frame is
      // written as the log ends; out is declared outside so that it outlives the log.
      RepeatFoldingLog log(out);
      for (const auto& frame : c.frames) {
        log.NewFrame();
        for (const auto& line : frame) log.Write(line);
      }
    }
    EXPECT_EQ(out.Lines(), c.out);
  }
}

TEST(RepeatFoldingLog, WritesTheCountOfARunStillGoingWhenItEnds) {
  MemoryLog out;
  {
    RepeatFoldingLog log(out);
    for (int f = 0; f < 5; ++f) {
      log.NewFrame();
      log.Write("Anim state:7");
    }
    // The first of the five frames wrote the line; the other four are counted and still held back
    // here.
    EXPECT_EQ(out.Lines(), std::vector<std::string>{"Anim state:7"});
  }
  EXPECT_EQ(out.Lines(), (std::vector<std::string>{"Anim state:7", "(repeated 4 times)"}));
}

}  // namespace
}  // namespace fc
