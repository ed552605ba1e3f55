// Cars claim the road before they drive over it: a car creeping up on one that stands in its way stops
// short of it, and the two never hold the same road, wherever on the ground they are (however the search
// through all claims narrows them down, it must never lose one that meets by a hair).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "station/Traffic.h"
#include "support/Probe.h"
#include "support/Rectangles.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

using Box = Traffic::Box;

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// A controller of the one state "Go", along `keys` and as long as the last key's time.
std::shared_ptr<const AnimController> Way(std::vector<AnimKey3> keys) {
  auto c = std::make_shared<AnimController>();
  c->name = "way";
  AnimState s;
  s.name = "Go";
  s.length = keys.back().time;
  s.position = std::move(keys);
  c->states.push_back(std::move(s));
  c->Finish();
  return c;
}

TEST(ClaimsTest, ACarCreepingUpOnAStandingOneStopsShortOfItWhereverTheyAre) {
  constexpr float kHalfLength = 2, kHalfWidth = 1;
  // Thousands of units out, a float is good to about a thousandth: the claim held after its way was
  // found free may reach that much further.
  struct Case {
    const char* where;
    Vec3 origin, ahead;  // where the creeping car starts, and the way it goes
    float slack;
  } cases[] = {
      {"at the spawner", {0, 0, 0}, {0, 0, 1}, 0},
      {"between whole eighths", {0.0625f, 0, 0.03125f}, {0, 0, 1}, 0},
      {"at negative coordinates", {-37.3f, 0, -51.91f}, {0, 0, 1}, 0},
      {"along x, at negative coordinates", {-13.7f, 0, 20.4f}, {1, 0, 0}, 0},
      {"backwards, across zero", {3.3f, 0, 4.1f}, {0, 0, -1}, 0},
      {"thousands of units out, across 4,096", {4095.9f, 0, -5000.3f}, {0, 0, 1}, 1e-3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    const Vec3 ahead = k.ahead;
    TestEngine t(RegisterProbe);
    t.Load("Empty");
    SceneObject& spawner = *t.scene().FindPath("Holder");
    SceneObject& standing = spawner.CreateChild("standing");
    Animator& a = standing.Add<Animator>();
    const Vec3 stands = k.origin + ahead * 8;
    a.SetController(Way({{0, stands}, {100, stands}}));
    a.Play("Go");
    // 0.6 units a second, a hundredth of a unit a frame: its claim first meets the other's by less than
    // that.
    SceneObject& creeping = spawner.CreateChild("creeping");
    Animator& b = creeping.Add<Animator>();
    b.SetController(Way({{0, k.origin}, {20 / 0.6f, k.origin + ahead * 20}}));
    b.Play("Go");

    Traffic traffic(kHalfLength, kHalfWidth);
    const int ia = traffic.Join(a, standing.GetTransform()), ib = traffic.Join(b, creeping.GetTransform());
    bool waited = false;
    for (int frame = 0; frame < 900; ++frame) {
      a.SetHeld(!traffic.MayDrive(ia, 1 / 60.0f));
      const bool drives = traffic.MayDrive(ib, 1 / 60.0f);
      b.SetHeld(!drives);
      waited = waited || !drives;
      for (const Box& x : traffic.Claimed(ia))
        for (const Box& y : traffic.Claimed(ib))
          ASSERT_FALSE(test::RectanglesOverlap(x, y, k.slack))
              << "frame " << frame << ": both hold the road at (" << y.centre.x << ", " << y.centre.y << ")";
      t.Frames(1);
    }
    EXPECT_TRUE(waited);
    // It came right up to the other car (which, standing, faces z): no further off than the gap it
    // keeps and a little.
    const Vec2 way{ahead.x, ahead.z};
    const float apart = Dot({stands.x - creeping.GetTransform().LocalPosition().x,
                             stands.z - creeping.GetTransform().LocalPosition().z},
                            way);
    const Box other = traffic.Claimed(ia).front();
    const float reach = kHalfLength + other.halfLength * std::fabs(Dot(other.along, way)) +
                        other.halfWidth * std::fabs(Dot({-other.along.y, other.along.x}, way));
    EXPECT_GT(apart, reach - k.slack);
    EXPECT_LT(apart, reach + Traffic::kGap + 0.1f);
  }
}

TEST(ClaimsTest, ACarAnsweredFromHowItStandsHoldsWhatAskingEveryFrameHolds) {
  // Two cars on one way: to a pump (a stretch that goes nowhere), on, and to its end, where they stand
  // on after its last key; the second close behind the first, so that it waits for it. Played three
  // times: asking the traffic every frame, answered from how each stands, and not asking at all for
  // the frames it is told it will be answered so (as a standing car's frame step sleeps). They must
  // hold the same road and drive the same way, frame for frame.
  const Vec3 pump{0, 0, 10}, end{0, 0, 30};
  auto way = [&](float start) {
    auto c = std::make_shared<AnimController>(*Way({{0, {0, 0, start}}, {2, pump}, {5, pump}, {7, end}}));
    c->states[0].length = 9;  // two seconds on at its end
    c->Finish();
    return std::shared_ptr<const AnimController>(c);
  };
  struct World {
    TestEngine t{RegisterProbe};
    Animator* cars[2] = {};
    Traffic traffic{2, 1};
    int ids[2] = {};
    Traffic::Stand stands[2];
  } asking, answered, sleeping;
  for (World* w : {&asking, &answered, &sleeping}) {
    w->t.Load("Empty");
    SceneObject& spawner = *w->t.scene().FindPath("Holder");
    for (int i = 0; i < 2; ++i) {
      SceneObject& car = spawner.CreateChild(i == 0 ? "first" : "second");
      w->cars[i] = &car.Add<Animator>();
      w->cars[i]->SetController(way(i == 0 ? 0.0f : -4.5f));
      w->cars[i]->Play("Go");
      w->ids[i] = w->traffic.Join(*w->cars[i], car.GetTransform());
    }
  }
  int waited = 0, slept = 0;
  int wakes[2] = {};  // the frame each sleeping car asks again at
  for (int frame = 0; frame < 12 * 60; ++frame) {
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", car " << i);
      const float dt = 1 / 60.0f;
      const bool asks = asking.traffic.MayDrive(asking.ids[i], dt);
      const bool told = answered.traffic.MayDrive(answered.ids[i], *answered.cars[i], dt, answered.stands[i]);
      bool rests = true;
      if (frame < wakes[i]) {
        ++slept;
      } else {
        Animator& car = *sleeping.cars[i];
        rests = sleeping.traffic.MayDrive(sleeping.ids[i], car, dt, sleeping.stands[i]);
        car.SetHeld(!rests);
        wakes[i] =
            frame + 1 + static_cast<int>(Traffic::FramesAnsweredFrom(car, dt, sleeping.stands[i], 600));
      }
      ASSERT_EQ(asks, told);
      ASSERT_EQ(asks, rests);
      waited += asks ? 0 : 1;
      asking.cars[i]->SetHeld(!asks);
      answered.cars[i]->SetHeld(!told);
      const std::vector<Box> a = asking.traffic.Claimed(asking.ids[i]);
      for (const World* w : {&answered, &sleeping}) {
        const std::vector<Box> b = w->traffic.Claimed(w->ids[i]);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
          EXPECT_TRUE(SameBits(a[k].centre, b[k].centre) && SameBits(a[k].along, b[k].along) &&
                      SameBits(a[k].halfLength, b[k].halfLength) && SameBits(a[k].halfWidth, b[k].halfWidth));
        }
      }
    }
    for (World* w : {&asking, &answered, &sleeping}) w->t.Frames(1);
  }
  EXPECT_GT(waited, 0);                    // the second car did wait for the first
  EXPECT_EQ(answered.stands[0].state, 0);  // and the first stands at the end of its way, answered
  EXPECT_GT(slept, 3 * 60);                // at the pump and at the end, the sleeping cars did not ask
}

}  // namespace
}  // namespace fc::test
