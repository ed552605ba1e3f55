#pragma once
// The animation controller of an object: named states with a length, parameters, transitions, a speed
// parameter, events that call operations of the object's components at points of a state, and state
// hooks (told every frame the state runs and when it ends).
//
// A state may move the object along a path of keyed local positions (optionally turning it to face the
// way it drives), scale it and fade its visuals. Lengths are in seconds at speed 1; the length a caller
// reads is divided by the state's current speed, so a car driven twice as fast waits half as long.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Value.h"

namespace fc {

class StateHook;
class Transform;
struct OpInfo;
template <class C>
class TypeBuilder;

enum class AnimParamKind { Float, Int, Bool, Trigger };

struct AnimParam {
  std::string name;
  AnimParamKind kind = AnimParamKind::Float;
  float defaultValue = 0;  // ints and bools as numbers
};

struct AnimEvent {
  float time = 0;  // seconds into the state at speed 1
  std::string op;
  Value arg;
};

struct AnimKey3 {
  float time;
  Vec3 value;
};
struct AnimKey1 {
  float time;
  float value;
};

struct AnimState {
  std::string name;
  float length = 1;
  bool loop = false;
  float speed = 1;
  std::string speedParam;  // multiplies `speed` when set
  // A Play request made while this state runs waits until it has ended (a car finishes the road bend
  // before it takes the lane it was sent to).
  bool holdUntilEnd = false;
  std::vector<AnimKey3> position;  // local positions
  bool faceTravel = false;         // turn to face the direction of `position`
  // With faceTravel: the stretches (k from key k to key k + 1) driven backwards, facing away from the
  // way they go (a car backing out of a parking space).
  std::vector<std::size_t> reversed;
  std::vector<AnimKey3> scale;
  std::vector<AnimKey1> alpha;  // written to the object's visuals
  std::vector<AnimEvent> events;
  std::vector<std::string> hooks;
  int hash = 0;              // of "Base Layer." + name
  int speedParamIndex = -1;  // filled by AnimController::Finish
  // The earliest and the latest time of an event, filled by AnimController::Finish: most frames of a
  // state reach none, and need not look.
  float firstEvent = 0, lastEvent = 0;
  // With faceTravel: the heading of each stretch between two position keys (the last key keeps the
  // last stretch's), so that playing needs no trigonometry. Filled by AnimController::Finish.
  std::vector<Quat> headings;
  // Whether a transition from this state may fire before its end (one not waiting for the end), filled
  // by AnimController::Finish: where none does, a frame before the end need not look at them.
  bool transitionsBeforeEnd = false;
};

enum class AnimCompare { Equals, NotEqual, Greater, Less, IsTrue, IsFalse, Triggered };

struct AnimCondition {
  std::string param;
  AnimCompare compare = AnimCompare::Equals;
  float value = 0;
  int paramIndex = -1;  // of `param`, filled by AnimController::Finish; -1 when there is none
};

struct AnimTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  bool atEnd = false;  // only once `from` has played to its end
  std::vector<AnimCondition> conditions;
  int toIndex = -1;  // of `to`, filled by AnimController::Finish
};

struct AnimController {
  std::string name;
  std::vector<AnimParam> params;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;

  const AnimState* State(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  void Finish();  // computes hashes and lookup tables; call after filling
  std::unordered_map<std::string, int> stateIndex;
  // By state index, then the "*" ones last (but for those into the state itself, which never apply).
  std::vector<std::vector<int>> transitionsFrom;
};

std::shared_ptr<const AnimController> ParseAnimController(const nlohmann::json& doc, const std::string& name);
// The hash a state's full path is known by ("Base Layer.Entrance").
int AnimPathHash(std::string_view fullPath);

// What a state hook is told about the state. The name is the controller's own, valid while the hook is
// told: hooks run every frame, and a copy of the name each time is work nobody reads.
struct AnimStateInfo {
  std::string_view name;
  int fullPathHash = 0;
  float length = 0;          // seconds at the current speed
  float normalizedTime = 0;  // 1 at the end of the state
};
std::string ToString(const AnimStateInfo& info);

class Alphable {
 public:
  virtual ~Alphable() = default;
  virtual void SetAnimatedAlpha(float alpha) = 0;
};

class Animator final : public Component {
 public:
  Animator();
  ~Animator() override;
  static void Describe(TypeBuilder<Animator>& t);

  void SetController(std::shared_ptr<const AnimController> c);
  const AnimController* Controller() const { return controller_.get(); }

  // Switches to the state at once (or, while a hold-until-end state runs, once it has ended).
  void Play(std::string_view name);
  void SetFloat(std::string_view name, float v);
  void SetInteger(std::string_view name, int v);
  void SetBool(std::string_view name, bool v);
  void SetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  const std::string& CurrentStateName() const;
  // The index of the current state in the controller's states, -1 before the first.
  int CurrentStateIndex() const { return state_; }
  // How fast the current state plays: its speed times its speed parameter.
  float EffectiveSpeed() const { return speed_; }
  // A held animator keeps its state's time where it is this frame: the object stays put, while hooks,
  // events and transitions go on as ever. Whoever holds it says so again each frame it should stay.
  void SetHeld(bool held) {
    if (held && sleeper_) sleeper_->WakeUp();
    held_ = held;
  }
  bool Held() const { return held_; }
  // A component whose frame steps sleep while this animator plays on as it does: a new state, speed,
  // controller or hold wakes it. nullptr: none.
  void WakeOnChange(Component* sleeper) { sleeper_ = sleeper; }
  // The current state's length in seconds at its current speed.
  float CurrentStateLength() const;
  float CurrentStateTime() const { return time_; }
  AnimStateInfo CurrentStateInfo() const;

  // The animation phase's frame while the state is quiet (most frames of most cars), for the scene's
  // loop to take inline; OnAnimate begins with it too. Done: nothing is left of the frame, which threw
  // nothing. Hooks: the time has moved on and the state's hooks are still to be told, by
  // QuietFrameWithHooks(prev). Full: nothing has changed, and the frame is FullFrame's.
  enum class Quiet { Full, Done, Hooks };
  Quiet QuietFrame(float dt, float& prev) {
    if (!quiet_) return Quiet::Full;
    prev = time_;
    float now = held_ ? prev : prev + dt * speed_;
    Transform& tr = Object().GetTransform();
    if (!(now >= quietFrom_ && now < quietUntil_ && appliedVersion_ == tr.Version())) return Quiet::Full;
    time_ = now;
    if (hooksTold_) return Quiet::Hooks;
    if (quietMoves_ && now != prev) MoveOnStretch(tr, now);
    return Quiet::Done;
  }
  // The rest of a quiet frame whose time moved on from `prev`: the hooks are told, then the pose.
  [[gnu::noinline]] void QuietFrameWithHooks(float prev);

  std::string controllerName;  // set in the scene; loaded at creation

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnAnimate(float dt) override;

 private:
  float& Param(std::string_view name);
  float ParamValue(std::string_view name) const;
  void Enter(int state);
  void Leave();
  void Apply();
  void FireEvents(float from, float to);
  bool ConditionsHold(const AnimTransition& t) const;
  void ConsumeTriggers(const AnimTransition& t);

  std::shared_ptr<const AnimController> controller_;
  std::vector<float> params_;
  int state_ = -1;
  int pending_ = -1;
  float time_ = 0;
  // EffectiveSpeed, worked out again whenever the state or a parameter changes: read every frame, it is
  // kept beside the state's time.
  float speed_ = 1;
  void UpdateSpeed();
  std::vector<std::unique_ptr<StateHook>> hooks_;
  // A hook told of an update may play another state: the hooks of the one it leaves are told of its
  // exit then and of no more updates, but they live on until the telling is over (one of them is still
  // running), as does a controller replaced meanwhile. `entries_` counts the states entered and the
  // controllers set, `telling_` the updates being told.
  unsigned entries_ = 0;
  int telling_ = 0;
  std::vector<std::unique_ptr<StateHook>> leftHooks_;
  std::shared_ptr<const AnimController> leftController_;
  std::size_t posCursor_ = 0;
  // The state whose pose was set last, and the object's transform as that left it.
  int appliedState_ = -1;
  std::uint64_t appliedVersion_ = 0;
  // The stretch of the way the pose was set on last (from key posCursor_ to the next), so that a
  // frame that stays on it works the position out from the time alone: the key's value, the next
  // one's minus it and the stretch's length are the very numbers the full step computes from the keys.
  struct Stretch {
    float from = 0, until = 0;  // the state times on the stretch: from <= t < until
    float span = 0;             // until - from
    Vec3 start, delta;
    bool last = false;   // past the last key: the pose is the last key's
    bool still = false;  // the position stays where it is (the last key, or a stretch going nowhere)
    Vec3 At(float t) const;
    // At(t) on a stretch that moves (not the last, a span of more than nothing), without asking.
    Vec3 Moving(float t) const { return start + delta * ((t - from) / span); }
  };
  void SetStretch(const AnimState& s);
  Stretch stretch_;
  // A stretch of the state's time, from quietFrom_ to before quietUntil_, in which a frame has nothing
  // to do but move the time on, tell the hooks and, where quietMoves_, set the position on the stretch:
  // no event, no end, no transition that could fire, a pose step that needs no keys. Worked out at the end
  // of a full frame; every change of state, controller or waiting Play drops it, and a frame whose time
  // leaves it or whose object someone else has moved is a full one.
  void FindQuiet();
  // A frame outside the quiet stretch and its parts: kept out of line, so that a quiet frame does little more
  // than its own work.
  [[gnu::noinline]] void FullFrame(float dt);
  void MoveOnStretch(Transform& tr, float t) {
    // (Every caller is on a stretch that moves.)
    tr.SetLocalPosition(stretch_.Moving(t));
    appliedVersion_ = tr.Version();
  }
  void TellHooks();
  // The rest of a frame once the hooks are told: the pose, the transitions, the next quiet stretch.
  // `s` is the state the frame began in.
  [[gnu::noinline]] void Settle(const AnimState* s, float prev);
  bool quiet_ = false;
  bool quietMoves_ = false;
  // The state's hooks are told in its quiet frames: it has some, and what they do each frame shows
  // (they do more than write to a log that keeps nothing).
  bool hooksTold_ = false;
  float quietFrom_ = 0, quietUntil_ = 0;
  bool held_ = false;
  Component* sleeper_ = nullptr;
};

}  // namespace fc
