#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace fc {

int AnimPathHash(std::string_view fullPath) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : fullPath) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

std::string ToString(const AnimStateInfo& info) {
  return "AnimatorStateInfo(name: " + std::string(info.name) +
         ", fullPathHash: " + std::to_string(info.fullPathHash) + ", length: " + FloatText(info.length) +
         ", normalizedTime: " + FloatText(info.normalizedTime) + ")";
}

const AnimState* AnimController::State(std::string_view n) const {
  int i = StateIndex(n);
  return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

int AnimController::StateIndex(std::string_view n) const {
  auto it = stateIndex.find(std::string(n));
  return it == stateIndex.end() ? -1 : it->second;
}

void AnimController::Finish() {
  stateIndex.clear();
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimState& s = states[i];
    s.hash = AnimPathHash("Base Layer." + s.name);
    stateIndex[s.name] = static_cast<int>(i);
    s.speedParamIndex = -1;
    for (std::size_t p = 0; p < params.size(); ++p)
      if (params[p].name == s.speedParam) s.speedParamIndex = static_cast<int>(p);
    s.firstEvent = std::numeric_limits<float>::infinity();
    s.lastEvent = -std::numeric_limits<float>::infinity();
    for (const AnimEvent& e : s.events) {
      s.firstEvent = std::fmin(s.firstEvent, e.time);  // an event at no number never fires
      s.lastEvent = std::fmax(s.lastEvent, e.time);
    }
    s.headings.clear();
    if (s.faceTravel && s.position.size() >= 2) {
      // A stretch of no length (standing) keeps the heading of the one before it; those at the start
      // take the heading of the first that moves.
      auto backwards = [&s](std::size_t k) {
        return std::find(s.reversed.begin(), s.reversed.end(), k) != s.reversed.end();
      };
      auto direction = [&](std::size_t k) {
        Vec3 d = s.position[k + 1].value - s.position[k].value;
        return backwards(k) ? d * -1.0f : d;
      };
      Vec3 first = direction(0);
      for (std::size_t k = 0; k + 1 < s.position.size() && first.x == 0 && first.z == 0; ++k)
        first = direction(k);
      Quat last = Quat::LookHeading(first);
      for (std::size_t k = 0; k + 1 < s.position.size(); ++k) {
        Vec3 d = direction(k);
        if (d.x != 0 || d.z != 0) last = Quat::LookHeading(d);
        s.headings.push_back(last);
      }
      s.headings.push_back(last);
    }
  }
  transitionsFrom.assign(states.size(), {});
  for (std::size_t t = 0; t < transitions.size(); ++t) {
    if (transitions[t].from == "*") continue;
    int from = StateIndex(transitions[t].from);
    if (from < 0)
      throw std::runtime_error("controller " + name + ": transition from unknown state " +
                               transitions[t].from);
    if (StateIndex(transitions[t].to) < 0)
      throw std::runtime_error("controller " + name + ": transition to unknown state " + transitions[t].to);
    transitionsFrom[static_cast<std::size_t>(from)].push_back(static_cast<int>(t));
  }
  for (std::size_t t = 0; t < transitions.size(); ++t)
    if (transitions[t].from == "*")
      for (std::size_t s = 0; s < states.size(); ++s)
        if (transitions[t].to != states[s].name) transitionsFrom[s].push_back(static_cast<int>(t));
  for (std::size_t s = 0; s < states.size(); ++s) {
    states[s].transitionsBeforeEnd = false;
    for (int t : transitionsFrom[s])
      if (!transitions[static_cast<std::size_t>(t)].atEnd) states[s].transitionsBeforeEnd = true;
  }
  for (AnimTransition& t : transitions) {
    t.toIndex = StateIndex(t.to);
    for (AnimCondition& c : t.conditions) {
      c.paramIndex = -1;
      for (std::size_t p = 0; p < params.size() && c.paramIndex < 0; ++p)
        if (params[p].name == c.param) c.paramIndex = static_cast<int>(p);
    }
  }
  if (!defaultState.empty() && StateIndex(defaultState) < 0)
    throw std::runtime_error("controller " + name + ": unknown default state " + defaultState);
}

namespace {

std::vector<AnimKey3> Keys3(const nlohmann::json& j) {
  std::vector<AnimKey3> out;
  for (const auto& k : j)
    out.push_back({k.at(0).get<float>(), {k.at(1).get<float>(), k.at(2).get<float>(), k.at(3).get<float>()}});
  return out;
}

AnimCompare CompareOf(const std::string& s) {
  if (s == "==") return AnimCompare::Equals;
  if (s == "!=") return AnimCompare::NotEqual;
  if (s == ">") return AnimCompare::Greater;
  if (s == "<") return AnimCompare::Less;
  if (s == "true") return AnimCompare::IsTrue;
  if (s == "false") return AnimCompare::IsFalse;
  if (s == "trigger") return AnimCompare::Triggered;
  throw std::runtime_error("unknown condition '" + s + "'");
}

}  // namespace

std::shared_ptr<const AnimController> ParseAnimController(const nlohmann::json& doc,
                                                          const std::string& name) {
  auto c = std::make_shared<AnimController>();
  c->name = name;
  try {
    for (const auto& p : doc.value("params", nlohmann::json::array())) {
      AnimParam ap;
      ap.name = p.at("name").get<std::string>();
      std::string type = p.value("type", std::string("float"));
      ap.kind = type == "int"       ? AnimParamKind::Int
                : type == "bool"    ? AnimParamKind::Bool
                : type == "trigger" ? AnimParamKind::Trigger
                                    : AnimParamKind::Float;
      ap.defaultValue = p.value("default", 0.0f);
      c->params.push_back(ap);
    }
    for (const auto& s : doc.at("states")) {
      AnimState st;
      st.name = s.at("name").get<std::string>();
      st.length = s.value("length", 1.0f);
      st.loop = s.value("loop", false);
      st.speed = s.value("speed", 1.0f);
      st.speedParam = s.value("speedParam", std::string());
      st.holdUntilEnd = s.value("holdUntilEnd", false);
      st.faceTravel = s.value("faceTravel", false);
      if (s.contains("position")) st.position = Keys3(s["position"]);
      if (s.contains("scale")) st.scale = Keys3(s["scale"]);
      for (const auto& k : s.value("alpha", nlohmann::json::array()))
        st.alpha.push_back({k.at(0).get<float>(), k.at(1).get<float>()});
      for (const auto& e : s.value("events", nlohmann::json::array())) {
        AnimEvent ev;
        ev.time = e.value("time", 0.0f);
        ev.op = e.at("op").get<std::string>();
        if (e.contains("arg")) {
          const auto& a = e["arg"];
          if (a.is_number_integer())
            ev.arg = a.get<std::int64_t>();
          else if (a.is_number())
            ev.arg = a.get<double>();
          else if (a.is_string())
            ev.arg = a.get<std::string>();
        }
        st.events.push_back(ev);
      }
      for (const auto& h : s.value("hooks", nlohmann::json::array()))
        st.hooks.push_back(h.get<std::string>());
      c->states.push_back(std::move(st));
    }
    for (const auto& t : doc.value("transitions", nlohmann::json::array())) {
      AnimTransition tr;
      tr.from = t.at("from").get<std::string>();
      tr.to = t.at("to").get<std::string>();
      tr.atEnd = t.value("atEnd", false);
      for (const auto& w : t.value("when", nlohmann::json::array())) {
        AnimCondition cond;
        cond.param = w.at(0).get<std::string>();
        cond.compare = CompareOf(w.at(1).get<std::string>());
        if (w.size() > 2) cond.value = w.at(2).get<float>();
        tr.conditions.push_back(cond);
      }
      c->transitions.push_back(std::move(tr));
    }
    c->defaultState = doc.value("default", c->states.empty() ? std::string() : c->states.front().name);
    c->Finish();
  } catch (const std::exception& e) {
    throw SceneError("animation controller " + name + ": " + e.what());
  }
  return c;
}

Animator::Animator() {
  WantAnimation();
}
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimController> c) {
  if (telling_ > 0) {
    // Asked by a hook: it and the others told with it live on, with the names they were told.
    leftController_ = controller_;
    for (auto& h : hooks_) leftHooks_.push_back(std::move(h));
  }
  ++entries_;
  controller_ = std::move(c);
  params_.clear();
  for (const auto& p : controller_->params) params_.push_back(p.defaultValue);
  state_ = -1;
  pending_ = -1;
  appliedState_ = -1;  // the pose set last was another controller's
  quiet_ = false;
  hooks_.clear();
  hooksTold_ = false;
  UpdateSpeed();
}

void Animator::UpdateSpeed() {
  // (Every change of state, controller or parameter comes here.)
  if (sleeper_) sleeper_->WakeUp();
  if (state_ < 0) {
    speed_ = 1;
    return;
  }
  const AnimState& s = controller_->states[static_cast<std::size_t>(state_)];
  speed_ = s.speedParamIndex >= 0 ? s.speed * params_[static_cast<std::size_t>(s.speedParamIndex)] : s.speed;
}

void Animator::OnCreate() {
  if (!controller_ && !controllerName.empty()) SetController(GetEngine().Controller(controllerName));
}

void Animator::OnActivate() {
  // Shown again (a construction cloud): the controller starts over from its default state.
  if (controller_ && !controller_->defaultState.empty())
    Enter(controller_->StateIndex(controller_->defaultState));
}

float& Animator::Param(std::string_view name) {
  for (std::size_t i = 0; i < controller_->params.size(); ++i)
    if (controller_->params[i].name == name) return params_[i];
  throw std::runtime_error("animator of " + Object().Name() + " has no parameter " + std::string(name));
}

float Animator::ParamValue(std::string_view name) const {
  for (std::size_t i = 0; i < controller_->params.size(); ++i)
    if (controller_->params[i].name == name) return params_[i];
  return 0;
}

void Animator::SetFloat(std::string_view n, float v) {
  Param(n) = v;
  UpdateSpeed();
}
void Animator::SetInteger(std::string_view n, int v) {
  Param(n) = static_cast<float>(v);
  UpdateSpeed();
}
void Animator::SetBool(std::string_view n, bool v) {
  Param(n) = v ? 1.0f : 0.0f;
  UpdateSpeed();
}
void Animator::SetTrigger(std::string_view n) {
  Param(n) = 1.0f;
  UpdateSpeed();
}
float Animator::GetFloat(std::string_view n) const {
  return ParamValue(n);
}
int Animator::GetInteger(std::string_view n) const {
  return static_cast<int>(ParamValue(n));
}
bool Animator::GetBool(std::string_view n) const {
  return ParamValue(n) != 0;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return state_ < 0 ? none : controller_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::CurrentStateLength() const {
  if (state_ < 0) return 0;
  float length = controller_->states[static_cast<std::size_t>(state_)].length;
  float speed = std::fabs(EffectiveSpeed());
  return speed > 0 ? length / speed : length;
}

AnimStateInfo Animator::CurrentStateInfo() const {
  AnimStateInfo info;
  if (state_ < 0) return info;
  const AnimState& s = controller_->states[static_cast<std::size_t>(state_)];
  info.name = s.name;
  info.fullPathHash = s.hash;
  info.length = CurrentStateLength();
  info.normalizedTime = s.length > 0 ? time_ / s.length : 1;
  return info;
}

void Animator::Play(std::string_view name) {
  if (!controller_) throw std::runtime_error("animator of " + Object().Name() + " has no controller");
  int i = controller_->StateIndex(name);
  if (i < 0)
    throw std::runtime_error("animator of " + Object().Name() + " has no state " + std::string(name));
  if (state_ >= 0) {
    const AnimState& cur = controller_->states[static_cast<std::size_t>(state_)];
    if (cur.holdUntilEnd && time_ < cur.length) {
      pending_ = i;
      quiet_ = false;  // its end has a state to enter now
      return;
    }
  }
  Enter(i);
}

void Animator::Leave() {
  if (state_ < 0) return;
  // The state's name in the info is the controller's: it stays alive while the hooks are told, even if
  // one of them gives this animator another.
  std::shared_ptr<const AnimController> keep = controller_;
  AnimStateInfo info = CurrentStateInfo();
  auto hooks = std::move(hooks_);
  hooks_.clear();
  hooksTold_ = false;
  for (auto& h : hooks) GetEngine().Guard(this, "state exit", [&] { h->OnStateExit(*this, info, 0); });
  if (telling_ > 0)
    for (auto& h : hooks) leftHooks_.push_back(std::move(h));
}

void Animator::Enter(int state) {
  if (state < 0) return;
  Leave();
  quiet_ = false;
  state_ = state;
  ++entries_;
  UpdateSpeed();
  time_ = 0;
  posCursor_ = 0;
  const AnimState& s = controller_->states[static_cast<std::size_t>(state)];
  for (const auto& h : s.hooks)
    if (auto hook = GetEngine().GetRegistry().MakeStateHook(h)) hooks_.push_back(std::move(hook));
  const bool logKept = GetLog().Keeps();
  hooksTold_ = std::any_of(hooks_.begin(), hooks_.end(),
                           [logKept](const auto& h) { return logKept || !h->UpdateOnlyLogs(); });
  Apply();
  FireEvents(-1, 0);
}

void Animator::FireEvents(float from, float to) {
  const AnimState& s = controller_->states[static_cast<std::size_t>(state_)];
  if (!(s.firstEvent <= to && s.lastEvent > from)) return;  // none in (from, to]
  int state = state_;
  for (const AnimEvent& e : s.events) {
    if (!(e.time > from && e.time <= to)) continue;
    std::vector<Value> args;
    if (!std::holds_alternative<std::monostate>(e.arg)) args.push_back(e.arg);
    for (const auto& comp : Object().Components()) {
      const TypeInfo* t = comp->Type();
      if (!t) continue;
      const OpInfo* op = t->Op(e.op, args.size());
      if (!op || op->arity != args.size()) continue;
      Component* target = comp.get();
      GetEngine().Guard(target, "animation event", [&] { op->invoke(*target, args); });
    }
    if (state_ != state) return;  // an event switched the state
  }
}

void Animator::Apply() {
  const AnimState& s = controller_->states[static_cast<std::size_t>(state_)];
  float t = s.loop || time_ <= s.length ? time_ : s.length;
  Transform& tr = Object().GetTransform();
  if (!s.position.empty()) {
    const auto& k = s.position;
    if (posCursor_ >= k.size()) posCursor_ = 0;
    if (k[posCursor_].time > t) posCursor_ = 0;
    while (posCursor_ + 1 < k.size() && k[posCursor_ + 1].time <= t) ++posCursor_;
    SetStretch(s);
    tr.SetLocalPosition(stretch_.At(t));
    if (!s.headings.empty()) tr.SetLocalRotation(s.headings[std::min(posCursor_, s.headings.size() - 1)]);
  }
  if (!s.scale.empty()) {
    const auto& k = s.scale;
    Vec3 v = k.back().value;
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
      if (t < k[i + 1].time) {
        float span = k[i + 1].time - k[i].time;
        v = Vec3::Lerp(k[i].value, k[i + 1].value, span > 0 ? (t - k[i].time) / span : 1);
        break;
      }
    if (t <= k.front().time) v = k.front().value;
    tr.SetLocalScale(v);
  }
  appliedState_ = state_;
  appliedVersion_ = tr.Version();
  if (!s.alpha.empty()) {
    const auto& k = s.alpha;
    float v = k.back().value;
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
      if (t < k[i + 1].time) {
        float span = k[i + 1].time - k[i].time;
        v = k[i].value + (k[i + 1].value - k[i].value) * (span > 0 ? (t - k[i].time) / span : 1);
        break;
      }
    if (t <= k.front().time) v = k.front().value;
    for (const auto& c : Object().Components())
      if (auto* a = dynamic_cast<Alphable*>(c.get())) a->SetAnimatedAlpha(v);
  }
}

void Animator::SetStretch(const AnimState& s) {
  const auto& k = s.position;
  const AnimKey3& a = k[posCursor_];
  stretch_.from = a.time;
  stretch_.start = a.value;
  stretch_.last = posCursor_ + 1 >= k.size();
  if (stretch_.last) {
    stretch_.until = std::numeric_limits<float>::infinity();
    stretch_.still = true;
    return;
  }
  const AnimKey3& b = k[posCursor_ + 1];
  stretch_.until = b.time;
  stretch_.span = b.time - a.time;
  stretch_.delta = b.value - a.value;  // as Vec3::Lerp works it out
  stretch_.still = SameBits(a.value, b.value);
}

Vec3 Animator::Stretch::At(float t) const {
  // Vec3::Lerp(start, start + delta, f), with the difference kept.
  if (last) return start;
  return span > 0 ? Moving(t) : start + delta * 1.0f;
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    float v = c.paramIndex >= 0 ? params_[static_cast<std::size_t>(c.paramIndex)] : 0;
    bool ok = false;
    switch (c.compare) {
      case AnimCompare::Equals:
        ok = v == c.value;
        break;
      case AnimCompare::NotEqual:
        ok = v != c.value;
        break;
      case AnimCompare::Greater:
        ok = v > c.value;
        break;
      case AnimCompare::Less:
        ok = v < c.value;
        break;
      case AnimCompare::IsTrue:
      case AnimCompare::Triggered:
        ok = v != 0;
        break;
      case AnimCompare::IsFalse:
        ok = v == 0;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimTransition& t) {
  for (const AnimCondition& c : t.conditions)
    if (c.compare == AnimCompare::Triggered)
      (c.paramIndex >= 0 ? params_[static_cast<std::size_t>(c.paramIndex)] : Param(c.param)) = 0;
  UpdateSpeed();
}

void Animator::FindQuiet() {
  quiet_ = false;
  const AnimState& s = controller_->states[static_cast<std::size_t>(state_)];
  if (s.loop || !s.alpha.empty() || !s.scale.empty() || appliedState_ != state_) return;
  if (time_ >= s.length) {
    // Played to its end: the pose stays, no event is left, and with no transition from it and no Play
    // waiting, nothing can happen until someone plays another state.
    if (!controller_->transitionsFrom[static_cast<std::size_t>(state_)].empty() || pending_ >= 0) return;
    quietFrom_ = s.length;
    quietUntil_ = std::numeric_limits<float>::infinity();
    quietMoves_ = false;
    quiet_ = true;
    return;
  }
  if (s.transitionsBeforeEnd || s.position.empty() || !(stretch_.from <= time_ && time_ < stretch_.until))
    return;
  // Until the stretch's end, the state's end or the first event after the stretch's start: a frame from
  // a time at or after the start reaches no event before that one.
  float until = std::min(stretch_.until, s.length);
  for (const AnimEvent& e : s.events)
    if (e.time > stretch_.from && e.time < until) until = e.time;
  quietFrom_ = stretch_.from;
  quietUntil_ = until;
  quietMoves_ = !stretch_.still;
  quiet_ = true;
}

void Animator::OnAnimate(float dt) {
  // While quiet the time is in the quiet stretch (it was when that was found, and a quiet frame keeps
  // it there), so a frame that ends in it started in it.
  float prev = 0;
  switch (QuietFrame(dt, prev)) {
    case Quiet::Done:
      return;
    case Quiet::Hooks:
      return QuietFrameWithHooks(prev);
    case Quiet::Full:
      break;
  }
  FullFrame(dt);
}

void Animator::QuietFrameWithHooks(float prev) {
  // Told as in a full frame. A hook that changes what the quiet stretch was found from (it plays a
  // state, moves the object) leaves the rest of the frame to be a full one.
  const AnimState* s = &controller_->states[static_cast<std::size_t>(state_)];
  TellHooks();
  Transform& tr = Object().GetTransform();
  if (!quiet_ || appliedVersion_ != tr.Version())
    Settle(s, prev);
  else if (quietMoves_ && time_ != prev)
    MoveOnStretch(tr, time_);
}

void Animator::FullFrame(float dt) {
  if (!controller_ || state_ < 0) return;
  const AnimState* s = &controller_->states[static_cast<std::size_t>(state_)];
  float prev = time_;
  if (!held_) time_ += dt * speed_;
  if (s->loop && s->length > 0 && time_ >= s->length) {
    FireEvents(prev, s->length);
    time_ = std::fmod(time_, s->length);
    posCursor_ = 0;
    FireEvents(-1, time_);
  } else if (prev < s->length && s->lastEvent > prev) {  // past its end a state has no events left
    float to = std::min(time_, s->length);
    if (s->firstEvent <= to) FireEvents(prev, to);
  }
  if (state_ < 0 || &controller_->states[static_cast<std::size_t>(state_)] != s) return;  // an event switched
  if (!hooks_.empty()) TellHooks();
  Settle(s, prev);
}

void Animator::TellHooks() {
  AnimStateInfo info = CurrentStateInfo();
  const unsigned entries = entries_;
  ++telling_;
  for (std::size_t i = 0; i < hooks_.size() && entries_ == entries; ++i) {
    StateHook* h = hooks_[i].get();
    GetEngine().Guard(this, "state update", [&] { h->OnStateUpdate(*this, info, 0); });
  }
  if (--telling_ == 0) {
    leftHooks_.clear();
    leftController_.reset();
  }
}

void Animator::Settle(const AnimState* s, float prev) {
  // Unless something else has moved the object since the pose was set, a state played to its end holds
  // its last pose (a parked car), and so does one held where it is (a car waiting in traffic) or
  // standing on a stretch that goes nowhere (a car at a pump); one that stays on its stretch needs a
  // new position only, its heading being the one set with the stretch. Fading and looping states are
  // worked out in full every frame, scaling ones whenever their time moves.
  Transform& tr = Object().GetTransform();
  if (s->loop || !s->alpha.empty() || appliedState_ != state_ || appliedVersion_ != tr.Version()) {
    Apply();
  } else if (time_ != prev && !(prev >= s->length && time_ >= s->length)) {
    float t = time_ <= s->length ? time_ : s->length;
    if (!s->scale.empty() || s->position.empty() || !(stretch_.from <= t && t < stretch_.until)) {
      Apply();
    } else if (!stretch_.still) {
      MoveOnStretch(tr, t);
    }
  }
  bool ended = !s->loop && time_ >= s->length;
  if (ended || s->transitionsBeforeEnd) {  // else a Play waiting for the end waits on
    for (int ti : controller_->transitionsFrom[static_cast<std::size_t>(state_)]) {
      const AnimTransition& t = controller_->transitions[static_cast<std::size_t>(ti)];
      if (t.atEnd && !ended) continue;
      if (!ConditionsHold(t)) continue;
      ConsumeTriggers(t);
      pending_ = -1;
      Enter(t.toIndex);
      return;
    }
    if (ended && pending_ >= 0) {
      int next = pending_;
      pending_ = -1;
      Enter(next);
      return;
    }
  }
  FindQuiet();
}

}  // namespace fc
