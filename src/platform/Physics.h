#pragma once
// Ray casts against box colliders. A ray that starts inside a collider does not hit it, so a car's ray
// from its own position sees the car ahead, not itself.
//
// Every car casts its forward ray each frame it waits, against every other car: the scene keeps each
// collider's world box (made again only when its object or a parent has moved); a ray rules most of
// them out by the ball round each, and, when there are many, tests only those in the cells of a
// coarse grid on the ground plane that it crosses.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;
class Transform;

class BoxCollider final : public Component {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);
  // In the object's space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);
  // Counts the sets of centre and size: a box read at one count is this collider's shape while it stands.
  std::uint64_t ShapeVersion() const { return shapeVersion_; }

 private:
  Vec3 center_;
  Vec3 size_{1, 1, 1};
  std::uint64_t shapeVersion_ = 0;
};

struct RaycastHit {
  SceneObject* object = nullptr;
  float distance = 0;
};

// The nearest collider, active in the scene, that the ray from `origin` along `direction` meets within
// `maxDistance`; of two at the same distance, the one made first.
std::optional<RaycastHit> Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance);

// A scene's colliders as the ray casts see them (Scene::Rays()). Nothing here allocates once its
// vectors have grown to the scene's number of colliders.
class RayWorld {
 public:
  std::optional<RaycastHit> Cast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance);
  // How many times a collider's place in the world has been worked out again, for tests of the cache.
  std::uint64_t BoxesMoved() const { return moved_; }

 private:
  // The space a collider's object sits in: its parent's, or the world's for a root. One affine map
  // takes a point of it into the world; it is made again only when the parent or one of its parents
  // moves, and the colliders of one parent share it (all cars of a lane sit on their spawner).
  struct Frame {
    const Transform* parent = nullptr;  // null: the world
    std::uint64_t parentId = 0;
    std::uint64_t version = ~std::uint64_t{0};  // of the parent and its parents when the map was made
    std::uint64_t stamp = 0;                    // a new number each time the map is made
    Vec3 origin, axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};
    Vec3 scale{1, 1, 1};  // the parent's LossyScale()
    float reach = 1;      // the longest axis: how much the map can stretch a rounding
    float extent = 1;     // 1 + the size of the origin, for the rounding bound
    bool shift = true;    // the map only moves a point (axes unturned and unscaled)
    // The world, or a root that is neither turned nor scaled: the transforms then give exactly the
    // centre the map gives and the object's own rotation.
    bool plain = true;
    std::uint32_t users = 0;
  };
  struct Box {
    // What a ray needs first: the world centre to within `slack` (worked out cheaply through the
    // frame), the ball round the box, whether it is in the world, and the ray that last looked at it.
    Vec3 near;
    float radius = 0, slack = 0;
    std::uint32_t seenByRay = 0;
    bool active = false;
    // The exact centre and the rotation into the box's own frame, as the transforms give them; worked
    // out when a ray first comes near after a move.
    bool exact = false;
    Vec3 centre, half;
    Quat inverse;
    std::uint64_t order = 0;  // when the collider was first seen: of two hits at one distance, the earlier
    // What the box was made from.
    const BoxCollider* collider = nullptr;
    const Transform* transform = nullptr;
    std::uint64_t objectId = 0, version = 0, frameStamp = 0, shape = 0;
    std::uint32_t frame = 0;
    std::uint32_t seenByMatch = 0;
    Vec3 center, size, localScale;
    // Where it is on the grid: in the cells c0..c1 by r0..r1 (as long as its square on the ground stays
    // inside them it need not move), or, too large or too far out, in the list every ray tests.
    bool placed = false, loose = false;
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    float lowX = 0, lowZ = 0, highX = 0, highZ = 0;  // the cells' edges, in cells
    // A box on its object's position in a frame that only shifts (a car on its spawner) stays in its
    // cells while that position stays in [quickX0, quickX1) x [quickZ0, quickZ1): a move is then
    // checked with four comparisons, and its centre worked out only when a ray comes near.
    bool quick = false, nearStale = false;
    float quickX0 = 0, quickX1 = 0, quickZ0 = 0, quickZ1 = 0;
  };
  void Refresh(const Scene& scene);
  // Matches the scene's colliders to their boxes after colliders came or went.
  void Match(const std::vector<Component*>& list);
  std::uint32_t FrameOf(const SceneObject& object);
  void MakeFrame(Frame& f);
  // Works out where the box is, reading the collider's centre and size again when `reshaped`; true when
  // its size changed.
  bool Move(Box& b, bool reshaped);
  // Its centre through the frame's map, and how far roundings may have taken it.
  void Near(Box& b) const;
  // Where a quick box may go without leaving its cells.
  void QuickBounds(Box& b) const;
  void MakeExact(Box& b);
  void Place(std::uint32_t slot);
  void Unplace(std::uint32_t slot);
  // Whether the box's square on the ground still lies inside the cells it is in.
  bool StillInCells(const Box& b) const;
  void Rehash(std::size_t buckets);
  // The cells that the ground rectangle touches; false when there are too many to walk.
  bool CellRange(float x0, float z0, float x1, float z1, int& c0, int& r0, int& c1, int& r1) const;
  std::size_t Bucket(int col, int row) const;
  // The exact test of one box; false when the ray misses it. `roundings` widens the cheap test first.
  bool Hit(Box& b, Vec3 origin, Vec3 dir, float maxDistance, float roundings, float& distance);

  // Boxes by slot; order_ lists the slots in the order of the scene's colliders.
  std::vector<Box> slots_;
  std::vector<std::uint32_t> free_, order_, spareOrder_;
  std::vector<Frame> frames_;
  std::uint64_t seenChanges_ = ~std::uint64_t{0};
  std::uint64_t seenShapes_ = ~std::uint64_t{0};
  std::uint64_t moved_ = 0, nextOrder_ = 0, frameStamps_ = 0;
  std::uint32_t matches_ = 0;
  // The ground is cut into square cells of `cell_` units, endless in every direction; the cells share
  // buckets by a hash of their place, so the grid costs the same however far the boxes spread.
  float cell_ = 0, perCell_ = 0;
  std::vector<std::vector<std::uint32_t>> buckets_;
  std::vector<std::uint32_t> loose_;
  bool grid_ = false;  // whether the boxes are kept on the grid: only when there are many
  std::uint32_t rays_ = 0;
};

}  // namespace fc
