// The game manager's two ways into the analytics service: starting it, and sending a named event.
#include "game/MainField.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace fc {

void MainField::InitServices() {
  Analytics* a = GetEngine().Svc().analytics;
  if (!a) return;
  Log* log = &GetLog();
  // The callback may come from the service's own thread: it touches the log only, never game state.
  a->StartAsync([log](const AnalyticsResult& r) {
    if (r.status == AnalyticsStatus::ConsentMissing)
      log->Write(r.message);
    else if (r.status == AnalyticsStatus::Failed)
      log->Write("Analytics start-up failed: " + r.message);
  });
}

namespace {
void Report(Log& log, const AnalyticsResult& r) {
  // No failure of the service reaches the caller: a missing consent is written as the service words
  // it, anything else with a note of what failed.
  if (r.status == AnalyticsStatus::ConsentMissing)
    log.Write(r.message);
  else if (r.status == AnalyticsStatus::Failed)
    log.Write("Analytics event failed: " + r.message);
}
}  // namespace

void MainField::SendEvent(const std::string& eventName) {
  SendEvent(eventName, AnalyticsParams{});
}

void MainField::SendEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
  Analytics* a = GetEngine().Svc().analytics;
  if (!a) return;
  AnalyticsResult r = a->Record(eventName, eventParams);
  if (r.status != AnalyticsStatus::Ok) {
    Report(GetLog(), r);
    return;
  }
  Report(GetLog(), a->Upload());
}

void MainField::DescribeAnalytics(TypeBuilder<MainField>& t) {
  t.Op("InitServices", &MainField::InitServices)
      .Op("SendEvent", static_cast<void (MainField::*)(const std::string&)>(&MainField::SendEvent));
}

}  // namespace fc
