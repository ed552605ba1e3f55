#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/net/HttpPoster.h"
#include "platform/net/OutboxAnalytics.h"
#include "support/HttpTestServer.h"

namespace fc {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// Waits for something another thread brings about; the limit only keeps a broken build from hanging.
template <class Pred>
bool Eventually(Pred done, std::chrono::milliseconds limit = 20s) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// "YYYY-MM-DDThh:mm:ss", optional fraction, then "Z". (std::regex trips a false warning of g++ 12 under
// ASan.)
bool IsUtcIsoTime(const std::string& s) {
  const std::string shape = "dddd-dd-ddTdd:dd:dd";
  if (s.size() < shape.size() + 1 || s.back() != 'Z') return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return false;
  }
  std::string rest = s.substr(shape.size(), s.size() - shape.size() - 1);
  if (rest.empty()) return true;
  return rest.size() > 1 && rest[0] == '.' &&
         std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c); });
}

// ---- RecordingAnalytics ----

TEST(RecordingAnalytics, WithConsentKeepsEventsInOrderAndCountsUploads) {
  RecordingAnalytics analytics;
  std::vector<AnalyticsResult> started;
  analytics.StartAsync([&](const AnalyticsResult& r) { started.push_back(r); });
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].status, AnalyticsStatus::Ok);

  EXPECT_EQ(analytics.Record("builtPump1", {}).status, AnalyticsStatus::Ok);
  EXPECT_EQ(analytics.Record("AccelerationAD", {{"duration", 90}, {"multiplier", 3}}).status,
            AnalyticsStatus::Ok);
  EXPECT_EQ(analytics.Upload().status, AnalyticsStatus::Ok);
  EXPECT_EQ(analytics.Record("IncomeAD", {{"income", std::string("1,5 k ")}}).status, AnalyticsStatus::Ok);
  EXPECT_EQ(analytics.Upload().status, AnalyticsStatus::Ok);

  std::vector<AnalyticsEvent> expected = {{"builtPump1", {}},
                                          {"AccelerationAD", {{"duration", 90}, {"multiplier", 3}}},
                                          {"IncomeAD", {{"income", std::string("1,5 k ")}}}};
  EXPECT_EQ(analytics.Events(), expected);
  EXPECT_EQ(analytics.Uploads(), 2);
}

TEST(RecordingAnalytics, WithoutConsentEveryCallFailsDistinctlyAndNothingIsKept) {
  RecordingAnalytics analytics;
  analytics.SetConsent(false);
  AnalyticsResult started{AnalyticsStatus::Ok, "not called"};
  analytics.StartAsync([&](const AnalyticsResult& r) { started = r; });
  for (const AnalyticsResult& r : {started, analytics.Record("SkipTutorial", {}), analytics.Upload()}) {
    EXPECT_EQ(r.status, AnalyticsStatus::ConsentMissing);
    EXPECT_EQ(r.message, kAnalyticsConsentMissingText);
  }
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_EQ(analytics.Uploads(), 0);
}

TEST(RecordingAnalytics, StartFailureIsReportedAsFailedNotAsConsent) {
  RecordingAnalytics analytics;
  analytics.SetStartFailure("start-up failed: no project identifier");
  AnalyticsResult started;
  analytics.StartAsync([&](const AnalyticsResult& r) { started = r; });
  EXPECT_EQ(started.status, AnalyticsStatus::Failed);
  EXPECT_EQ(started.message, "start-up failed: no project identifier");
  analytics.SetConsent(false);
  analytics.StartAsync([&](const AnalyticsResult& r) { started = r; });
  EXPECT_EQ(started.status, AnalyticsStatus::ConsentMissing);
  EXPECT_EQ(analytics.Starts(), 2);
}

// ---- OutboxAnalytics ----

class OutboxAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A developer's proxy settings must not divert loopback requests.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("fc_analytics_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The data folder does not exist beforehand, as on a first run.
  std::filesystem::path Outbox() const { return dir_ / "data" / "analytics-outbox.jsonl"; }

  static OutboxOptions Quick() {
    OutboxOptions o;
    o.connectTimeout = 2s;
    o.totalTimeout = 10s;
    o.firstRetry = 20ms;
    o.maxRetry = 200ms;
    return o;
  }

  std::unique_ptr<OutboxAnalytics> Make(const std::string& collector, bool consent = true,
                                        OutboxOptions options = Quick()) {
    return std::make_unique<OutboxAnalytics>(Outbox(), collector, consent, log_, options);
  }

  std::vector<std::string> OutboxLines() const {
    std::vector<std::string> lines;
    std::ifstream in(Outbox());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Every entry the collector received, in the order it received them.
  static std::vector<Json> Received(const test::HttpTestServer& server) {
    std::vector<Json> entries;
    for (const auto& request : server.Requests()) {
      Json body = Json::parse(request.body);
      EXPECT_TRUE(body.is_array()) << request.body;
      for (auto& e : body) entries.push_back(e);
    }
    return entries;
  }

  std::filesystem::path dir_;
  MemoryLog log_;
};

TEST_F(OutboxAnalyticsTest, WithoutConsentEveryCallFailsAndNothingIsWrittenOrSent) {
  test::HttpTestServer server;
  {
    auto analytics = Make(server.Url(), /*consent=*/false);
    std::promise<AnalyticsResult> started;
    analytics->StartAsync([&](const AnalyticsResult& r) { started.set_value(r); });
    auto future = started.get_future();
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    for (const AnalyticsResult& r :
         {future.get(), analytics->Record("builtPump1", {}),
          analytics->Record("ImproveAD", {{"duration", 60}}), analytics->Upload()}) {
      EXPECT_EQ(r.status, AnalyticsStatus::ConsentMissing);
      EXPECT_EQ(r.message, kAnalyticsConsentMissingText);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(OutboxAnalyticsTest, WithoutConsentAnOutboxFromEarlierIsNeitherSentNorChanged) {
  {
    auto analytics = Make("");
    analytics->Record("builtBuilding1", {});
  }
  auto before = OutboxLines();
  ASSERT_EQ(before.size(), 1u);
  test::HttpTestServer server;
  {
    auto analytics = Make(server.Url(), /*consent=*/false);
    EXPECT_EQ(analytics->Upload().status, AnalyticsStatus::ConsentMissing);
  }
  EXPECT_EQ(OutboxLines(), before);
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(OutboxAnalyticsTest, OutboxLinesAreJsonWithExactlyTheDocumentedFields) {
  auto analytics = Make("");
  AnalyticsResult started{AnalyticsStatus::Failed, "not called"};
  analytics->StartAsync([&](const AnalyticsResult& r) { started = r; });
  EXPECT_EQ(started.status, AnalyticsStatus::Ok);  // no collector: done at once

  EXPECT_EQ(analytics->Record("SkipTutorial", {}).status, AnalyticsStatus::Ok);
  EXPECT_EQ(analytics->Record("AccelerationAD", {{"duration", 90}, {"multiplier", 3}}).status,
            AnalyticsStatus::Ok);
  EXPECT_EQ(analytics->Record("IncomeAD", {{"income", std::string("1,5 k ")}}).status, AnalyticsStatus::Ok);
  // Quotes, a line break and non-ASCII text must stay inside one line.
  EXPECT_EQ(analytics->Record("odd \"name\"\nnext", {{"text", std::string("Grüße\n\"x\"")}}).status,
            AnalyticsStatus::Ok);
  EXPECT_EQ(analytics->Pending(), 4u);

  auto lines = OutboxLines();
  ASSERT_EQ(lines.size(), 4u);
  std::vector<Json> entries;
  for (const auto& line : lines) {
    Json j = Json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    ASSERT_TRUE(j.is_object()) << line;
    std::set<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.insert(it.key());
    EXPECT_EQ(keys, (std::set<std::string>{"time", "name", "params"})) << line;
    ASSERT_TRUE(j["time"].is_string());
    EXPECT_TRUE(IsUtcIsoTime(j["time"].get<std::string>())) << j["time"];
    EXPECT_TRUE(j["params"].is_object());
    entries.push_back(j);
  }
  EXPECT_EQ(entries[0]["name"], "SkipTutorial");
  EXPECT_TRUE(entries[0]["params"].empty());
  EXPECT_EQ(entries[1]["name"], "AccelerationAD");
  EXPECT_TRUE(entries[1]["params"]["duration"].is_number_integer());
  EXPECT_EQ(entries[1]["params"], (Json{{"duration", 90}, {"multiplier", 3}}));
  EXPECT_EQ(entries[2]["params"], (Json{{"income", "1,5 k "}}));
  EXPECT_EQ(entries[3]["name"], "odd \"name\"\nnext");
  EXPECT_EQ(entries[3]["params"]["text"], "Grüße\n\"x\"");
}

TEST_F(OutboxAnalyticsTest, EventsReachTheCollectorWithNamesAndParameters) {
  test::HttpTestServer server;
  auto analytics = Make(server.Url("/collect"));
  std::promise<std::thread::id> startedOn;
  analytics->StartAsync([&](const AnalyticsResult& r) {
    EXPECT_EQ(r.status, AnalyticsStatus::Ok);
    startedOn.set_value(std::this_thread::get_id());
  });
  auto started = startedOn.get_future();
  ASSERT_EQ(started.wait_for(10s), std::future_status::ready);
  EXPECT_NE(started.get(), std::this_thread::get_id());  // completed by the worker

  analytics->Record("builtPump2", {});
  analytics->Record("ImproveAD", {{"duration", 120}, {"multiplier", 2}});
  EXPECT_EQ(analytics->Upload().status, AnalyticsStatus::Ok);
  ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; })) << server.RequestCount();

  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/collect");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
  }
  auto entries = Received(server);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["name"], "builtPump2");
  EXPECT_TRUE(entries[0]["params"].empty());
  EXPECT_EQ(entries[1]["name"], "ImproveAD");
  EXPECT_EQ(entries[1]["params"], (Json{{"duration", 120}, {"multiplier", 2}}));
  EXPECT_TRUE(OutboxLines().empty());
}

TEST_F(OutboxAnalyticsTest, OnlyA2xxAnswerTakesTheEntryOutOfTheOutbox) {
  struct Case {
    int status;
    std::string headers;
    bool leaves;
  };
  test::HttpTestServer other;  // where a followed redirect would land
  const std::vector<Case> cases = {
      {200, "", true},
      {204, "", true},
      {500, "", false},
      {404, "", false},
      {307, "Location: " + other.Url("/elsewhere") + "\r\n", false},
      {302, "Location: file:///etc/hostname\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("status " + std::to_string(c.status));
    std::filesystem::remove_all(Outbox().parent_path());
    log_.Clear();
    test::HttpTestServer server;
    server.AnswerWith(c.status, c.headers);
    auto analytics = Make(server.Url());
    analytics->Record("increaseIncomeX2", {{"step", 1}});
    // Read before the upload: a quick 2xx answer may already have taken the line out.
    const std::string sent = OutboxLines().at(0);
    analytics->Upload();

    if (c.leaves) {
      ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; }));
      EXPECT_TRUE(OutboxLines().empty());
      EXPECT_EQ(server.RequestCount(), 1u);
      continue;
    }
    // A third request means two failed answers were handled and retried on their own.
    ASSERT_TRUE(server.WaitForRequests(3));
    EXPECT_EQ(OutboxLines(), std::vector<std::string>{sent});
    EXPECT_EQ(analytics->Pending(), 1u);
    EXPECT_TRUE(log_.Contains("next try in 20 ms")) << ::testing::PrintToString(log_.Lines());
    EXPECT_TRUE(log_.Contains("next try in 40 ms"));

    server.AnswerWith(200);
    ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; }));
    EXPECT_TRUE(OutboxLines().empty());
    for (const auto& request : server.Requests()) {
      EXPECT_EQ(request.target, "/");
      EXPECT_EQ(Json::parse(request.body), Json::parse("[" + sent + "]"));
    }
    EXPECT_EQ(other.RequestCount(), 0u);
  }
}

TEST_F(OutboxAnalyticsTest, StalledCollectorDelaysNeitherRecordNorDestruction) {
  test::HttpTestServer server;
  server.Stall();
  OutboxOptions options = Quick();
  options.totalTimeout = 120s;  // so only the abort can end the stalled request in time
  auto analytics = Make(server.Url(), true, options);
  analytics->Record("builtPump1", {});
  analytics->Upload();
  ASSERT_TRUE(server.WaitForStalled(1));

  // The worker is inside its request now; the game's calls go through regardless.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(analytics->Record("builtBuilding" + std::to_string(i + 1), {}).status, AnalyticsStatus::Ok);
    EXPECT_EQ(analytics->Upload().status, AnalyticsStatus::Ok);
  }
  EXPECT_EQ(server.Stalled(), 1);  // still the same request in flight
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(analytics->Pending(), 6u);
  EXPECT_EQ(OutboxLines().size(), 6u);

  auto destroyed = std::async(std::launch::async, [&] { analytics.reset(); });
  bool finished = destroyed.wait_for(30s) == std::future_status::ready;
  if (!finished) server.Release();  // lets a hung worker out, so a failure here still ends
  ASSERT_TRUE(finished);
  // The client gave the request up; nothing answered it.
  EXPECT_TRUE(Eventually([&] { return server.HungUpWhileStalled() == 1; }));
  EXPECT_EQ(server.Stalled(), 0);
  EXPECT_EQ(OutboxLines().size(), 6u);
}

TEST_F(OutboxAnalyticsTest, ARestartResendsWhatWasLeftAndSkipsABrokenLine) {
  test::HttpTestServer server;
  server.AnswerWith(500);
  {
    auto analytics = Make(server.Url());
    analytics->Record("builtPump1", {});
    analytics->Record("AddOfflineIncomeByGems", {});
    analytics->Upload();
    ASSERT_TRUE(server.WaitForRequests(1));
  }
  auto left = OutboxLines();
  ASSERT_EQ(left.size(), 2u);
  // As if the game had been killed in the middle of writing a third line.
  std::ofstream(Outbox(), std::ios::app) << R"({"time": "2024-05-01T10:)";

  server.AnswerWith(200);
  const std::size_t before = server.RequestCount();
  auto analytics = Make(server.Url());  // no Record, no Upload: the leftovers go by themselves
  ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; }));
  auto requests = server.Requests();
  ASSERT_GT(requests.size(), before);
  EXPECT_EQ(Json::parse(requests.back().body), Json::parse("[" + left[0] + "," + left[1] + "]"));
  EXPECT_TRUE(OutboxLines().empty());
  EXPECT_TRUE(log_.Contains("skipped 1 unreadable line(s)"));
}

TEST_F(OutboxAnalyticsTest, EventsRecordedFromManyThreadsDuringUploadsArriveExactlyOnce) {
  test::HttpTestServer server;
  OutboxOptions options = Quick();
  options.batchSize = 7;  // many requests, each overlapping with new records
  auto analytics = Make(server.Url(), true, options);
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        analytics->Record("e", {{"thread", t}, {"i", i}});
        analytics->Upload();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  analytics->Upload();
  ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; }));

  std::multiset<std::pair<int, int>> seen;
  for (const Json& e : Received(server))
    seen.insert({e["params"]["thread"].get<int>(), e["params"]["i"].get<int>()});
  EXPECT_EQ(seen.size(), 200u);
  std::set<std::pair<int, int>> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct.size(), 200u);
  EXPECT_GT(server.RequestCount(), 1u);
  EXPECT_TRUE(OutboxLines().empty());
}

TEST_F(OutboxAnalyticsTest, AnUnwritableOutboxFailsTheRecordButTheEventIsStillSent) {
  std::ofstream(dir_ / "data") << "a file where the data folder should be";
  test::HttpTestServer server;
  auto analytics = Make(server.Url());
  AnalyticsResult r = analytics->Record("SkipTutorial", {});
  EXPECT_EQ(r.status, AnalyticsStatus::Failed);
  EXPECT_NE(r.message.find("cannot write the outbox"), std::string::npos) << r.message;
  EXPECT_TRUE(log_.Contains(r.message));
  analytics->Upload();
  ASSERT_TRUE(Eventually([&] { return analytics->Pending() == 0; }));
  auto entries = Received(server);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["name"], "SkipTutorial");
}

TEST_F(OutboxAnalyticsTest, RefusedCollectorAddressesSendNothingAndSayWhy) {
  test::HttpTestServer server;
  const std::string hostPort = "127.0.0.1:" + std::to_string(server.Port());
  const std::vector<std::string> refused = {
      "file:///etc/hostname",
      "ftp://" + hostPort + "/",
      "gopher://" + hostPort + "/",
      "dict://" + hostPort + "/",
      "telnet://" + hostPort,
      "htp://" + hostPort + "/",
      hostPort + "/collect",
      "localhost:" + std::to_string(server.Port()),
      "http://",
      "http:///collect",
      "http:/" + hostPort + "/",
      "http://" + hostPort + "/a b",
      " http://" + hostPort + "/",
      "not an address",
      "http://user:pa/ssw0rd@" + hostPort + "/",  // the password's "/" ends the host part early
      "user:pa/ssw0rd@host://" + hostPort,
  };
  for (const std::string& address : refused) {
    SCOPED_TRACE(address);
    std::filesystem::remove_all(Outbox().parent_path());
    log_.Clear();
    {
      auto analytics = Make(address);
      AnalyticsResult started{AnalyticsStatus::Failed, "not called"};
      analytics->StartAsync([&](const AnalyticsResult& r) { started = r; });
      EXPECT_EQ(started.status, AnalyticsStatus::Ok);
      EXPECT_EQ(analytics->Record("SkipTutorial", {}).status, AnalyticsStatus::Ok);
      EXPECT_EQ(analytics->Upload().status, AnalyticsStatus::Ok);
    }
    ASSERT_EQ(log_.Count(), 1u);
    EXPECT_NE(log_.Lines()[0].find("\" refused (" + HttpPoster::AddressProblem(address) + ")"),
              std::string::npos)
        << log_.Lines()[0];
    EXPECT_EQ(log_.Lines()[0].find("ssw0rd"), std::string::npos) << log_.Lines()[0];
    EXPECT_EQ(OutboxLines().size(), 1u);  // kept for a later run with a proper address
  }
  EXPECT_EQ(server.Connections(), 0);
}

TEST(HttpPoster, AcceptsHttpAndHttpsAddressesWithAHost) {
  for (const char* address : {"http://127.0.0.1:8080/collect", "https://collector.example/v1/events?k=1",
                              "HTTPS://collector.example", "http://[::1]:9000/"}) {
    EXPECT_EQ(HttpPoster::AddressProblem(address), "") << address;
  }
}

TEST(OutboxAnalyticsRetry, DelayDoublesFromTheFirstAndStopsAtTheMost) {
  OutboxOptions o;
  o.firstRetry = 2s;
  o.maxRetry = 5min;
  const std::vector<std::pair<int, std::chrono::milliseconds>> cases = {
      {1, 2s}, {2, 4s}, {3, 8s}, {8, 256s}, {9, 5min}, {64, 5min}, {100000, 5min}};
  for (auto [failures, expected] : cases) {
    EXPECT_EQ(OutboxAnalytics::RetryDelay(failures, o), expected) << failures;
  }
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

TEST(HttpPosterForLog, ShowsTheSchemeAndHostOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://user:secret@collector.example:8443/events?key=abc#x", "https://collector.example"},
      {"http://127.0.0.1:9000/in", "http://127.0.0.1"},
      {"HTTP://host?token=1", "http://host"},
      {"http://[::1]:9000/", "http://[::1]"},
      {"http://a:b@c@host/", "http://host"},
      // A password holding "/", "?" or "#": where the host begins is unsure, so it is not shown.
      {"http://user:pa/ssw0rd@host/", "http://(host not shown)"},
      {"http://user:pa?ss@host/", "http://(host not shown)"},
      {"https://user:pa#ss@host", "https://(host not shown)"},
      {"http://user:pa\\ss@host", "http://(host not shown)"},
      {"http://host\n/x", "http://(host not shown)"},  // nothing that could forge a log line
      {"user:secret@host://x", "(address not shown)"},
      {"user:secret@host", "(address not shown)"},
      {"", "(address not shown)"},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(HttpPoster::ForLog(address), shown) << address;
}

TEST(HttpPosterForLog, ARefusedAddressIsNeverQuotedBeyondItsSchemeAndHost) {
  for (const char* address :
       {"http://user:pa/ssw0rd@host/", "ftp://user:pa/ssw0rd@host/", "user:pa/ssw0rd@host://"}) {
    const std::string problem = HttpPoster::AddressProblem(address);
    EXPECT_NE(problem, "") << address;
    EXPECT_EQ(problem.find("ssw0rd"), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace fc
