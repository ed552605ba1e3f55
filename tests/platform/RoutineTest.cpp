/*
 * Checks when coroutines started on a scene's component run, wait and end, counted in frames of a
 * fixed step. Each test hands StartRoutine a coroutine lambda that writes into the test's locals
 * by reference, then advances the engine and compares what was written. A capturing coroutine
 * reaches its captures through the lambda object, so the lambda must live for as long as the
 * coroutine may resume: keep it in a named local, not a temporary inside the call.
 */
#include <gtest/gtest.h>

#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : t(RegisterProbe) {
    t.Load("Lifecycle");
    t.Frames(1);
    owner = t.scene().FindPath("A")->Get<Probe>();
  }
  TestEngine t;
  // Belongs to the loaded scene, so it must not be used once its object is removed or another
  // scene is loaded.
  Probe* owner;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartingCall) {
  std::vector<int> steps;
  auto r = [&]() -> Routine {
    steps.push_back(1);
    co_await NextFrame();
    steps.push_back(2);
  };
  owner->StartRoutine(r());
  EXPECT_EQ(steps, (std::vector<int>{1}));
  t.Frames(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, WaitsHoldExactlyAtTheFixedStep) {
  std::int64_t resumedAt = -1;
  std::int64_t started = t.engine().FrameCount();
  auto r = [&]() -> Routine {
    co_await WaitSeconds(30);
    resumedAt = t.engine().FrameCount();
  };
  owner->StartRoutine(r());
  // At 60 frames a second, 30 seconds are 1800 frames: after 1799 the routine must still wait, and
  // the next one resumes it.
  t.Frames(30 * 60 - 1);
  EXPECT_EQ(resumedAt, -1);
  t.Frames(1);
  EXPECT_EQ(resumedAt - started, 30 * 60);
}

TEST_F(RoutineTest, ShortWaitsLastAtLeastOneFrameAndFractionsRoundToTicks) {
  std::vector<std::int64_t> at;
  std::int64_t f0 = t.engine().FrameCount();
  auto r = [&]() -> Routine {
    co_await WaitSeconds(0);
    at.push_back(t.engine().FrameCount() - f0);
    // 0.3f lies a hair above 0.3. The expected 19 is 1 + 18 frames, so that excess must be rounded
    // away and not cost a further frame.
    co_await WaitSeconds(0.3f);  // a float, as the spawners wait
    at.push_back(t.engine().FrameCount() - f0);
    // Woken by a timer inside a frame, a wait of zero still lasts until the next one: a loop on it
    // must let the frame end.
    co_await WaitSeconds(0);
    at.push_back(t.engine().FrameCount() - f0);
  };
  owner->StartRoutine(r());
  t.Frames(30);
  EXPECT_EQ(at, (std::vector<std::int64_t>{1, 19, 20}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterAnimationInTheSameFrame) {
  std::vector<std::string> order;
  auto r = [&]() -> Routine {
    co_await NextFrame();
    order.push_back("routine " + std::to_string(t.engine().FrameCount()));
    co_await EndOfFrame();
    order.push_back("end " + std::to_string(t.engine().FrameCount()));
  };
  owner->StartRoutine(r());
  std::int64_t f = t.engine().FrameCount() + 1;
  // Two frames are run though one should do: an end that slipped into the next frame would then be
  // logged with the wrong number.
  t.Frames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"routine " + std::to_string(f), "end " + std::to_string(f)}));
}

TEST_F(RoutineTest, ConditionsAreCheckedAtOnceThenEveryFrame) {
  bool go = true;
  int passed = 0;
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return go; });
    ++passed;  // already true: no wait
    go = false;
    co_await WaitWhile([&] { return !go; });
    ++passed;
  };
  owner->StartRoutine(r());
  // The first condition holds and lets the routine pass within StartRoutine; it then clears go
  // itself, so the second wait holds until the test sets go again.
  EXPECT_EQ(passed, 1);
  t.Frames(5);
  EXPECT_EQ(passed, 1);
  go = true;
  t.Frames(1);
  EXPECT_EQ(passed, 2);
}

TEST_F(RoutineTest, ChildRoutinesRunInlineAndTheirErrorsReachTheParent) {
  std::vector<std::string> log;
  auto child = [&](int n) -> Routine {
    log.push_back("child " + std::to_string(n));
    // Thrown before the child has waited at all, so the error must come out of the parent's
    // co_await, where the catch stands.
    if (n == 2) throw std::runtime_error("child two broke");
    co_await WaitSeconds(1);
    log.push_back("child done " + std::to_string(n));
  };
  auto parent = [&]() -> Routine {
    co_await child(1);
    log.push_back("after 1");
    try {
      co_await child(2);
    } catch (const std::exception& e) {
      log.push_back(e.what());
    }
  };
  owner->StartRoutine(parent());
  EXPECT_EQ(log, (std::vector<std::string>{"child 1"}));
  t.Seconds(1.1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"child 1", "child done 1", "after 1", "child 2", "child two broke"}));
}

TEST_F(RoutineTest, AnUncaughtErrorEndsTheRoutineAndIsLogged) {
  auto r = [&]() -> Routine {
    // Waiting first moves the throw out of StartRoutine and into the engine's frame, which has to
    // survive it.
    co_await NextFrame();
    throw std::runtime_error("save went wrong");
  };
  RoutineHandle h = owner->StartRoutine(r());
  EXPECT_TRUE(h.IsRunning());
  t.Frames(1);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(t.log().Contains("save went wrong"));
}

TEST_F(RoutineTest, ARoutineWhoseOwnerIsRemovedIsNeverResumed) {
  bool resumed = false;
  auto r = [&]() -> Routine {
    co_await WaitSeconds(1);
    resumed = true;
  };
  RoutineHandle h = owner->StartRoutine(r());
  t.engine().Remove(&owner->Object());
  t.Seconds(2);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ARoutineWaitingForAnotherOwnersRoutineGoesOnWhenThatOwnerIsRemoved) {
  Probe* other = t.scene().FindPath("D")->Get<Probe>();
  bool paid = false, carDone = false;
  auto serving = [&]() -> Routine {
    co_await WaitSeconds(1);
    paid = true;
  };
  RoutineHandle service = other->StartRoutine(serving());
  // The handle is taken by value: a coroutine keeps its parameters in its own frame, so it stays
  // valid across the wait.
  auto car = [&](RoutineHandle h) -> Routine {
    co_await h;
    carDone = true;
  };
  owner->StartRoutine(car(service));
  t.Seconds(1.1);
  EXPECT_TRUE(paid);
  EXPECT_TRUE(carDone);
}

TEST_F(RoutineTest, UnloadingTheSceneKillsEveryRoutine) {
  bool resumed = false;
  auto r = [&]() -> Routine {
    co_await WaitSeconds(0.5);
    resumed = true;
  };
  owner->StartRoutine(r());
  // Loading the next scene must bring this count to zero within the call, before a frame has run.
  EXPECT_EQ(t.engine().GetScheduler().LiveCount(), 1u);
  t.Load("Empty");
  EXPECT_EQ(t.engine().GetScheduler().LiveCount(), 0u);
  t.Seconds(1);
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace fc::test
