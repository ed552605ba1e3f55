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

}  // namespace
}  // namespace fc::test
