#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/Physics.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// Every collider tested against the ray through the transforms, as plainly as it can be written: what
// the cached boxes and the grid must give exactly.
std::optional<RaycastHit> PlainRaycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance) {
  Vec3 dir = direction.Normalized();
  std::optional<RaycastHit> best;
  for (Component* c : scene.ComponentsOf(typeid(BoxCollider))) {
    if (!c->IsActive()) continue;
    auto* box = static_cast<BoxCollider*>(c);
    const Transform& t = box->Object().GetTransform();
    Vec3 scale = t.LossyScale(), size = box->Size();
    Vec3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
              std::fabs(size.z * scale.z) * 0.5f};
    Vec3 centre = t.TransformPoint(box->Center());
    Vec3 toCentre = centre - origin;
    float radius = half.Length();
    float along = Vec3::Dot(toCentre, dir);
    if (along < -radius || along > maxDistance + radius) continue;
    Vec3 off = toCentre - dir * along;
    if (Vec3::Dot(off, off) > radius * radius) continue;
    Quat inv = t.Rotation().Inverse();
    Vec3 o = inv.Rotate(origin - centre), d = inv.Rotate(dir);
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {half.x, half.y, half.z};
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      if (std::fabs(da[k]) < 1e-8f) {
        miss = oa[k] < -ha[k] || oa[k] > ha[k];
        continue;
      }
      float t1 = (-ha[k] - oa[k]) / da[k], t2 = (ha[k] - oa[k]) / da[k];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::fmax(tmin, t1);
      tmax = std::fmin(tmax, t2);
      miss = tmin > tmax;
    }
    if (miss || tmin <= 0 || tmin > maxDistance) continue;
    if (!best || tmin < best->distance) best = RaycastHit{&box->Object(), tmin};
  }
  return best;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : t(RegisterProbe) { t.Load("Empty"); }

  SceneObject& Box(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->CreateChild(name, false) : t.scene().CreateRoot(name);
    o.GetTransform().SetLocalPosition(position);
    o.Add<BoxCollider>();
    if (!parent) t.scene().MakeLive(o);
    return o;
  }
  std::optional<RaycastHit> Cast(Vec3 origin, Vec3 direction, float length) {
    return Raycast(t.scene(), origin, direction, length);
  }
  std::string NameHit(Vec3 origin, Vec3 direction, float length) {
    auto hit = Cast(origin, direction, length);
    return hit ? hit->object->Name() : "";
  }

  TestEngine t;
};

TEST_F(PhysicsTest, ARayMeetsTheNearestBoxInReachOfItsWay) {
  Box("A", {0, 0, 5});
  Box("B", {0, 0, 8});
  Box("Aside", {3, 0, 3});
  struct Case {
    const char* why;
    Vec3 origin, direction;
    float length;
    const char* hit;
    float distance;
  };
  const Case cases[] = {
      {"the near face of the nearer box", {0, 0, 0}, {0, 0, 1}, 10, "A", 4.5f},
      {"the direction need not be of unit length", {0, 0, 0}, {0, 0, 7}, 10, "A", 4.5f},
      {"just out of reach", {0, 0, 0}, {0, 0, 1}, 4.4f, "", 0},
      {"from inside a box the ray sees the next one, not its own", {0, 0, 5}, {0, 0, 1}, 10, "B", 2.5f},
      {"boxes behind the ray are not seen", {0, 0, 9}, {0, 0, 1}, 10, "", 0},
      {"a ray that passes beside every box", {1.6f, 0, 0}, {0, 0, 1}, 20, "", 0},
      {"across the way to the box aside", {-5, 0, 3}, {1, 0, 0}, 20, "Aside", 7.5f},
      {"from above", {0, 10, 8}, {0, -1, 0}, 20, "B", 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto hit = Cast(c.origin, c.direction, c.length);
    EXPECT_EQ(hit ? hit->object->Name() : "", c.hit);
    if (hit) {
      EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    }
  }
}

TEST_F(PhysicsTest, TurnedScaledAndOffsetBoxesAreMetWhereTheyAreInTheWorld) {
  SceneObject& parent = t.scene().CreateRoot("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEuler({0, 90, 0});  // its +z is the world's +x
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& box = Box("Child", {0, 0, 1}, &parent);  // at world (12, 0, 0)
  box.Get<BoxCollider>()->SetCenter({0, 0, 0.5f});      // a world unit further along +x
  box.Get<BoxCollider>()->SetSize({1, 1, 1});           // two world units across
  t.scene().MakeLive(parent);
  auto hit = Cast({0, 0, 0}, {1, 0, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &box);
  EXPECT_NEAR(hit->distance, 12, 1e-4f);
}

TEST_F(PhysicsTest, OfTwoBoxesAtOneDistanceTheEarlierMadeIsMet) {
  // Two boxes with the same near face, the later one first along the grid's way.
  Box("First", {0.4f, 0, 5});
  Box("Second", {-0.4f, 0, 5});
  EXPECT_EQ(NameHit({0, 0, 0}, {0, 0, 1}, 10), "First") << "few boxes, every one tested";
  for (int i = 0; i < 100; ++i) Box("Far", {static_cast<float>(i), 0, -100});
  EXPECT_EQ(NameHit({0, 0, 0}, {0, 0, 1}, 10), "First") << "many boxes, on the grid";
}

TEST_F(PhysicsTest, EveryChangeToABoxOrItsParentsIsSeenByTheNextRay) {
  SceneObject& parent = t.scene().CreateRoot("Parent");
  SceneObject& a = Box("A", {0, 0, 5}, &parent);
  t.scene().MakeLive(parent);
  SceneObject& b = Box("B", {0, 0, 9});
  const Vec3 o{0, 0, 0}, z{0, 0, 1};
  EXPECT_EQ(NameHit(o, z, 20), "A");
  a.GetTransform().SetLocalPosition({5, 0, 5});
  EXPECT_EQ(NameHit(o, z, 20), "B") << "the box moved away";
  parent.GetTransform().SetLocalPosition({-5, 0, 0});
  EXPECT_EQ(NameHit(o, z, 20), "A") << "its parent took it back";
  parent.SetActive(false);
  EXPECT_EQ(NameHit(o, z, 20), "B") << "its parent hidden";
  parent.SetActive(true);
  a.Get<BoxCollider>()->SetSize({1, 1, 3});
  EXPECT_NEAR(Cast(o, z, 20)->distance, 3.5f, 1e-5f) << "grown towards the ray's start";
  b.GetTransform().SetLocalPosition({0, 0, 3});
  a.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
  EXPECT_EQ(NameHit(o, z, 20), "B") << "shrunk, behind the other, which moved in front";
  t.engine().Remove(&b);
  t.Frames(1);
  EXPECT_NEAR(Cast(o, z, 20)->distance, 4.85f, 1e-5f) << "the other removed";
}

TEST_F(PhysicsTest, ABoxIsWorkedOutAgainOnlyWhenItOrAParentMoves) {
  SceneObject& parent = t.scene().CreateRoot("Parent");
  SceneObject& a = Box("A", {0, 0, 5}, &parent);
  Box("B", {0, 0, 9}, &parent);
  t.scene().MakeLive(parent);
  Box("C", {4, 0, 9});
  const RayWorld& rays = t.scene().Rays();
  Cast({0, 0, 0}, {0, 0, 1}, 20);
  std::uint64_t made = rays.BoxesMoved();
  for (int i = 0; i < 10; ++i) Cast({0, 0, 0}, {0, 0, 1}, 20);
  EXPECT_EQ(rays.BoxesMoved(), made) << "nothing moved";
  a.GetTransform().SetLocalPosition({0, 0, 5});
  Cast({0, 0, 0}, {0, 0, 1}, 20);
  EXPECT_EQ(rays.BoxesMoved(), made) << "set where it already was";
  a.GetTransform().SetLocalPosition({0, 0, 6});
  Cast({0, 0, 0}, {0, 0, 1}, 20);
  EXPECT_EQ(rays.BoxesMoved(), made + 1);
  parent.GetTransform().SetLocalPosition({1, 0, 0});
  Cast({0, 0, 0}, {0, 0, 1}, 20);
  EXPECT_EQ(rays.BoxesMoved(), made + 3) << "both children of the parent, not the box beside it";
  // A car is sized as it is built: the boxes already in the world stay as they are.
  Box("D", {-4, 0, 9}).Get<BoxCollider>()->SetSize({2, 1, 4});
  Cast({0, 0, 0}, {0, 0, 1}, 20);
  EXPECT_EQ(rays.BoxesMoved(), made + 4) << "a new box sized: that box alone";
  a.Get<BoxCollider>()->SetCenter({0, 0, -1});
  auto hit = Cast({1, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f) << "the centre set in code is seen";
  EXPECT_EQ(rays.BoxesMoved(), made + 5) << "a centre set: that box alone";
}

TEST_F(PhysicsTest, ABoxMadeAfterOneWasRemovedIsMetAsItself) {
  // The new one is likely to take the memory of the one removed, and its place last in the list.
  const Vec3 o{0, 0, 0}, z{0, 0, 1};
  SceneObject& old = Box("Old", {0, 0, 5});
  old.Get<BoxCollider>()->SetSize({1, 1, 1});
  EXPECT_NEAR(Cast(o, z, 20)->distance, 4.5f, 1e-5f);
  t.engine().Remove(&old);
  t.Frames(1);
  SceneObject& parent = t.scene().CreateRoot("Parent");
  parent.GetTransform().SetLocalPosition({0, 0, -4});
  SceneObject& box = Box("New", {0, 0, 9}, &parent);  // at world (0, 0, 5) too
  box.Get<BoxCollider>()->SetSize({1, 1, 3});
  t.scene().MakeLive(parent);
  auto hit = Cast(o, z, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &box);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-5f) << "its own size, in its parent's place";
}

TEST_F(PhysicsTest, ABoxCreepingIntoNewCellsIsMetThere) {
  // A small box first: the grid's cells follow it (sixteen of its diameters across), so the long box
  // lies across many of them.
  Box("Small", {0, 0, -20}).Get<BoxCollider>()->SetSize({0.075f, 0.075f, 0.075f});
  // Many boxes far away, so that cells seldom share a bucket and only the right cells find the rod.
  for (int i = 0; i < 300; ++i) Box("Far", {static_cast<float>(i), 0, -100});
  SceneObject& rod = Box("Rod", {0, 0, 0});
  rod.Get<BoxCollider>()->SetSize({6, 1, 1});
  for (int step = 0; step < 100; ++step) {
    float x = 0.05f * static_cast<float>(step);
    rod.GetTransform().SetLocalPosition({x, 0, 0});
    // Across the rod just short of its leading end.
    EXPECT_EQ(NameHit({x + 2.95f, 0, -1}, {0, 0, 1}, 2), "Rod") << "at step " << step;
  }
}

// Boxes in random places, sizes, turns and parents, moved, hidden, made and removed between rays:
// every ray meets exactly what the plain test meets, at exactly its distance. Few boxes are all tested
// by every ray, many are kept on the grid, and a count that swings between the two makes the grid be
// built from boxes that moved while it was not kept, and dropped again.
class PhysicsCompareTest : public PhysicsTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

INSTANTIATE_TEST_SUITE_P(FewManyAndSwinging, PhysicsCompareTest,
                         ::testing::Values(std::pair{40, false}, std::pair{100, false}, std::pair{20, true}));

TEST_P(PhysicsCompareTest, CachedBoxesAndTheGridGiveExactlyWhatThePlainTestGives) {
  const auto [count, swing] = GetParam();
  std::mt19937 rng(7);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto place = [&](Transform& tr, float spread) {
    tr.SetLocalPosition({uniform(-spread, spread), uniform(-1, 1), uniform(-spread, spread)});
    tr.SetLocalEuler({uniform(-20, 20), uniform(-180, 180), 0});
  };
  std::vector<SceneObject*> parents, boxes;
  for (int p = 0; p < 4; ++p) {
    SceneObject& parent = t.scene().CreateRoot("Parent" + std::to_string(p));
    place(parent.GetTransform(), 15);
    if (p == 0) parent.GetTransform().SetLocalEuler({0, 0, 0});  // only shifts its children, as a spawner
    if (p == 3) parent.GetTransform().SetLocalScale({1.5f, 0.5f, 2});
    parents.push_back(&parent);
    t.scene().MakeLive(parent);
  }
  auto make = [&] {
    std::size_t n = boxes.size();
    SceneObject* parent = n % 5 == 4 ? nullptr : parents[n % parents.size()];
    SceneObject& o = parent ? parent->CreateChild("Box" + std::to_string(n), false)
                            : t.scene().CreateRoot("Box" + std::to_string(n));
    place(o.GetTransform(), 10);
    auto& c = o.Add<BoxCollider>();
    // The first box is small: the grid's cells follow it, so the larger ones lie in many cells.
    c.SetSize(n == 0 ? Vec3{0.075f, 0.075f, 0.075f}
                     : Vec3{uniform(0.5f, 3), uniform(0.5f, 2), uniform(0.5f, 5)});
    if (n % 3 == 0) c.SetCenter({uniform(-1, 1), 0, uniform(-1, 1)});
    t.scene().MakeLive(o);
    boxes.push_back(&o);
  };
  for (int i = 0; i < count; ++i) make();
  int hits = 0;
  for (int round = 0; round < 600; ++round) {
    if (swing && round % 50 == 25) {
      if (boxes.size() < 64) {
        while (boxes.size() < 90) make();
      } else {
        while (boxes.size() > 20) {
          SceneObject* o = boxes[rng() % boxes.size()];
          t.engine().Remove(o);
          boxes.erase(std::find(boxes.begin(), boxes.end(), o));
        }
        t.Frames(1);
      }
    }
    for (int k = 0; k < 12; ++k) {
      Vec3 origin = boxes[rng() % boxes.size()]->GetTransform().Position();
      Vec3 direction{uniform(-1, 1), uniform(-0.2f, 0.2f), uniform(-1, 1)};
      float length = k == 11 ? 1000 : uniform(1, 12);
      if (k % 2 == 0) {
        // Aimed at the edge of another box, where a box in too few cells would be missed.
        Vec3 target = boxes[rng() % boxes.size()]->GetTransform().Position() +
                      Vec3{uniform(-3, 3), uniform(-0.5f, 0.5f), uniform(-3, 3)};
        direction = target - origin;
        length = direction.Length() + 1;
      }
      auto got = Cast(origin, direction, length);
      auto want = PlainRaycast(t.scene(), origin, direction, length);
      ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round;
      if (!want) continue;
      ++hits;
      ASSERT_EQ(got->object, want->object) << "round " << round;
      ASSERT_EQ(got->distance, want->distance) << "round " << round;
    }
    // Between rays the world changes as it does between the frames of a game.
    // Cars creep a little every frame: the boxes that creep out of their cells must move on the grid.
    for (int k = 0; k < 10; ++k) {
      Transform& tr = boxes[rng() % boxes.size()]->GetTransform();
      tr.SetLocalPosition(tr.LocalPosition() + Vec3{uniform(-0.4f, 0.4f), 0, uniform(-0.4f, 0.4f)});
    }
    SceneObject* o = boxes[rng() % boxes.size()];
    switch (rng() % 6) {
      case 0:
      case 1:
        place(o->GetTransform(), 10);
        break;
      case 2:
        o->SetActive(!o->ActiveSelf());
        break;
      case 3: {
        std::size_t k = rng() % parents.size();
        place(parents[k]->GetTransform(), 15);
        if (k == 0) parents[k]->GetTransform().SetLocalEuler({0, 0, 0});
      } break;
      case 4:
        t.engine().Remove(o);
        boxes.erase(std::find(boxes.begin(), boxes.end(), o));
        t.Frames(1);
        make();
        break;
      default:
        o->Get<BoxCollider>()->SetSize({uniform(0.5f, 3), uniform(0.5f, 2), uniform(0.5f, 5)});
        break;
    }
  }
  EXPECT_GT(hits, 2000) << "the rays must meet boxes often for the comparison to mean something";
}

}  // namespace
}  // namespace fc::test
