#include "platform/Analytics.h"

namespace fc {

AnalyticsResult AnalyticsConsentMissing() {
  return {AnalyticsStatus::ConsentMissing, std::string(kAnalyticsConsentMissingText)};
}

void RecordingAnalytics::StartAsync(std::function<void(const AnalyticsResult&)> done) {
  AnalyticsResult result;
  {
    std::lock_guard lock(mutex_);
    ++starts_;
    if (!consent_) {
      result = AnalyticsConsentMissing();
    } else if (!startFailure_.empty()) {
      result = {AnalyticsStatus::Failed, startFailure_};
    }
  }
  // Outside the lock: the callback may well record an event.
  if (done) done(result);
}

AnalyticsResult RecordingAnalytics::Record(std::string_view name, const AnalyticsParams& params) {
  std::lock_guard lock(mutex_);
  if (!consent_) return AnalyticsConsentMissing();
  events_.push_back({std::string(name), params});
  return {};
}

AnalyticsResult RecordingAnalytics::Upload() {
  std::lock_guard lock(mutex_);
  if (!consent_) return AnalyticsConsentMissing();
  ++uploads_;
  return {};
}

void RecordingAnalytics::SetConsent(bool given) {
  std::lock_guard lock(mutex_);
  consent_ = given;
}

void RecordingAnalytics::SetStartFailure(std::string message) {
  std::lock_guard lock(mutex_);
  startFailure_ = std::move(message);
}

std::vector<AnalyticsEvent> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int RecordingAnalytics::Uploads() const {
  std::lock_guard lock(mutex_);
  return uploads_;
}

int RecordingAnalytics::Starts() const {
  std::lock_guard lock(mutex_);
  return starts_;
}

}  // namespace fc
