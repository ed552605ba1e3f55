/*
 * Reaches the scene, log and scheduler through the object and engine pointers, and sets the window
 * in which frame steps are passed over.
 */
#include "platform/Component.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {

Component::~Component() = default;

Scene& Component::GetScene() const {
  return object_->GetScene();
}
Log& Component::GetLog() const {
  return *GetEngine().Svc().log;
}

const std::string& Component::TypeName() const {
  static const std::string unnamed = "Component";
  return type_ ? type_->name : unnamed;
}

bool Component::IsActive() const {
  return object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetEngine().GetScheduler().Start(this, std::move(routine));
}

namespace {
const int kNothingWatched = 0;
}  // namespace

void Component::SleepFrames(std::int64_t frames, const int* watch) {
  if (frames <= 0) return;
  const std::int64_t now = GetEngine().FrameCount();
  // At frame 100, SleepFrames(3) stores 104, so frames 101 to 103 are passed over; a sum that
  // would overflow becomes the maximum.
  sleepUntil_ = frames > std::numeric_limits<std::int64_t>::max() - now - 1
                    ? std::numeric_limits<std::int64_t>::max()
                    : now + frames + 1;
  // Without a watch this points at a constant, so comparing with sleepValue_ needs no null check.
  sleepWatch_ = watch ? watch : &kNothingWatched;
  sleepValue_ = *sleepWatch_;
}

}  // namespace fc
