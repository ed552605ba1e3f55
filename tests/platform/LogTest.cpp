#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  auto dir = std::filesystem::temp_directory_path() / ("fc_filelog_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "game.log";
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

}  // namespace
}  // namespace fc
