#pragma once
// A component: a piece of behaviour or data on a scene object, run by the engine's lifecycle.
//
// Lifecycle, as the engine runs it:
//  - creation step (OnCreate): the first time the object is active in the hierarchy, at once inside the
//    call that activates it, or, for a newly loaded scene, for every active object as the scene loads;
//  - start step (OnStart): before the object's first frame; for a newly loaded scene only after every
//    creation step of that scene;
//  - per-frame step (OnFrame) for components that asked for it, while active;
//  - OnActivate/OnDeactivate each time the object becomes active or inactive in the hierarchy;
//  - OnRemove when the object is removed or its scene unloaded (only if it was created);
//  - OnAppPause when the app goes to the background (true) and comes back (false).
#include <cstdint>
#include <string>

#include "platform/Routine.h"

namespace fc {

class SceneObject;
class Scene;
class Engine;
class Log;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  // (Kept beside the object: every car asks for the frame's time step every frame.)
  Engine& GetEngine() const { return *engine_; }
  Log& GetLog() const;
  const TypeInfo* Type() const { return type_; }
  const std::string& TypeName() const;

  bool Created() const { return created_; }
  bool Started() const { return started_; }
  // The object this component sits on is active in the hierarchy.
  bool IsActive() const;

  // Starts a routine owned by this component; its first step runs before this returns.
  RoutineHandle StartRoutine(Routine routine);

  // Its frame steps run again from the next one on, if they were asleep (see SleepFrames): something
  // from outside has changed what they read.
  void WakeUp() { sleepUntil_ = 0; }

 protected:
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnAnimate(float /*deltaSeconds*/) {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnRemove() {}
  virtual void OnAppPause(bool /*paused*/) {}

  // Call in the constructor: the engine runs OnFrame every frame (most components never need it).
  void WantFrames() { wantsFrames_ = true; }
  // Call in the constructor: the engine runs OnAnimate in the animation phase of every frame.
  void WantAnimation() { wantsAnimation_ = true; }
  // From a frame step: the next `frames` frame steps would do nothing at all (no change anywhere, no log
  // line, nothing thrown), for as long as `*watch` keeps the value it has now (none: nullptr), so the
  // engine passes over them. Only for what this component's own steps read: whatever else can change
  // that wakes it (WakeUp), and so does any operation called on it or any field a script sets.
  void SleepFrames(std::int64_t frames, const int* watch = nullptr);

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Scheduler;
  friend class Engine;
  friend class Registry;

  SceneObject* object_ = nullptr;
  // Its frame steps are passed over before this frame of the engine's count, while *sleepWatch_ is
  // sleepValue_ (beside the flags the frame loop reads anyway).
  std::int64_t sleepUntil_ = 0;
  const int* sleepWatch_ = nullptr;
  int sleepValue_ = 0;
  Engine* engine_ = nullptr;  // the object's scene's
  const TypeInfo* type_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  bool enabledNow_ = false;  // OnActivate ran and OnDeactivate has not since
  bool wantsFrames_ = false;
  bool wantsAnimation_ = false;
  std::uint32_t routineHead_ = Scheduler::kNone;
};

}  // namespace fc
