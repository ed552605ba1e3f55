#pragma once
// Routines: game code that waits (seconds of game time, a frame, the end of the frame, a condition,
// another routine) written as C++20 coroutines.
//
//   Routine SaveRoutine() {
//     while (true) {
//       co_await WaitSeconds(30);
//       SavePlayerData();
//     }
//   }
//
// A routine is started on a component (Component::StartRoutine); its first step runs at once, inside the
// call that starts it, up to its first wait. It dies with its owner: when the owner's object is removed
// or its scene unloaded, the routine is destroyed where it waits and never resumed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/Time.h"

namespace fc {

class Component;
class Scheduler;

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one (same owner) and resumes when it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Refers to a started routine; stays valid (and reports not running) after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(Scheduler* s, std::uint32_t slot, std::uint32_t generation)
      : s_(s), slot_(slot), gen_(generation) {}
  bool IsRunning() const;
  explicit operator bool() const { return s_ != nullptr; }

  // Awaiting a handle waits until that routine ends (or dies with its owner).
  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  friend class Scheduler;
  Scheduler* s_ = nullptr;
  std::uint32_t slot_ = 0, gen_ = 0;
};

// ----- awaitables -----

struct WaitSeconds {
  explicit WaitSeconds(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the first check (now, then once a frame) at which `condition` holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes at the first check (now, then once a frame) at which `condition` no longer holds.
inline WaitUntil WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

struct Routine::ChildAwaiter {
  Routine child;
  std::exception_ptr error;  // lives in the parent's frame; a failing child leaves its error here
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Routine::Handle parent);
  void await_resume();
};

struct RoutineHandle::Awaiter {
  RoutineHandle target;
  bool await_ready() const { return !target.IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs the routines of one engine. Not thread-safe: everything happens on the main thread.
class Scheduler {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  using ErrorHandler = std::function<void(Component* owner, std::exception_ptr)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Game time as the frame loop sets it.
  Ticks Now() const { return now_; }
  void SetNow(Ticks t) { now_ = t; }
  void SetErrorHandler(ErrorHandler h) { onError_ = std::move(h); }

  RoutineHandle Start(Component* owner, Routine routine);

  // The frame loop's routine phase: due timers, then next-frame waits, then conditions.
  void ResumeFrame();
  // The end of the frame: routines waiting for it.
  void ResumeEndOfFrame();

  // Destroys every routine the component owns (its object is being removed).
  void KillOwnedBy(Component* owner);
  // Destroys every routine (their scene has ended).
  void KillAll();
  bool IsRunning(std::uint32_t slot, std::uint32_t gen) const;

  std::size_t LiveCount() const { return live_; }

  // Used by the awaitables.
  void WaitTicks(std::uint32_t slot, Ticks ticks);
  void WaitNextFrame(std::uint32_t slot);
  void WaitEndOfFrame(std::uint32_t slot);
  void WaitCondition(std::uint32_t slot, std::function<bool()> condition);
  void WaitRoutine(std::uint32_t slot, std::uint32_t targetSlot, std::uint32_t targetGen);
  // Starts `child` for the routine in `parentSlot`; true when the child is still running afterwards.
  bool StartChild(std::uint32_t parentSlot, Routine child, std::exception_ptr* childError);

 private:
  struct Ref {
    std::uint32_t slot, gen;
  };
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t gen = 1;
    bool live = false;
    bool running = false;  // inside resume right now
    std::vector<Ref> waiters;
    std::exception_ptr* parentError = nullptr;  // where a child's error goes when it fails
    bool hasParent = false;
    std::uint32_t prevOwned = kNone, nextOwned = kNone;
  };

  struct Condition {
    Ref ref;
    std::function<bool()> fn;
  };

  std::uint32_t Allocate(Component* owner, Routine::Handle h);
  void Resume(Ref r);
  void Step(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  void Free(std::uint32_t slot);
  void Drain();
  bool Valid(Ref r) const {
    return r.slot < slots_.size() && slots_[r.slot].live && slots_[r.slot].gen == r.gen;
  }
  void LinkOwned(std::uint32_t slot);
  void UnlinkOwned(std::uint32_t slot);

  Ticks now_ = 0;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  // Timed waits by the tick they end at; within a tick in the order they began. Routines mostly wait
  // whole frames, so a few buckets hold many routines each.
  std::map<Ticks, std::vector<Ref>> timers_;
  std::vector<std::vector<Ref>> spareBuckets_;
  std::vector<Ref> nextFrame_, thisFrame_;
  std::vector<Ref> endOfFrame_, endOfFrameNow_;
  std::vector<Condition> conditions_, conditionsNow_;
  std::vector<Ref> ready_;  // resumed within the current step (a finished routine's waiters)
  std::size_t live_ = 0;
  int depth_ = 0;
  ErrorHandler onError_;
};

}  // namespace fc
