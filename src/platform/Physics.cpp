#include "platform/Physics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {

namespace {

// A collider's own centre or size set in code moves no transform: this tells every scene's cache that
// it has something to look at (a new car's collider gets its size as the car is built), and the
// collider's own count which box it is.
std::atomic<std::uint64_t> shapeChanges{0};

// Boxes and rays are widened by this much on the ground plane before the grid is asked, so that a
// rounding in the grid's arithmetic can never hide a box that the exact test would hit.
float Margin(float x, float z, float r) {
  return 1e-3f + 1e-4f * (std::fabs(x) + std::fabs(z) + r);
}

// How far past a removed collider the boxes of the others are looked for.
constexpr std::size_t kLookAhead = 16;

// How far apart, relative to the sizes involved, two float computations of one point may lie: the
// cheap centres and the ray's arithmetic are trusted to this, about a thousand roundings.
constexpr float kRounding = 1e-4f;

// A cell is this many box diameters across. Cars look ahead seldom (as they set off from a building,
// and while held there), so between two rays most of them have driven some way: cells of four
// diameters had nine boxes in ten leave theirs, and be placed again, before the next ray; with sixteen
// the few more boxes a ray meets in its cells cost less than that.
constexpr float kCellAcross = 16;

// Up to this many colliders a ray tests every box (each a comparison or two away from ruled out) and
// the grid is not kept: a station has a few dozen cars, and between two rays most of them have left
// their cells, so placing them again cost more than the boxes a ray would skip. Past it the grid is
// kept until the count falls below half of it, so that a count about the bound does not make the grid
// be built and dropped ray after ray.
constexpr std::size_t kTestAllUpTo = 64;

// The floor as a whole number, for values well inside the int range: much cheaper than std::floor on
// processors without its instruction.
int Floor(float v) {
  int i = static_cast<int>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Whether a box can have a place on the grid.
bool Fits(Vec3 centre, float radius) {
  return Finite(centre) && std::isfinite(radius) && radius <= 1e6f;
}

}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Property<Vec3>(
       "center", [](const BoxCollider& b) { return b.Center(); },
       [](BoxCollider& b, Vec3 v) { b.SetCenter(v); })
      .Property<Vec3>(
          "size", [](const BoxCollider& b) { return b.Size(); },
          [](BoxCollider& b, Vec3 v) { b.SetSize(v); });
}

void BoxCollider::SetCenter(Vec3 c) {
  center_ = c;
  ++shapeVersion_;
  shapeChanges.fetch_add(1, std::memory_order_relaxed);
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  ++shapeVersion_;
  shapeChanges.fetch_add(1, std::memory_order_relaxed);
}

std::optional<RaycastHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance) {
  return scene.Rays().Cast(scene, origin, direction, maxDistance);
}

void RayWorld::Refresh(const Scene& scene) {
  std::uint64_t changes = scene.Changes(), shapes = shapeChanges.load(std::memory_order_relaxed);
  if (changes == seenChanges_ && shapes == seenShapes_) return;
  seenChanges_ = changes;
  seenShapes_ = shapes;
  const std::vector<Component*>& list = scene.ComponentsOf(typeid(BoxCollider));
  // By object id as well as by address: a collider made after one was removed may take its memory and
  // its place in the list, and must not be taken for the box of the one that has gone.
  bool same = order_.size() == list.size();
  for (std::size_t i = 0; same && i < list.size(); ++i) {
    const Box& b = slots_[order_[i]];
    same = b.collider == list[i] && b.objectId == list[i]->Object().Id();
  }
  if (!same) Match(list);
  if (!grid_ && order_.size() > kTestAllUpTo) {
    grid_ = true;  // every box is placed below, as a box new to the world is
  } else if (grid_ && order_.size() < kTestAllUpTo / 2) {
    grid_ = false;
    for (auto& v : buckets_) v.clear();
    loose_.clear();
    for (std::uint32_t slot : order_) slots_[slot].placed = slots_[slot].quick = false;
  }
  for (Frame& f : frames_) {
    if (f.users == 0 || !f.parent) continue;
    std::uint64_t version = 0;
    for (const SceneObject* p = &f.parent->Object(); p; p = p->Parent())
      version = std::max(version, p->GetTransform().Version());
    if (version != f.version) {
      f.version = version;
      MakeFrame(f);
    }
  }
  for (std::size_t i = 0; i < order_.size(); ++i) {
    std::uint32_t slot = order_[i];
    Box& b = slots_[slot];
    const Transform& t = *b.transform;
    bool active = t.Object().ActiveInHierarchy();
    std::uint64_t version = t.Version();
    bool sameFrame = b.frameStamp == frames_[b.frame].stamp;
    // Its centre or size set since the box read them. (Only this collider's: every other box was made
    // from centres and sizes that still stand, and would come out the same bits again.)
    bool reshaped = b.shape != b.collider->ShapeVersion();
    bool moved = b.version != version || !sameFrame || reshaped;
    if (!grid_ && moved && sameFrame && !reshaped && b.radius != 0 && cell_ != 0 &&
        SameBits(t.LocalScale(), b.localScale)) {
      // What Move() does for a box of the same shape and scale in the same frame, but for the centre:
      // the ray works that out when it comes to the box, from the transform as it is then.
      b.version = version;
      b.exact = false;
      b.nearStale = true;
      b.active = active;
      ++moved_;
      continue;
    }
    if (moved && b.quick && b.placed && active && sameFrame && !reshaped) {
      // Most moves of most boxes: a car a little further along its lane, still in its cells.
      Vec3 p = t.LocalPosition();
      if (p.x >= b.quickX0 && p.x < b.quickX1 && p.z >= b.quickZ0 && p.z < b.quickZ1 &&
          SameBits(t.LocalScale(), b.localScale)) {
        b.version = version;
        b.exact = false;
        b.nearStale = true;
        ++moved_;
        continue;
      }
    }
    bool resized = moved && Move(b, reshaped);
    b.active = active;
    if (!grid_) continue;
    if (!active) {
      if (b.placed) Unplace(slot);
    } else if (!b.placed) {
      Place(slot);
    } else if (moved && (resized || b.loose || !StillInCells(b))) {
      Unplace(slot);
      Place(slot);
    } else if (moved) {
      QuickBounds(b);
    }
  }
  // About four buckets for each box, so that few cells share one.
  if (grid_ && buckets_.size() < 4 * order_.size()) Rehash(std::max<std::size_t>(64, buckets_.size()) * 2);
}

void RayWorld::MakeFrame(Frame& f) {
  f.stamp = ++frameStamps_;
  // The parent's TransformPoint() as one affine map: its origin, and where its axes go (turned and
  // scaled by each transform on the way up, as TransformPoint() does it).
  f.origin = f.parent->TransformPoint({});
  Vec3* axes[3] = {&f.axisX, &f.axisY, &f.axisZ};
  const Vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  f.reach = 0;
  for (int k = 0; k < 3; ++k) {
    Vec3 v = units[k];
    for (const SceneObject* p = &f.parent->Object(); p; p = p->Parent()) {
      const Transform& t = p->GetTransform();
      Vec3 s = t.LocalScale();
      v = t.LocalRotation().Rotate({v.x * s.x, v.y * s.y, v.z * s.z});
    }
    *axes[k] = v;
    f.reach = std::max(f.reach, std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z));
  }
  f.scale = f.parent->LossyScale();
  f.extent = 1 + std::fabs(f.origin.x) + std::fabs(f.origin.y) + std::fabs(f.origin.z);
  f.shift = f.axisX == Vec3{1, 0, 0} && f.axisY == Vec3{0, 1, 0} && f.axisZ == Vec3{0, 0, 1};
  f.plain = !f.parent->Object().Parent() && SameBits(f.parent->LocalRotation(), Quat{}) &&
            SameBits(f.parent->LocalScale(), Vec3{1, 1, 1});
}

bool RayWorld::Move(Box& b, bool reshaped) {
  const Transform& t = *b.transform;
  const Frame& f = frames_[b.frame];
  bool newFrame = b.frameStamp != f.stamp;
  b.version = t.Version();
  b.frameStamp = f.stamp;
  b.exact = false;
  ++moved_;
  if (reshaped || b.radius == 0) {
    b.center = b.collider->Center();
    b.size = b.collider->Size();
    b.shape = b.collider->ShapeVersion();
  }
  // The half sizes exactly as from LossyScale(), which is the parent's times the object's own.
  Vec3 ls = t.LocalScale();
  bool resized = reshaped || newFrame || b.radius == 0 || !SameBits(ls, b.localScale);
  if (resized) {
    b.localScale = ls;
    Vec3 w{f.scale.x * ls.x, f.scale.y * ls.y, f.scale.z * ls.z};
    b.half = {std::fabs(b.size.x * w.x) * 0.5f, std::fabs(b.size.y * w.y) * 0.5f,
              std::fabs(b.size.z * w.z) * 0.5f};
    b.radius = b.half.Length();
  }
  Near(b);
  // The first box sets the cells: a few boxes across, so that a box lies in one to four cells, a short
  // ray crosses a few, and a moving box seldom leaves its cells.
  if (cell_ == 0 && std::isfinite(b.radius) && b.radius > 0 && b.transform->Object().ActiveInHierarchy()) {
    cell_ = std::max(kCellAcross * 2 * b.radius, 1e-3f);
    perCell_ = 1 / cell_;
    if (grid_) Rehash(64);
  }
  return resized;
}

void RayWorld::Near(Box& b) const {
  // The centre in the frame, then through its map: the same point as the transforms give, up to
  // roundings that `slack` bounds with room to spare.
  const Transform& t = *b.transform;
  const Frame& f = frames_[b.frame];
  Vec3 p = t.LocalPosition();
  if (!SameBits(b.center, Vec3{})) {
    Vec3 ls = t.LocalScale();
    Vec3 c{b.center.x * ls.x, b.center.y * ls.y, b.center.z * ls.z};
    p = t.LocalRotation().Rotate(c) + p;
  }
  b.near = f.shift ? f.origin + p : f.origin + f.axisX * p.x + f.axisY * p.y + f.axisZ * p.z;
  b.slack = kRounding * (f.extent + (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)) * f.reach);
  b.nearStale = false;
}

void RayWorld::QuickBounds(Box& b) const {
  const Frame& f = frames_[b.frame];
  b.quick = f.shift && !b.loose && b.placed && SameBits(b.center, Vec3{});
  if (!b.quick) return;
  // The ball's reach with the most slack it can have anywhere in its cells, and room for the roundings
  // of these comparisons: inside, the cells it is in still hold all of it.
  Vec3 p = b.transform->LocalPosition();
  float span = cell_ * static_cast<float>(std::max(b.c1 - b.c0, b.r1 - b.r0) + 2);
  float reach =
      b.radius +
      kRounding * (f.extent + (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) + 2 * span) * f.reach);
  auto room = [&](float edge, float origin) { return kRounding * (1 + std::fabs(edge) + std::fabs(origin)); };
  float x0 = b.lowX * cell_, x1 = b.highX * cell_, z0 = b.lowZ * cell_, z1 = b.highZ * cell_;
  b.quickX0 = x0 - f.origin.x + reach + room(x0, f.origin.x);
  b.quickX1 = x1 - f.origin.x - reach - room(x1, f.origin.x);
  b.quickZ0 = z0 - f.origin.z + reach + room(z0, f.origin.z);
  b.quickZ1 = z1 - f.origin.z - reach - room(z1, f.origin.z);
}

void RayWorld::MakeExact(Box& b) {
  const Transform& t = *b.transform;
  if (frames_[b.frame].plain && SameBits(b.center, Vec3{})) {
    // A car on its spawner: Position() adds the same two vectors as the map, and Rotation() turns by
    // nothing but the car's own rotation.
    b.centre = b.near;
    b.inverse = t.LocalRotation().Inverse();
  } else {
    b.centre = SameBits(b.center, Vec3{}) ? t.Position() : t.TransformPoint(b.center);
    b.inverse = t.Rotation().Inverse();
  }
  b.exact = true;
}

std::uint32_t RayWorld::FrameOf(const SceneObject& object) {
  const SceneObject* parent = object.Parent();
  const Transform* t = parent ? &parent->GetTransform() : nullptr;
  std::uint64_t id = parent ? parent->Id() : 0;
  std::uint32_t spare = std::numeric_limits<std::uint32_t>::max();
  for (std::uint32_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i].users > 0 && frames_[i].parent == t && frames_[i].parentId == id) return i;
    if (frames_[i].users == 0 && spare == std::numeric_limits<std::uint32_t>::max()) spare = i;
  }
  if (spare == std::numeric_limits<std::uint32_t>::max()) {
    spare = static_cast<std::uint32_t>(frames_.size());
    frames_.emplace_back();
  }
  Frame& f = frames_[spare];
  f = Frame{};
  f.parent = t;
  f.parentId = id;
  f.stamp = ++frameStamps_;
  if (!t) f.version = 0;  // the world: the map that changes nothing
  return spare;
}

void RayWorld::Match(const std::vector<Component*>& list) {
  // Colliders come and go with their cars; the others keep their order, and their boxes.
  ++matches_;
  spareOrder_.clear();
  std::size_t next = 0;
  for (Component* c : list) {
    std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t k = next; k < order_.size() && k < next + kLookAhead; ++k) {
      const Box& b = slots_[order_[k]];
      if (b.collider == c && b.objectId == c->Object().Id()) {
        slot = order_[k];
        next = k + 1;
        break;
      }
    }
    if (slot == std::numeric_limits<std::uint32_t>::max()) {
      if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
      } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
      }
      Box& b = slots_[slot];
      b = Box{};
      b.collider = static_cast<const BoxCollider*>(c);
      b.transform = &c->Object().GetTransform();
      b.objectId = c->Object().Id();
      b.version = ~std::uint64_t{0};  // placed in the pass that follows
      b.order = nextOrder_++;
      b.frame = FrameOf(c->Object());
      ++frames_[b.frame].users;
    }
    slots_[slot].seenByMatch = matches_;
    spareOrder_.push_back(slot);
  }
  // The boxes of colliders that have gone leave the grid.
  for (std::uint32_t slot : order_) {
    Box& b = slots_[slot];
    if (b.seenByMatch == matches_) continue;
    if (b.placed) Unplace(slot);
    --frames_[b.frame].users;
    b.collider = nullptr;
    b.transform = nullptr;
    free_.push_back(slot);
  }
  order_.swap(spareOrder_);
}

bool RayWorld::CellRange(float x0, float z0, float x1, float z1, int& c0, int& r0, int& c1, int& r1) const {
  if (cell_ == 0) return false;
  float fx0 = x0 * perCell_, fx1 = x1 * perCell_, fz0 = z0 * perCell_, fz1 = z1 * perCell_;
  constexpr float kFar = 1e6f;
  if (!(fx0 > -kFar && fz0 > -kFar && fx1 < kFar && fz1 < kFar)) return false;  // far out, or not a number
  // One rounding, the same for boxes and rays, and never decreasing: two rectangles that overlap on the
  // ground overlap in cells.
  c0 = Floor(fx0);
  c1 = Floor(fx1);
  r0 = Floor(fz0);
  r1 = Floor(fz1);
  return (c1 - c0 + 1) * (r1 - r0 + 1) <= 64;
}

bool RayWorld::StillInCells(const Box& b) const {
  // In the units of CellRange, so that a box found inside would get no cell outside these.
  float r = b.radius + b.slack;
  return (b.near.x - r) * perCell_ >= b.lowX && (b.near.x + r) * perCell_ < b.highX &&
         (b.near.z - r) * perCell_ >= b.lowZ && (b.near.z + r) * perCell_ < b.highZ;
}

std::size_t RayWorld::Bucket(int col, int row) const {
  auto h = static_cast<std::uint32_t>(col) * 0x9E3779B1u ^ static_cast<std::uint32_t>(row) * 0x85EBCA77u;
  return (h ^ (h >> 15)) & (buckets_.size() - 1);
}

void RayWorld::Place(std::uint32_t slot) {
  Box& b = slots_[slot];
  if (b.nearStale) Near(b);
  float r = b.radius + b.slack;
  b.placed = true;
  b.loose = buckets_.empty() || !Fits(b.near, r) ||
            !CellRange(b.near.x - r, b.near.z - r, b.near.x + r, b.near.z + r, b.c0, b.r0, b.c1, b.r1);
  if (b.loose) {
    b.quick = false;
    loose_.push_back(slot);
    return;
  }
  b.lowX = static_cast<float>(b.c0);
  b.highX = static_cast<float>(b.c1 + 1);
  b.lowZ = static_cast<float>(b.r0);
  b.highZ = static_cast<float>(b.r1 + 1);
  for (int row = b.r0; row <= b.r1; ++row)
    for (int col = b.c0; col <= b.c1; ++col) buckets_[Bucket(col, row)].push_back(slot);
  QuickBounds(b);
}

void RayWorld::Unplace(std::uint32_t slot) {
  Box& b = slots_[slot];
  auto drop = [slot](std::vector<std::uint32_t>& v) {
    for (std::size_t k = 0; k < v.size(); ++k)
      if (v[k] == slot) {
        v[k] = v.back();
        v.pop_back();
        return;
      }
  };
  if (b.loose) {
    drop(loose_);
  } else {
    for (int row = b.r0; row <= b.r1; ++row)
      for (int col = b.c0; col <= b.c1; ++col) drop(buckets_[Bucket(col, row)]);
  }
  b.placed = false;
  b.quick = false;
}

void RayWorld::Rehash(std::size_t buckets) {
  for (std::uint32_t slot : order_)
    if (slots_[slot].placed) Unplace(slot);
  loose_.clear();
  buckets_.resize(buckets);
  for (auto& v : buckets_) v.clear();
  for (std::uint32_t slot : order_)
    if (slots_[slot].active && slots_[slot].version != ~std::uint64_t{0}) Place(slot);
}

bool RayWorld::Hit(Box& b, Vec3 origin, Vec3 dir, float maxDistance, float roundings, float& distance) {
  // Most boxes near the ray still miss it: a ball around each rules them out before the exact test,
  // first the ball round the cheap centre, widened by its roundings, then the exact one.
  float wide = b.radius + b.slack + roundings;
  Vec3 toNear = b.near - origin;
  float nearAlong = Vec3::Dot(toNear, dir);
  if (nearAlong < -wide || nearAlong > maxDistance + wide) return false;
  Vec3 nearOff = toNear - dir * nearAlong;
  if (Vec3::Dot(nearOff, nearOff) > wide * wide) return false;
  if (!b.exact) MakeExact(b);
  Vec3 toCentre = b.centre - origin;
  float along = Vec3::Dot(toCentre, dir);
  if (along < -b.radius || along > maxDistance + b.radius) return false;
  Vec3 off = toCentre - dir * along;
  if (Vec3::Dot(off, off) > b.radius * b.radius) return false;
  // Into the box's own frame, where it is axis-aligned.
  Vec3 o = b.inverse.Rotate(origin - b.centre);
  Vec3 d = b.inverse.Rotate(dir);
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {b.half.x, b.half.y, b.half.z};
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(da[k]) < 1e-8f) {
      if (oa[k] < -ha[k] || oa[k] > ha[k]) return false;
      continue;
    }
    float t1 = (-ha[k] - oa[k]) / da[k];
    float t2 = (ha[k] - oa[k]) / da[k];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::fmax(tmin, t1);
    tmax = std::fmin(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (tmin <= 0 || tmin > maxDistance) return false;  // behind, inside, or too far
  distance = tmin;
  return true;
}

std::optional<RaycastHit> RayWorld::Cast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance) {
  Refresh(scene);
  Vec3 dir = direction.Normalized();
  if (++rays_ == 0) {  // the marks wrapped round: start them again
    for (Box& b : slots_) b.seenByRay = 0;
    rays_ = 1;
  }
  float roundings = kRounding * (1 + std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) +
                                 std::fabs(maxDistance));
  Box* best = nullptr;
  float bestDistance = 0;
  auto consider = [&](std::uint32_t slot) {
    Box& b = slots_[slot];
    if (b.seenByRay == rays_) return;
    b.seenByRay = rays_;
    if (b.nearStale) Near(b);
    float d = 0;
    if (!b.active || !Hit(b, origin, dir, maxDistance, roundings, d)) return;
    // Of two at the same distance the earlier collider wins, whatever order the cells give them in.
    if (!best || d < bestDistance || (d == bestDistance && b.order < best->order)) {
      best = &b;
      bestDistance = d;
    }
  };
  Vec3 end = origin + dir * maxDistance;
  float m = Margin(std::max(std::fabs(origin.x), std::fabs(end.x)),
                   std::max(std::fabs(origin.z), std::fabs(end.z)), 0);
  int c0, r0, c1, r1;
  if (!grid_ || buckets_.empty() || !Finite(origin) || !Finite(end) ||
      !CellRange(std::min(origin.x, end.x) - m, std::min(origin.z, end.z) - m, std::max(origin.x, end.x) + m,
                 std::max(origin.z, end.z) + m, c0, r0, c1, r1)) {
    // Few boxes, a long ray, or one far out: every box.
    for (std::uint32_t slot : order_) consider(slot);
  } else {
    for (std::uint32_t slot : loose_) consider(slot);
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        for (std::uint32_t slot : buckets_[Bucket(col, row)]) consider(slot);
  }
  if (!best) return std::nullopt;
  return RaycastHit{&best->collider->Object(), bestDistance};
}

}  // namespace fc
