#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fc
