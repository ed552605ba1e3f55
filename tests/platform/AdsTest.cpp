/*
 * Checks that starting the ads and telling the result are separate steps. Initialize begins the
 * start-up and takes a listener, WaitForStartUp lets it finish, and Dispatch then calls the
 * listeners and, after a success, IsInitialized gives true. Listener counts the calls, so a result
 * that is missing or told twice shows up.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/DesktopAds.h"

namespace fc {
namespace {

struct Listener final : AdsInitializationListener {
  int completed = 0, failed = 0;
  AdsInitializationError error = AdsInitializationError::Unknown;
  // Set by both callbacks, so a test can compare the telling thread with its own.
  std::thread::id thread;
  void OnInitializationComplete() override {
    ++completed;
    thread = std::this_thread::get_id();
  }
  void OnInitializationFailed(AdsInitializationError e, const std::string&) override {
    ++failed;
    error = e;
    thread = std::this_thread::get_id();
  }
};

TEST(DesktopAds, TheOutcomeIsToldByDispatchOnTheCallingThreadOnly) {
  DesktopAds ads;
  Listener first, second;
  ads.Initialize("forecourt-desktop", true, &first);
  ads.Initialize("forecourt-desktop", true, &second);  // under way: only joins
  ads.WaitForStartUp();
  EXPECT_EQ(first.completed, 0);  // finished on its thread, but not told yet
  EXPECT_FALSE(ads.IsInitialized());
  ads.Dispatch();
  EXPECT_EQ(first.completed, 1);
  EXPECT_EQ(second.completed, 1);
  EXPECT_EQ(first.thread, std::this_thread::get_id());
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.TestMode());
  ads.Dispatch();
  EXPECT_EQ(first.completed, 1);
}

TEST(DesktopAds, ABadGameIdFailsAndAForgottenListenerIsNotTold) {
  DesktopAds ads;
  Listener gone, told;
  ads.Initialize("", false, &gone);
  ads.Initialize("", false, &told);
  // Forgotten before Dispatch, so neither count of this listener may move, while the other one
  // waiting for the same failed start is told.
  ads.Forget(&gone);
  ads.WaitForStartUp();
  ads.Dispatch();
  EXPECT_EQ(gone.failed + gone.completed, 0);
  EXPECT_EQ(told.failed, 1);
  EXPECT_EQ(told.error, AdsInitializationError::InvalidArgument);
  EXPECT_FALSE(ads.IsInitialized());
  // A failed start may be tried again.
  ads.Initialize("forecourt-desktop", false, &told);
  ads.WaitForStartUp();
  ads.Dispatch();
  EXPECT_EQ(told.completed, 1);
}

TEST(DesktopAds, GameIds) {
  EXPECT_TRUE(DesktopAds::IsValidGameId("forecourt-desktop"));
  EXPECT_TRUE(DesktopAds::IsValidGameId("5_431.2"));
  EXPECT_FALSE(DesktopAds::IsValidGameId(""));
  EXPECT_FALSE(DesktopAds::IsValidGameId("two words"));
  // Plain letters throughout, so it is the length of 65 that is refused.
  EXPECT_FALSE(DesktopAds::IsValidGameId(std::string(65, 'a')));
  EXPECT_FALSE(DesktopAds::IsValidGameId("line\nbreak"));
}

}  // namespace
}  // namespace fc
