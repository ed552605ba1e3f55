#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The pose of a state at a time, worked out from its keys as plainly as it can be written: what the
// animator must have set after every frame, however it got there.
struct Pose {
  Vec3 position;
  Quat rotation;
};
Pose PlainPose(const AnimState& s, float time) {
  float t = time <= s.length ? time : s.length;
  const auto& k = s.position;
  std::size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= t) ++i;
  Pose pose;
  if (i + 1 >= k.size()) {
    pose.position = k.back().value;
  } else {
    float span = k[i + 1].time - k[i].time;
    pose.position = Vec3::Lerp(k[i].value, k[i + 1].value, span > 0 ? (t - k[i].time) / span : 1);
  }
  pose.rotation = s.headings[std::min(i, s.headings.size() - 1)];
  return pose;
}

// A hook that notes what it is told and, when asked, moves the object or plays another state as it is
// told: the rest of that frame must still leave the pose the keys give.
struct Nudge final : StateHook {
  static inline int told = 0;
  static inline AnimStateInfo last;
  static inline int action = 0;  // 1: move the object, 2: play "Drive"
  void OnStateUpdate(Animator& animator, const AnimStateInfo& info, int) override {
    ++told;
    last = info;
    if (action == 1) animator.Object().GetTransform().SetLocalPosition({-3, 0, -3});
    if (action == 2) animator.Play("Drive");
  }
};

AnimState Way(std::string name, float length, std::vector<AnimKey3> keys) {
  AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.speedParam = "Speed";
  s.faceTravel = true;
  s.position = std::move(keys);
  return s;
}

// Ways with as many keys (a stretch of one is no stretch of another), each with stretches that go
// nowhere: the first ends on its last key before its end and may be left before it; the second has a
// key past its end; the third has no transition out of it. The last two have events amid stretches and
// at a key, the third at its end.
std::shared_ptr<AnimController> Ways() {
  auto c = std::make_shared<AnimController>();
  c->name = "Ways";
  c->params = {{"Speed", AnimParamKind::Float, 1}, {"Go", AnimParamKind::Trigger, 0}};
  c->states.push_back(Way("Drive", 4,
                          {{0, {0, 0, 0}},
                           {1, {2, 0, 0}},
                           {1.5f, {2, 0, 0}},
                           {2.5f, {2, 0.5f, 3}},
                           {3, {2, 0.5f, 3}},
                           {3.5f, {1, 0.5f, 3.5f}}}));
  c->states.push_back(Way("Other", 3,
                          {{0, {5, 0, 5}},
                           {0.7f, {5, 0, 9}},
                           {1.2f, {7, 0, 9}},
                           {1.9f, {7, 0, 9}},
                           {2.9f, {7.5f, 0, 9}},
                           {3.4f, {9, 0, 9}}}));
  c->states.back().events = {{0.3f, "Add", 1}, {1.5f, "Add", 10}, {1.9f, "Add", 100}};
  c->states.push_back(Way("Park", 2, {{0, {0, 0, 9}}, {0.5f, {0, 0, 9}}, {1.5f, {3, 0, 9}}, {2, {3, 0, 9}}}));
  c->states.back().events = {{0.2f, "Add", 1}, {1, "Add", 10}, {2, "Add", 100}};
  c->states.back().hooks = {"Nudge"};
  // Away before the end when told, and back again once the other way has been driven.
  c->transitions.push_back({"Drive", "Other", false, {{"Go", AnimCompare::Triggered, 0}}});
  c->transitions.push_back({"Other", "Drive", true, {}});
  c->defaultState = "Drive";
  c->Finish();
  return c;
}

// Random speeds (none and backwards too), holds, restarts, switches before the end and moves by
// someone else between frames and by a hook amid one: after every frame the object is where the keys
// put it at the animator's time, bit for bit, a frame that leaves the pose as it was leaves the
// transform's change count alone, each event has fired as the time passed it, and the hook has been
// told once in each frame of its state.
TEST(AnimatorTest, ThePoseAndTheEventsAreAlwaysWhatTheKeysGiveAtTheStatesTime) {
  TestEngine t([](Registry& r) {
    RegisterProbe(r);
    r.AddStateHook("Nudge", [] { return std::make_unique<Nudge>(); });
  });
  t.Load("Empty");
  std::shared_ptr<AnimController> c = Ways();
  SceneObject& car = t.scene().CreateRoot("Car");
  Animator& anim = car.Add<Animator>();
  Probe& events = car.Add<Probe>();
  anim.SetController(c);
  t.scene().MakeLive(car);
  Transform& tr = car.GetTransform();
  std::mt19937 rng(11);
  auto chance = [&](unsigned percent) { return rng() % 100 < percent; };
  const float speeds[] = {0, 0.5f, 1, 1, 2.7f, 10, -1};  // and backwards
  int switches = 0, moves = 0;
  std::map<std::pair<int, std::size_t>, int> passed;  // how often the time passed each event
  for (int frame = 0; frame < 12000; ++frame) {
    anim.SetHeld(chance(15));
    if (chance(4)) anim.SetFloat("Speed", speeds[rng() % std::size(speeds)]);
    if (chance(2)) anim.Play(c->states[rng() % c->states.size()].name);
    bool go = chance(2) && anim.CurrentStateName() == "Drive";
    if (go) anim.SetTrigger("Go");
    if (chance(3)) {
      ++moves;
      if (chance(50))
        tr.SetLocalPosition({static_cast<float>(rng() % 7), 0, 1});
      else
        tr.SetLocalEuler({0, static_cast<float>(rng() % 360), 0});
    }
    Vec3 before = tr.LocalPosition();
    Quat turnedBefore = tr.LocalRotation();
    std::uint64_t version = tr.Version();
    int state = anim.CurrentStateIndex();
    float from = anim.CurrentStateTime();
    int fired = events.count;
    bool parked = anim.CurrentStateName() == "Park";
    Nudge::action = parked && chance(5) ? 1 + static_cast<int>(rng() % 2) : 0;
    int told = Nudge::told;
    t.Frames(1);
    if (parked) {
      EXPECT_EQ(Nudge::told - told, 1) << "frame " << frame;
      EXPECT_EQ(Nudge::last.name, "Park");
      if (Nudge::action == 0) {
        EXPECT_EQ(Nudge::last.normalizedTime, anim.CurrentStateTime() / 2) << "frame " << frame;
      }
    } else {
      EXPECT_EQ(Nudge::told, told) << "frame " << frame;
    }
    if (go) {
      EXPECT_EQ(anim.CurrentStateName(), "Other") << "frame " << frame;
      ++switches;
    }
    const AnimState& s = c->states[static_cast<std::size_t>(anim.CurrentStateIndex())];
    Pose want = PlainPose(s, anim.CurrentStateTime());
    ASSERT_TRUE(SameBits(tr.LocalPosition(), want.position))
        << "frame " << frame << " in " << s.name << " at " << anim.CurrentStateTime() << ": "
        << VecText(tr.LocalPosition()) << " instead of " << VecText(want.position);
    ASSERT_TRUE(SameBits(tr.LocalRotation(), want.rotation)) << "frame " << frame << " in " << s.name;
    if (anim.CurrentStateIndex() == state) {
      int due = 0;
      for (std::size_t e = 0; e < s.events.size(); ++e)
        if (s.events[e].time > from && s.events[e].time <= std::min(anim.CurrentStateTime(), s.length)) {
          due += static_cast<int>(std::get<std::int64_t>(s.events[e].arg));
          ++passed[{state, e}];
        }
      EXPECT_EQ(events.count - fired, due)
          << "frame " << frame << " from " << from << " to " << anim.CurrentStateTime();
    }
    if (Nudge::action == 0 && SameBits(before, want.position) && SameBits(turnedBefore, want.rotation)) {
      EXPECT_EQ(tr.Version(), version) << "frame " << frame << ": the pose was set again as it was";
    }
  }
  EXPECT_GT(switches, 20);  // the mix above did switch before the end, move the object, fire events
  EXPECT_GT(moves, 20);
  EXPECT_EQ(passed.size(), 6u);
  for (auto [event, times] : passed) EXPECT_GT(times, 3);
}

// Hooks that note what they are told, each under its own name; "Switcher" plays state "B" when told
// of its first update.
struct Told {
  static inline std::vector<std::string> said;
};
struct Noting : StateHook {
  explicit Noting(std::string name) : name(std::move(name)) {}
  void OnStateUpdate(Animator& animator, const AnimStateInfo& info, int) override {
    Told::said.push_back(name + " update " + std::string(info.name));
    if (name == "Switcher" && info.name == "A") animator.Play("B");
  }
  void OnStateExit(Animator&, const AnimStateInfo& info, int) override {
    Told::said.push_back(name + " exit " + std::string(info.name));
  }
  std::string name;
};

// An object in the scene animated by controller `c`, which is finished here.
Animator& Animated(TestEngine& t, const std::shared_ptr<AnimController>& c) {
  c->defaultState = "A";
  c->Finish();
  SceneObject& o = t.scene().CreateRoot("Hooked");
  Animator& anim = o.Add<Animator>();
  anim.SetController(c);
  t.scene().MakeLive(o);
  return anim;
}

// A hook that plays another state amid the frame leaves its state's hooks told of their exit and of no
// update after it (they are the left state's), while they stay alive until the one still running
// returns; the new state's hooks are told from its next frame on.
TEST(AnimatorTest, AHookThatPlaysAnotherStateEndsTheUpdatesOfTheStateItLeft) {
  TestEngine t([](Registry& r) {
    RegisterProbe(r);
    r.AddStateHook("Switcher", [] { return std::make_unique<Noting>("Switcher"); });
    r.AddStateHook("Counter", [] { return std::make_unique<Noting>("Counter"); });
  });
  t.Load("Empty");
  auto c = std::make_shared<AnimController>();
  c->name = "Hooked";
  for (const char* name : {"A", "B"}) {
    AnimState s;
    s.name = name;
    s.length = 10;
    s.hooks = {"Switcher", "Counter"};
    c->states.push_back(s);
  }
  Animator& anim = Animated(t, c);
  Told::said.clear();
  t.Frames(2);
  EXPECT_EQ(anim.CurrentStateName(), "B");
  EXPECT_EQ(Told::said, (std::vector<std::string>{"Switcher update A", "Switcher exit A", "Counter exit A",
                                                  "Switcher update B", "Counter update B"}));
}

// A state whose hooks only write to the log in their every-frame update leaves them untold in its quiet
// frames where the log keeps nothing, and tells them as ever where it keeps its lines; a hook that does
// more is told either way, and with it the others. Every hook is told of its state's exit.
TEST(AnimatorTest, HooksThatOnlyLogAreLeftOutWhereTheLogKeepsNothing) {
  struct Logging final : Noting {
    Logging() : Noting("Logger") {}
    bool UpdateOnlyLogs() const override { return true; }
  };
  for (bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "a log that keeps its lines" : "a log that keeps nothing");
    TestEngine t(
        [](Registry& r) {
          RegisterProbe(r);
          r.AddStateHook("Logger", [] { return std::make_unique<Logging>(); });
          r.AddStateHook("Counter", [] { return std::make_unique<Noting>("Counter"); });
        },
        TestAssets(), kept);
    t.Load("Empty");
    auto c = std::make_shared<AnimController>();
    c->name = "Hooked";
    c->params = {{"Speed", AnimParamKind::Float, 1}};
    c->states.push_back(Way("A", 10, {{0, {0, 0, 0}}, {10, {0, 0, 10}}}));
    c->states.back().hooks = {"Logger"};
    c->states.push_back(Way("B", 10, {{0, {0, 0, 10}}, {10, {0, 0, 20}}}));
    c->states.back().hooks = {"Logger", "Counter"};
    Animator& anim = Animated(t, c);
    const Transform& moved = anim.Object().GetTransform();
    t.Frames(5);
    Told::said.clear();
    t.Frames(3);
    // The object moves on as the keys say, its hooks told or not.
    EXPECT_FLOAT_EQ(moved.LocalPosition().z, anim.CurrentStateTime());
    anim.Play("B");
    t.Frames(3);
    std::vector<std::string> want;
    if (kept) want.insert(want.end(), 3, "Logger update A");
    want.push_back("Logger exit A");
    for (int frame = 0; frame < 3; ++frame) want.insert(want.end(), {"Logger update B", "Counter update B"});
    EXPECT_EQ(Told::said, want);
  }
}

}  // namespace
}  // namespace fc::test
