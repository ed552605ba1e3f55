#pragma once
// The advertising service as the game uses it: it is only started, and the welcome-back screen waits for
// it to be ready. Completion and failure are told to a listener on the main thread, during a frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace fc {

class Clock;

enum class AdsInitializationError { InternalError, InvalidArgument, Unknown };
// "INTERNAL_ERROR", "INVALID_ARGUMENT", "UNKNOWN": the kind as the game's log writes it.
std::string_view AdsErrorText(AdsInitializationError error);

class AdsInitializationListener {
 public:
  virtual ~AdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class Ads {
 public:
  virtual ~Ads() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSupported() const = 0;
  // Begins the start-up and returns at once; `listener` is told of the outcome by Dispatch. While a
  // start-up is under way another call only adds its listener to the ones that will be told.
  virtual void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) = 0;
  // A listener that goes away before it was told (its scene ended) is forgotten.
  virtual void Forget(AdsInitializationListener* listener) = 0;
  // Tells the listeners of a start-up that has ended. The engine calls it once a frame, on the main
  // thread; nothing else calls listeners.
  virtual void Dispatch() = 0;
};

// For tests and scripted runs: the start-up ends as the script said (at the next frame, once the clock
// has run a number of seconds, with a failure, or not at all because the device is not supported).
class ScriptedAds final : public Ads {
 public:
  enum class Mode { Ready, ReadyAfter, Fail, Unsupported };
  explicit ScriptedAds(const Clock& clock) : clock_(clock) {}

  void SetMode(Mode mode, double seconds = 0);
  // A new process: nothing started, nothing initialised.
  void Reset();
  // What the game asked for, for checks.
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  int Starts() const { return starts_; }

  bool IsInitialized() const override { return initialized_; }
  bool IsSupported() const override { return mode_ != Mode::Unsupported; }
  void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) override;
  void Forget(AdsInitializationListener* listener) override;
  void Dispatch() override;

 private:
  const Clock& clock_;
  Mode mode_ = Mode::Ready;
  double after_ = 0;
  bool starting_ = false;
  bool initialized_ = false;
  UtcTime readyAt_{};
  std::vector<AdsInitializationListener*> listeners_;
  std::string gameId_;
  bool testMode_ = false;
  int starts_ = 0;
};

}  // namespace fc
