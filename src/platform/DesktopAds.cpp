/*
 * Runs start-up on a worker thread that checks the identifier and leaves an outcome under the
 * mutex. Dispatch later takes that outcome and tells the listeners on its caller's thread, so
 * nothing is reported until it is called.
 */
#include "platform/DesktopAds.h"

#include <algorithm>

namespace fc {

DesktopAds::~DesktopAds() {
  // Destroying a joinable std::thread ends the program, and the worker still uses this object.
  if (worker_.joinable()) worker_.join();
}

bool DesktopAds::IsValidGameId(const std::string& gameId) {
  if (gameId.empty() || gameId.size() > 64) return false;
  return std::all_of(gameId.begin(), gameId.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

bool DesktopAds::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool DesktopAds::TestMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

void DesktopAds::Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener) {
  if (listener) listeners_.push_back(listener);
  // starting_ stays true until Dispatch takes the outcome, so a second call meanwhile adds its
  // listener but starts no second worker.
  if (starting_ || IsInitialized()) return;
  starting_ = true;
  if (worker_.joinable()) worker_.join();  // an earlier start that failed has ended long ago
  worker_ = std::thread([this, gameId, testMode] {
    Outcome o;
    if (!IsValidGameId(gameId)) {
      o.error = AdsInitializationError::InvalidArgument;
      o.message = "the game identifier must be 1 to 64 letters, digits, '-', '_' or '.'";
    } else {
      o.ok = true;
    }
    std::lock_guard lock(mutex_);
    if (o.ok) testMode_ = testMode;
    outcome_ = std::move(o);
  });
}

void DesktopAds::Forget(AdsInitializationListener* listener) {
  std::erase(listeners_, listener);
}

void DesktopAds::WaitForStartUp() {
  if (worker_.joinable()) worker_.join();
}

void DesktopAds::Dispatch() {
  if (!starting_) return;
  Outcome o;
  {
    std::lock_guard lock(mutex_);
    if (!outcome_) return;
    o = std::move(*outcome_);
    outcome_.reset();
    // Initialised from the frame its listeners hear of it, so that the game never sees one without the other.
    if (o.ok) initialized_ = true;
  }
  // Cleared, and the list swapped out, before the callbacks and outside the lock: a listener may
  // ask IsInitialized, or call Initialize again after a failure, without deadlock or disturbing
  // this loop.
  starting_ = false;
  std::vector<AdsInitializationListener*> told;
  told.swap(listeners_);
  for (auto* l : told) {
    if (o.ok)
      l->OnInitializationComplete();
    else
      l->OnInitializationFailed(o.error, o.message);
  }
}

}  // namespace fc
