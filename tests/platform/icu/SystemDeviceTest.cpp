#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/icu/SystemDevice.h"

namespace fc {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts every one of them back afterwards.
class EnvironmentTest : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "LANGUAGE", "PATH"};

  void SetUp() override {
    for (const char* name : kNames) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  // Exactly these locale variables, the others unset.
  static void Only(const std::map<std::string, std::string>& vars) {
    for (const char* name : kNames)
      if (std::string(name) != "PATH") ::unsetenv(name);
    for (const auto& [name, value] : vars) ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

using SystemDeviceTest = EnvironmentTest;

TEST_F(SystemDeviceTest, LocaleComesFromLcAllThenLcNumericThenLang) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* tag;
  };
  const Case cases[] = {
      {{}, "en-US"},
      {{{"LANG", "de_DE.UTF-8"}}, "de-DE"},
      {{{"LANG", "C"}}, "en-US"},
      {{{"LANG", "POSIX"}}, "en-US"},
      {{{"LANG", "C.UTF-8"}}, "en-US"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}, "fr-FR"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "ja-JP"},
      {{{"LC_NUMERIC", "fr_FR.UTF-8"}, {"LC_ALL", "C"}}, "en-US"},
      {{{"LANG", "ko_KR.UTF-8"}, {"LC_ALL", ""}}, "ko-KR"},  // empty counts as unset
      {{{"LANG", "sr_RS.UTF-8@latin"}}, "sr-RS"},
      {{{"LC_MESSAGES", "ru_RU.UTF-8"}}, "en-US"},  // messages say nothing about numbers
  };
  for (const auto& c : cases) {
    Only(c.env);
    EXPECT_EQ(MakeSystemDevice(std::nullopt)->CurrentLocale().Tag(), c.tag)
        << ::testing::PrintToString(c.env);
  }

  Only({{"LANG", "de_DE.UTF-8"}});
  auto device = MakeSystemDevice(std::nullopt);
  EXPECT_EQ(device->CurrentLocale().Numbers().decimalSeparator, ",");
  auto overridden = MakeSystemDevice("pt-BR");
  EXPECT_EQ(overridden->CurrentLocale().Tag(), "pt-BR");
  EXPECT_EQ(overridden->SystemLanguage(), "German");  // the language stays the system's
}

TEST_F(SystemDeviceTest, LanguageIsTheEnglishNameFromLanguageLcAllLcMessagesLang) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
  };
  const Case cases[] = {
      {{}, "English"},
      {{{"LANG", "de_DE.UTF-8"}}, "German"},
      {{{"LANG", "zh_CN.UTF-8"}}, "Chinese"},
      {{{"LANG", "zh_TW.UTF-8"}}, "Chinese"},  // one Chinese, whatever the script
      {{{"LANG", "ko"}}, "Korean"},
      {{{"LANG", "ja_JP.eucJP"}}, "Japanese"},
      {{{"LANG", "pt_BR.UTF-8"}}, "Portuguese"},
      {{{"LANG", "C"}}, "English"},
      {{{"LANG", "POSIX"}}, "English"},
      {{{"LANG", "xx_YY.UTF-8"}}, "English"},
      {{{"LANG", "und"}}, "English"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "ko_KR.UTF-8"}}, "Korean"},
      {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, "Russian"},
      {{{"LC_ALL", "ru_RU.UTF-8"}, {"LANGUAGE", "es_ES:fr_FR"}}, "Spanish"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", ""}}, "French"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "ja_JP.UTF-8"}}, "German"},  // numbers say nothing here
  };
  for (const auto& c : cases) {
    Only(c.env);
    EXPECT_EQ(MakeSystemDevice(std::nullopt)->SystemLanguage(), c.language)
        << ::testing::PrintToString(c.env);
  }
}

// A stand-in xdg-open first in PATH, which writes down what it was started with.
class OpenUrlTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "fc_openurl_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "bin");
    log_ = dir_ / "opened.log";
    const fs::path script = dir_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    EnvironmentTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The log once it has `lines` lines, waiting up to a few seconds for the stand-in to run.
  std::string LogWith(std::size_t lines) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(log_);
      std::stringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      if (static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')) >= lines) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(timed out)";
  }

  fs::path dir_;
  fs::path log_;
};

TEST_F(OpenUrlTest, RefusedAddressesStartNothing) {
  auto device = MakeSystemDevice("en-US");
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "https://example.invalid/a b",
        "https://example.invalid/\ttab", "https://example.invalid/\nline", "http:///etc/passwd", "https://",
        "ftp://example.invalid/", "-https://example.invalid/", "", "https://example.invalid/caf\xc3\xa9"})
    EXPECT_FALSE(device->OpenUrl(url)) << url;
  // Then one that is allowed: it must be the only thing the stand-in ever saw.
  const std::string url = "HTTPS://example.invalid/store?id=1&ref=$(touch${IFS}pwned);x='y'#top";
  ASSERT_TRUE(device->OpenUrl(url));
  EXPECT_EQ(LogWith(1), "1|" + url + "\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(LogWith(1), "1|" + url + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(OpenUrlTest, FalseWhenXdgOpenCannotStart) {
  auto device = MakeSystemDevice("en-US");
  ::setenv("PATH", (dir_ / "nothing-here").c_str(), 1);
  EXPECT_FALSE(device->OpenUrl("https://example.invalid/"));
}

// Reachability inside a network namespace of our own, whose interfaces the test sets up (no packet
// is sent; the addresses are from the documentation ranges).
TEST(SystemDeviceNetwork, ReachableOnlyThroughARunningInterfaceWithARealAddress) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    auto device = MakeSystemDevice("en-US");
    auto step = [&](const char* command, bool expected) {
      if (!report.empty()) return;
      if (command && std::system((std::string(command) + " >/dev/null 2>&1").c_str()) != 0) {
        report = std::string("skip: ") + command;
        return;
      }
      // Links come up and lose their carrier a moment after the command: give them that moment.
      for (int i = 0; i < 150 && device->InternetReachable() != expected; ++i) ::usleep(20000);
      if (device->InternetReachable() != expected)
        report = std::string("after \"") + (command ? command : "nothing") + "\" reachable should be " +
                 (expected ? "true" : "false");
    };
    if (::unshare(CLONE_NEWNET) != 0) {
      report = "skip: no network namespace";
    } else {
      step(nullptr, false);
      step("ip link set lo up", false);  // loopback does not count
      step("ip link add v0 type veth peer name v1 && ip link set v0 up && ip link set v1 up",
           false);  // link-local only
      step("ip addr add 192.0.2.1/24 dev v0", true);
      step("ip link set v0 down", false);  // v0 down, and v1 without a carrier is not running
      step("ip -6 addr add 2001:db8::1/64 dev v1 nodad", false);
      step("ip link set v0 up", true);
      step("ip addr del 192.0.2.1/24 dev v0", true);  // v1's IPv6 address alone
    }
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace fc
