/*
 * Queues analytics events both in memory and in a file, and lets one worker thread send them in
 * batches. Record adds a line to both under the mutex. Upload, or leftovers found at construction,
 * set due_; Run then copies a batch from the front, posts it with the mutex released, and on
 * success erases it and rewrites the file. StartAsync and Upload take a joinable worker as the
 * sign that a usable collector exists. The old file must be loaded before that thread starts, and
 * the thread joined before the shared state goes.
 */
#include "platform/net/OutboxAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Settings.h"
#include "platform/net/HttpPoster.h"

namespace fc {
namespace {

using Json = nlohmann::ordered_json;

// strftime has no field for milliseconds, so they are taken from the same clock reading and
// appended: 1714566896789 ms gives 2024-05-01T12:34:56, then .789Z.
std::string UtcNowIso() {
  auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  auto millis = now.time_since_epoch().count() % 1000;
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

// ordered_json keeps the members in insertion order, and dump escapes line breaks inside texts, so
// an entry cannot spread over two lines.
std::string EntryLine(std::string_view name, const AnalyticsParams& params) {
  Json entry;
  entry["time"] = UtcNowIso();
  entry["name"] = std::string(name);
  Json values = Json::object();
  for (const auto& [key, value] : params) {
    std::visit([&, &key = key](const auto& v) { values[key] = v; }, value);
  }
  entry["params"] = std::move(values);
  // Invalid UTF-8 from a caller must not throw out of Record or break the line.
  return entry.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsEntry(const Json& j) {
  // contains has to come before the lookup: operator[] on a const object must not be given a
  // missing key. The size test also turns away entries with extra members.
  return j.is_object() && j.size() == 3 && j.contains("time") && j["time"].is_string() &&
         j.contains("name") && j["name"].is_string() && j.contains("params") && j["params"].is_object();
}

std::string Readable(std::chrono::milliseconds d) {
  if (d < std::chrono::seconds(1)) return std::to_string(d.count()) + " ms";
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(d).count()) + " s";
}

}  // namespace

OutboxAnalytics::OutboxAnalytics(std::filesystem::path outbox, std::string collector, bool consent, Log& log,
                                 OutboxOptions options)
    : path_(std::move(outbox)), consent_(consent), log_(log), options_(options) {
  if (!consent_) return;
  LoadOutbox();
  if (collector.empty()) return;
  if (std::string problem = HttpPoster::AddressProblem(collector); !problem.empty()) {
    log_.Write("Analytics: collector address \"" + HttpPoster::ForLog(collector) + "\" refused (" + problem +
               "); only http:// and https:// addresses are used, events stay in " + path_.string());
    return;
  }
  collector_ = std::move(collector);
  poster_ = std::make_unique<HttpPoster>(options_.connectTimeout, options_.totalTimeout);
  // What an earlier run left behind goes out without waiting for the next event.
  due_ = !entries_.empty();
  // Started last, because Run reads poster_ and collector_ without the mutex; neither may change
  // from here on.
  worker_ = std::thread([this] { Run(); });
}

OutboxAnalytics::~OutboxAnalytics() {
  {
    // Set under the mutex so the worker cannot miss it between its check and its wait, and before
    // Abort so the failure Abort causes is neither counted nor logged.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (poster_) poster_->Abort();
  if (worker_.joinable()) worker_.join();
}

std::filesystem::path OutboxAnalytics::DefaultFile() {
  return Settings::DataDir() / "analytics-outbox.jsonl";
}

// With the default options this gives 2 s, 4 s, 8 s and so on up to 256 s after the eighth
// failure, then 300 s from the ninth on.
std::chrono::milliseconds OutboxAnalytics::RetryDelay(int failuresInARow, const OutboxOptions& options) {
  auto delay = options.firstRetry;
  for (int i = 1; i < failuresInARow; ++i) {
    if (delay >= options.maxRetry / 2) return options.maxRetry;  // doubling again would only overflow
    delay *= 2;
  }
  return std::min(delay, options.maxRetry);
}

// Without consent or a worker, `done` runs on the caller's thread before this returns; otherwise
// it runs later on the worker thread.
void OutboxAnalytics::StartAsync(std::function<void(const AnalyticsResult&)> done) {
  if (!consent_) {
    if (done) done(AnalyticsConsentMissing());
    return;
  }
  if (!worker_.joinable()) {
    if (done) done({});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    startWaiters_.push_back(std::move(done));
  }
  wake_.notify_all();
}

AnalyticsResult OutboxAnalytics::Record(std::string_view name, const AnalyticsParams& params) {
  if (!consent_) return AnalyticsConsentMissing();
  std::string line = EntryLine(name, params);
  // Held over both the append and the push to entries_: a rewrite in between would rebuild the
  // file without this line.
  std::lock_guard lock(mutex_);
  AnalyticsResult result;
  // Opened anew for each event: a rewrite renames another file over this path, and a handle kept
  // open would go on writing to the replaced one.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  bool written =
      file && std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
  int error = errno;
  // fclose writes out the buffer, so a full disk may show only here. An earlier write error keeps
  // its own errno.
  if (file && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // Still sent this run if a collector takes it; it just will not survive a restart.
    result = {AnalyticsStatus::Failed,
              "Analytics: cannot write the outbox " + path_.string() + ": " + std::strerror(error)};
    log_.Write(result.message);
  }
  entries_.push_back(std::move(line));
  return result;
}

// Returns without waiting for delivery, and does not shorten a retry delay that is still running.
AnalyticsResult OutboxAnalytics::Upload() {
  if (!consent_) return AnalyticsConsentMissing();
  if (!worker_.joinable()) return {};
  {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return {};
    due_ = true;
  }
  wake_.notify_all();
  return {};
}

std::size_t OutboxAnalytics::Pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void OutboxAnalytics::LoadOutbox() {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::size_t skipped = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !IsEntry(j)) {
      // Typically the last line of a run killed in the middle of writing it.
      ++skipped;
      continue;
    }
    entries_.push_back(j.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  in.close();
  if (skipped > 0) {
    log_.Write("Analytics: skipped " + std::to_string(skipped) + " unreadable line(s) in " + path_.string());
    RewriteOutboxLocked();  // no other thread runs yet
  }
}

bool OutboxAnalytics::RewriteOutboxLocked() {
  // Written aside and renamed over, so a kill in the middle leaves the old outbox or the new one.
  std::filesystem::path temp = path_;
  temp += ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  bool ok = file != nullptr;
  for (const std::string& line : entries_) {
    if (!ok) break;
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
  }
  // Checked before the rename, so a copy whose last bytes did not get written never replaces the
  // outbox.
  if (file && std::fclose(file) != 0) ok = false;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path_, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    // The sent entries are then still on disk and go out again next run: a duplicate, not a loss.
    log_.Write("Analytics: cannot rewrite the outbox " + path_.string());
    return false;
  }
  return true;
}

void OutboxAnalytics::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Looked at before stop_, so callbacks queued before shutdown are still called.
    if (!startWaiters_.empty()) {
      auto waiters = std::move(startWaiters_);
      startWaiters_.clear();
      // A callback may call Record or Upload, which lock this mutex and would deadlock.
      lock.unlock();
      for (auto& done : waiters) {
        if (done) done({});
      }
      lock.lock();
      continue;
    }
    if (stop_) return;
    // due_ stays set while entries remain, so 120 entries at a batch size of 50 go out as 50, 50
    // and 20.
    if (entries_.empty()) due_ = false;
    if (!due_) {
      wake_.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < retryAt_) {
      wake_.wait_until(lock, retryAt_);
      continue;
    }

    // The batch is copied into the body while locked, since Record may append to entries_ during
    // the request.
    const std::size_t count = std::min(entries_.size(), options_.batchSize);
    std::string body = "[";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) body += ',';
      body += entries_[i];
    }
    body += ']';

    lock.unlock();
    HttpPostResult answer = poster_->PostJson(collector_, body);
    lock.lock();

    if (answer.Ok()) {
      // Record only appends, so the batch is still at the front.
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
      RewriteOutboxLocked();
      failuresInARow_ = 0;
    } else if (!stop_) {
      ++failuresInARow_;
      auto delay = RetryDelay(failuresInARow_, options_);
      retryAt_ = std::chrono::steady_clock::now() + delay;
      log_.Write("Analytics: upload of " + std::to_string(count) + " event(s) to " +
                 HttpPoster::ForLog(collector_) + " failed (" + answer.error + "); next try in " +
                 Readable(delay));
    }
  }
}

}  // namespace fc
