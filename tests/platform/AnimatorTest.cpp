#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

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

AnimState Way(std::string name, float length, std::vector<AnimKey3> keys) {
  AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.speedParam = "Speed";
  s.faceTravel = true;
  s.position = std::move(keys);
  return s;
}

// Two ways with as many keys (a stretch of one is no stretch of the other), each with stretches that
// go nowhere; the first ends on its last key before its end, the second has a key past its end.
std::shared_ptr<AnimController> TwoWays() {
  auto c = std::make_shared<AnimController>();
  c->name = "TwoWays";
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
  // Away before the end when told, and back again once the other way has been driven.
  c->transitions.push_back({"Drive", "Other", false, {{"Go", AnimCompare::Triggered, 0}}});
  c->transitions.push_back({"Other", "Drive", true, {}});
  c->defaultState = "Drive";
  c->Finish();
  return c;
}

// Random speeds (none and backwards too), holds, restarts, switches before the end and moves by someone else
// between frames: after every frame the object is where the keys put it at the animator's time, bit for bit,
// and a frame that leaves the pose as it was leaves the transform's change count alone.
TEST(AnimatorTest, ThePoseIsAlwaysTheOneTheKeysGiveAtTheStatesTime) {
  TestEngine t(RegisterProbe);
  t.Load("Empty");
  std::shared_ptr<AnimController> c = TwoWays();
  SceneObject& car = t.scene().CreateRoot("Car");
  Animator& anim = car.Add<Animator>();
  anim.SetController(c);
  t.scene().MakeLive(car);
  Transform& tr = car.GetTransform();
  std::mt19937 rng(11);
  auto chance = [&](unsigned percent) { return rng() % 100 < percent; };
  const float speeds[] = {0, 0.5f, 1, 1, 2.7f, 10, -1};  // and backwards
  int switches = 0, moves = 0;
  for (int frame = 0; frame < 6000; ++frame) {
    anim.SetHeld(chance(15));
    if (chance(4)) anim.SetFloat("Speed", speeds[rng() % std::size(speeds)]);
    if (chance(2)) anim.Play(chance(50) ? "Drive" : "Other");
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
    t.Frames(1);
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
    if (SameBits(before, want.position) && SameBits(turnedBefore, want.rotation)) {
      EXPECT_EQ(tr.Version(), version) << "frame " << frame << ": the pose was set again as it was";
    }
  }
  EXPECT_GT(switches, 20);  // the mix above did switch before the end, and did move the object
  EXPECT_GT(moves, 20);
}

}  // namespace
}  // namespace fc::test
