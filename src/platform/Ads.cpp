#include "platform/Ads.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Clock.h"

namespace fc {

std::string_view AdsErrorText(AdsInitializationError error) {
  switch (error) {
    case AdsInitializationError::InternalError:
      return "INTERNAL_ERROR";
    case AdsInitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    default:
      return "UNKNOWN";
  }
}

void ScriptedAds::SetMode(Mode mode, double seconds) {
  mode_ = mode;
  after_ = seconds;
}

void ScriptedAds::Reset() {
  starting_ = false;
  initialized_ = false;
  listeners_.clear();
  gameId_.clear();
  testMode_ = false;
}

void ScriptedAds::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
  if (listener) listeners_.push_back(listener);
  if (starting_ || initialized_) return;
  starting_ = true;
  ++starts_;
  gameId_ = gameId;
  testMode_ = testMode;
  auto wait = std::chrono::microseconds(std::llround((mode_ == Mode::ReadyAfter ? after_ : 0) * 1e6));
  readyAt_ = clock_.Now() + wait;
}

void ScriptedAds::Forget(AdsInitializationListener* listener) {
  std::erase(listeners_, listener);
}

void ScriptedAds::Dispatch() {
  if (!starting_ || mode_ == Mode::Unsupported || clock_.Now() < readyAt_) return;
  starting_ = false;
  std::vector<AdsInitializationListener*> told;
  told.swap(listeners_);
  if (mode_ == Mode::Fail) {
    for (auto* l : told)
      l->OnInitializationFailed(AdsInitializationError::InternalError, "the script made the start fail");
    return;
  }
  initialized_ = true;
  for (auto* l : told) l->OnInitializationComplete();
}

}  // namespace fc
