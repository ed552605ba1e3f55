#pragma once
// The real analytics service. Every event is written at once to an outbox file, one JSON object a
// line: {"time": "2024-05-01T12:34:56.789Z", "name": "...", "params": {...}}. When a collector address
// is set, a worker thread POSTs the outbox to it as a JSON array of those objects (at most
// `batchSize` a request) and drops them from the file only once the collector answered 2xx. Anything
// left over, after a failure or a quit, is sent by the next run.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Log.h"

namespace fc {

class HttpPoster;

struct OutboxOptions {
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds totalTimeout{5000};
  // After the n-th failure in a row the worker waits firstRetry * 2^(n-1), at most maxRetry.
  std::chrono::milliseconds firstRetry{2000};
  std::chrono::milliseconds maxRetry{std::chrono::minutes(5)};
  std::size_t batchSize = 50;
};

class OutboxAnalytics final : public Analytics {
 public:
  // Without consent nothing is read, written or sent. An empty `collector` keeps events in the outbox
  // only; one that is not http:// or https:// is refused with a log line and also sends nothing.
  OutboxAnalytics(std::filesystem::path outbox, std::string collector, bool consent, Log& log,
                  OutboxOptions options = {});
  ~OutboxAnalytics() override;
  OutboxAnalytics(const OutboxAnalytics&) = delete;
  OutboxAnalytics& operator=(const OutboxAnalytics&) = delete;

  void StartAsync(std::function<void(const AnalyticsResult&)> done) override;
  AnalyticsResult Record(std::string_view name, const AnalyticsParams& params) override;
  AnalyticsResult Upload() override;

  // Entries not yet accepted by the collector.
  std::size_t Pending() const;

  // <data dir>/analytics-outbox.jsonl
  static std::filesystem::path DefaultFile();
  static std::chrono::milliseconds RetryDelay(int failuresInARow, const OutboxOptions& options);

 private:
  void LoadOutbox();
  bool RewriteOutboxLocked();
  void Run();

  const std::filesystem::path path_;
  const bool consent_;
  Log& log_;
  const OutboxOptions options_;
  std::string collector_;  // empty when none is set or it was refused

  mutable std::mutex mutex_;  // never held by the worker during a request
  std::condition_variable wake_;
  std::deque<std::string> entries_;  // the outbox lines, oldest first; only the worker removes them
  std::vector<std::function<void(const AnalyticsResult&)>> startWaiters_;
  bool due_ = false;  // an upload was asked for and entries remain
  bool stop_ = false;
  int failuresInARow_ = 0;
  std::chrono::steady_clock::time_point retryAt_{};

  std::unique_ptr<HttpPoster> poster_;
  std::thread worker_;
};

}  // namespace fc
