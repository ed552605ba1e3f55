/*
 * Runs coroutines in numbered slots and resumes each when what it waits for has come. An
 * awaitable's await_suspend files the routine as a slot and generation pair, in a queue or in
 * another routine's waiter list; ResumeFrame and ResumeEndOfFrame work the queues off through
 * Resume and Step. When a coroutine is done, Finish frees its slot and moves its waiters to
 * ready_, which Drain empties after the outermost step. Free raises the generation, so pairs left
 * behind by a dead routine fail Valid and are skipped.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <cassert>

#include "platform/Component.h"

namespace fc {

namespace {
// Works only for a started routine: Allocate sets the promise's scheduler pointer, which is null
// until then.
Scheduler& Of(Routine::Handle h) {
  return *h.promise().scheduler;
}
}  // namespace

Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

// Returning false lets the parent continue without suspending; await_resume then still rethrows an
// error from the child's first step.
bool Routine::ChildAwaiter::await_suspend(Routine::Handle parent) {
  return Of(parent).StartChild(parent.promise().slot, std::move(child), &error);
}

void Routine::ChildAwaiter::await_resume() {
  if (error) std::rethrow_exception(error);
}

bool RoutineHandle::IsRunning() const {
  return s_ && s_->IsRunning(slot_, gen_);
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const {
  return Awaiter{*this};
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
  Of(h).WaitRoutine(h.promise().slot, target.slot_, target.gen_);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  Of(h).WaitTicks(h.promise().slot, SecondsToTicks(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const {
  Of(h).WaitNextFrame(h.promise().slot);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  Of(h).WaitEndOfFrame(h.promise().slot);
}
void WaitUntil::await_suspend(Routine::Handle h) {
  Of(h).WaitCondition(h.promise().slot, std::move(condition));
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
  KillAll();
}

void Scheduler::KillAll() {
  // The slots stay, with raised generations, so old handles report not running even after a slot
  // is reused.
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) Free(i);
  timers_.clear();
  nextFrame_.clear();
  endOfFrame_.clear();
  conditions_.clear();
  ready_.clear();
}

std::uint32_t Scheduler::Allocate(Component* owner, Routine::Handle h) {
  std::uint32_t i;
  if (!freeSlots_.empty()) {
    i = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    i = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[i];
  s.handle = h;
  s.owner = owner;
  s.live = true;
  s.running = false;
  s.waiters.clear();
  s.parentError = nullptr;
  s.hasParent = false;
  s.prevOwned = s.nextOwned = kNone;
  h.promise().scheduler = this;
  h.promise().slot = i;
  LinkOwned(i);
  ++live_;
  return i;
}

// Puts the slot at the head of its owner's list. Links are indices, because slots_ may move its
// elements when it grows.
void Scheduler::LinkOwned(std::uint32_t slot) {
  Component* owner = slots_[slot].owner;
  if (!owner) return;
  slots_[slot].nextOwned = owner->routineHead_;
  if (owner->routineHead_ != kNone) slots_[owner->routineHead_].prevOwned = slot;
  owner->routineHead_ = slot;
}

void Scheduler::UnlinkOwned(std::uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.owner) return;
  if (s.prevOwned != kNone)
    slots_[s.prevOwned].nextOwned = s.nextOwned;
  else
    s.owner->routineHead_ = s.nextOwned;
  if (s.nextOwned != kNone) slots_[s.nextOwned].prevOwned = s.prevOwned;
  s.prevOwned = s.nextOwned = kNone;
}

// The frame is destroyed last: destructors of its locals may call back into the scheduler and must
// find the slot already released.
void Scheduler::Free(std::uint32_t slot) {
  UnlinkOwned(slot);
  Slot& s = slots_[slot];
  Routine::Handle h = s.handle;
  s.handle = {};
  s.live = false;
  ++s.gen;
  s.owner = nullptr;
  s.waiters.clear();
  freeSlots_.push_back(slot);
  --live_;
  if (h) h.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t i = Allocate(owner, h);
  // Read before the first step, which may already end the routine. If gen is 1 here, Free makes it
  // 2 and the returned handle reports not running.
  std::uint32_t gen = slots_[i].gen;
  Step(i);
  Drain();
  return RoutineHandle(this, i, gen);
}

bool Scheduler::StartChild(std::uint32_t parentSlot, Routine child, std::exception_ptr* childError) {
  Routine::Handle h = child.Release();
  if (!h) return false;
  Component* owner = slots_[parentSlot].owner;
  std::uint32_t parentGen = slots_[parentSlot].gen;
  std::uint32_t i = Allocate(owner, h);
  std::uint32_t gen = slots_[i].gen;
  slots_[i].hasParent = true;
  slots_[i].parentError = childError;
  Step(i);
  if (!IsRunning(i, gen)) return false;  // finished in its first step: the parent goes straight on
  // Registered only after the first step; otherwise a child that ends at once would queue a parent
  // that is also going straight on.
  slots_[i].waiters.push_back({parentSlot, parentGen});
  return true;
}

// The code reaches the slot by index each time, since the resumed routine may start others and
// make slots_ reallocate.
void Scheduler::Step(std::uint32_t slot) {
  slots_[slot].running = true;
  Routine::Handle h = slots_[slot].handle;
  ++depth_;
  h.resume();
  --depth_;
  slots_[slot].running = false;
  // final_suspend keeps the finished frame alive, so done() and the stored error can still be
  // read.
  if (h.done()) Finish(slot);
}

void Scheduler::Finish(std::uint32_t slot) {
  // Everything needed later is copied out first, because Free resets the slot and destroys the
  // promise.
  Slot& s = slots_[slot];
  std::exception_ptr error = s.handle.promise().error;
  std::vector<Ref> waiters = std::move(s.waiters);
  std::exception_ptr* parentError = s.parentError;
  bool hasParent = s.hasParent;
  Component* owner = s.owner;
  Free(slot);
  if (error) {
    if (hasParent && parentError)
      *parentError = error;  // rethrown in the parent where it awaits the child
    else if (onError_)
      onError_(owner, error);
  }
  for (Ref w : waiters) ready_.push_back(w);
}

void Scheduler::Resume(Ref r) {
  if (!Valid(r) || slots_[r.slot].running) return;
  Step(r.slot);
}

void Scheduler::Drain() {
  if (depth_ != 0) return;  // the outermost step drains
  while (!ready_.empty()) {
    std::vector<Ref> batch;
    // Resumed routines may add to ready_, so a batch is taken out first and the loop repeats until
    // nothing new arrives.
    batch.swap(ready_);
    for (Ref r : batch) Resume(r);
  }
}

bool Scheduler::IsRunning(std::uint32_t slot, std::uint32_t gen) const {
  return Valid({slot, gen});
}

void Scheduler::WaitTicks(std::uint32_t slot, Ticks ticks) {
  // Even a wait of zero lasts until the next frame.
  if (ticks < 1) ticks = 1;
  // With now_ at 100 and a wait of 0, the key is 101. A new bucket takes over the emptied storage
  // of a spent one to save an allocation.
  auto [it, fresh] = timers_.try_emplace(now_ + ticks);
  if (fresh && !spareBuckets_.empty()) {
    it->second.swap(spareBuckets_.back());
    spareBuckets_.pop_back();
  }
  it->second.push_back({slot, slots_[slot].gen});
}

void Scheduler::WaitNextFrame(std::uint32_t slot) {
  nextFrame_.push_back({slot, slots_[slot].gen});
}

void Scheduler::WaitEndOfFrame(std::uint32_t slot) {
  endOfFrame_.push_back({slot, slots_[slot].gen});
}

void Scheduler::WaitCondition(std::uint32_t slot, std::function<bool()> condition) {
  conditions_.push_back({{slot, slots_[slot].gen}, std::move(condition)});
}

void Scheduler::WaitRoutine(std::uint32_t slot, std::uint32_t targetSlot, std::uint32_t targetGen) {
  Ref me{slot, slots_[slot].gen};
  if (!Valid({targetSlot, targetGen})) {
    ready_.push_back(me);
    return;
  }
  slots_[targetSlot].waiters.push_back(me);
}

void Scheduler::ResumeFrame() {
  // Each bucket leaves the map before its routines resume, as they may add timers. Those end at
  // now_ + 1 or later, so they don't prolong this loop.
  while (!timers_.empty() && timers_.begin()->first <= now_) {
    std::vector<Ref> due = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    for (Ref r : due) {
      Resume(r);
      Drain();
    }
    due.clear();
    spareBuckets_.push_back(std::move(due));
  }
  // Swapping first means a routine that waits for the next frame again lands in the other list,
  // not in the one being walked.
  thisFrame_.swap(nextFrame_);
  for (Ref r : thisFrame_) {
    Resume(r);
    Drain();
  }
  thisFrame_.clear();
  conditionsNow_.swap(conditions_);
  for (auto& c : conditionsNow_) {
    // Checked before the call, since the condition may refer to locals of a frame that is already
    // destroyed.
    if (!Valid(c.ref)) continue;
    if (c.fn()) {
      Resume(c.ref);
      Drain();
    } else {
      conditions_.push_back(std::move(c));
    }
  }
  conditionsNow_.clear();
}

void Scheduler::ResumeEndOfFrame() {
  endOfFrameNow_.swap(endOfFrame_);
  for (Ref r : endOfFrameNow_) {
    Resume(r);
    Drain();
  }
  endOfFrameNow_.clear();
}

void Scheduler::KillOwnedBy(Component* owner) {
  std::vector<std::uint32_t> owned;
  // Collected up front because Free clears the links this walk follows.
  for (std::uint32_t i = owner->routineHead_; i != kNone; i = slots_[i].nextOwned) owned.push_back(i);
  for (std::uint32_t i : owned) {
    // Destroying a coroutine that is not suspended is undefined, so a routine must not bring about
    // this call for its own owner during its step.
    assert(!slots_[i].running);
    // Routines of other owners that wait for this one go on in the next frame.
    for (Ref w : slots_[i].waiters) nextFrame_.push_back(w);
    Free(i);
  }
}

}  // namespace fc
