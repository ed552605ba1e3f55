#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Settings.h"

namespace fc {
namespace {

std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / ("fc_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::ofstream(p) << text;
  return p;
}

TEST(Settings, MissingFileGivesDefaults) {
  std::vector<std::string> problems;
  auto s = Settings::Load("/nonexistent/forecourt/settings.json", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(s.GetBool("analyticsConsent"));
  EXPECT_EQ(s.GetString("analyticsCollector"), "");
}

TEST(Settings, ReportsUnknownAndIllTypedByNameAndKeepsTheRest) {
  std::vector<std::string> problems;
  auto file = WriteTemp("a.json", R"({"analyticsConsent": true, "colour": "red", "adsTestMode": "yes"})");
  auto s = Settings::Load(file, problems);
  EXPECT_TRUE(s.GetBool("analyticsConsent"));
  EXPECT_TRUE(s.GetBool("adsTestMode"));  // default kept
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("adsTestMode"), std::string::npos);
  EXPECT_NE(problems[1].find("colour"), std::string::npos);
}

TEST(Settings, BrokenJsonIsReportedNotFatal) {
  std::vector<std::string> problems;
  auto file = WriteTemp("b.json", "{ not json");
  auto s = Settings::Load(file, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("not valid JSON"), std::string::npos);
  EXPECT_FALSE(s.GetBool("analyticsConsent"));
}

TEST(Settings, AFolderOrAFifoGivesTheDefaultsAndSaysSoWithoutWaiting) {
  const auto dir = std::filesystem::temp_directory_path() / ("fc_settings_odd_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);  // no writer: opening it to read would block
  struct Case {
    const char* name;
    const char* says;
  };
  for (const Case& c : {Case{"folder.json", "it is a folder"}, Case{"fifo.json", "not a regular file"}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    auto s = Settings::Load(dir / c.name, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("the defaults are used"), std::string::npos) << problems[0];
    EXPECT_EQ(s.GetString("adsGameId"), "forecourt-desktop");
  }
  std::filesystem::remove_all(dir);
}

TEST(Settings, ABrokenFileIsNotQuotedBackBecauseItMayHoldAPassword) {
  std::vector<std::string> problems;
  auto file = WriteTemp("c.json", R"({"analyticsCollector": "http://user:s3cret@host/})");
  Settings::Load(file, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 1, column"), std::string::npos) << problems[0];
  EXPECT_EQ(problems[0].find("s3cret"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace fc
