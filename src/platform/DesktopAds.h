#pragma once
// The advertising service of the desktop build. The desktop has no ad network to register with: the
// start-up checks the game identifier on a thread of its own, as a phone's service contacts its
// server off the main thread, and its outcome is told to the listeners on the main thread by Dispatch.
// It shows no ads.
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Ads.h"

namespace fc {

class DesktopAds final : public Ads {
 public:
  DesktopAds() = default;
  ~DesktopAds() override;
  DesktopAds(const DesktopAds&) = delete;
  DesktopAds& operator=(const DesktopAds&) = delete;

  bool IsInitialized() const override;
  bool IsSupported() const override { return true; }
  void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
  void Forget(AdsInitializationListener* listener) override;
  void Dispatch() override;

  // The identifier the desktop accepts: 1 to 64 characters of letters, digits, '-', '_' and '.'.
  static bool IsValidGameId(const std::string& gameId);
  // Waits for a start-up under way to reach its outcome (Dispatch still tells the listeners).
  void WaitForStartUp();
  bool TestMode() const;

 private:
  struct Outcome {
    bool ok = false;
    AdsInitializationError error = AdsInitializationError::Unknown;
    std::string message;
  };

  mutable std::mutex mutex_;
  std::thread worker_;
  std::optional<Outcome> outcome_;  // set by the worker, taken by Dispatch
  bool starting_ = false;           // main thread only
  bool initialized_ = false;        // under mutex_: read by IsInitialized from any thread
  bool testMode_ = false;
  std::vector<AdsInitializationListener*> listeners_;  // main thread only
};

}  // namespace fc
