#pragma once
// The analytics service the game reports player actions to, and an in-memory one for tests and
// scripted runs. The real service (outbox file plus upload) lives in platform/net/OutboxAnalytics.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fc {

enum class AnalyticsStatus { Ok, ConsentMissing, Failed };

struct AnalyticsResult {
  AnalyticsStatus status = AnalyticsStatus::Ok;
  std::string message;  // the failure's full text; empty when Ok
};

using AnalyticsValue = std::variant<std::int64_t, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  bool operator==(const AnalyticsEvent&) const = default;
};

// Every implementation fails with this exact text when the player has not agreed, so the game's log
// reads the same whichever service runs.
inline constexpr std::string_view kAnalyticsConsentMissingText =
    "ConsentCheckException: the player has not given consent to analytics";

AnalyticsResult AnalyticsConsentMissing();

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Begins the start-up and returns at once; `done` is called once, from any thread, when it completes
  // or fails.
  virtual void StartAsync(std::function<void(const AnalyticsResult&)> done) = 0;
  virtual AnalyticsResult Record(std::string_view name,
                                 const AnalyticsParams& params) = 0;  // params may be empty
  // Asks for everything recorded to be uploaded now; never blocks on the network.
  virtual AnalyticsResult Upload() = 0;
};

// Keeps recorded events in memory. Without consent it behaves as the real service does: every call
// reports ConsentMissing and nothing is kept. `done` of StartAsync is called at once, on the caller's
// thread, so scripted runs stay deterministic.
class RecordingAnalytics final : public Analytics {
 public:
  void StartAsync(std::function<void(const AnalyticsResult&)> done) override;
  AnalyticsResult Record(std::string_view name, const AnalyticsParams& params) override;
  AnalyticsResult Upload() override;

  void SetConsent(bool given);
  // Makes later start-ups fail with `message` (status Failed), as a broken service would; an empty
  // message lets them succeed again. Missing consent still takes precedence.
  void SetStartFailure(std::string message);

  std::vector<AnalyticsEvent> Events() const;
  int Uploads() const;
  int Starts() const;  // start-ups begun, whatever their outcome

 private:
  mutable std::mutex mutex_;
  bool consent_ = true;
  std::string startFailure_;
  std::vector<AnalyticsEvent> events_;
  int uploads_ = 0;
  int starts_ = 0;
};

}  // namespace fc
