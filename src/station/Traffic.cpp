#include "station/Traffic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Animator.h"
#include "platform/SceneObject.h"

namespace fc {

namespace {

using Box = Traffic::Box;
using Area = Traffic::Area;

Vec2 Flat(Vec3 v) {
  return {v.x, v.z};
}

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

Vec2 Across(Vec2 along) {
  return {-along.y, along.x};
}

Vec2 Unit(Vec2 v, Vec2 otherwise) {
  float len = v.Length();
  return len > 1e-6f ? v * (1 / len) : otherwise;
}

Area BoundsOf(const Box& b) {
  Vec2 across = Across(b.along);
  float ex = std::fabs(b.along.x) * b.halfLength + std::fabs(across.x) * b.halfWidth;
  float ez = std::fabs(b.along.y) * b.halfLength + std::fabs(across.y) * b.halfWidth;
  return {b.centre.x - ex, b.centre.y - ez, b.centre.x + ex, b.centre.y + ez};
}

// Bounds that meet nothing: those of a claim no car holds.
constexpr Area kNowhere{1, 1, 0, 0};

Area Union(Area a, Area b) {
  return {std::min(a.x0, b.x0), std::min(a.z0, b.z0), std::max(a.x1, b.x1), std::max(a.z1, b.z1)};
}

// The bounds of no box at all: met with any bounds, they leave those as they were, bit for bit.
constexpr Area kNoBoxes{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

// The bounds of boxes 1 to n - 1, those after the first. The union of all of them is the union of the
// first's bounds with these: std::min and std::max each keep the first of equal sides, so the same
// side wins whichever way the boxes are grouped, and a way's sides are never NaN.
[[gnu::always_inline]] inline Area RestOf(const Box* boxes, int n) {
  Area rest = kNoBoxes;
  for (int i = 1; i < n; ++i) rest = Union(rest, BoundsOf(boxes[i]));
  return rest;
}

bool Overlap(const Area& a, const Area& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1;
}

// Two rectangles overlap unless one of their four edge directions separates them. Along each
// direction n, a reaches halfLength |along . n| + halfWidth |across . n|; for the four directions these
// take only four different products, worked out once: along . along (the same bits as across .
// across), along . the other's along, along . the other's across (up to its sign), and along . its
// own across, which is exactly 0.
bool Overlap(const Box& a, const Box& b) {
  const Vec2 p = a.along, q = b.along, d = b.centre - a.centre;
  const float la = std::fabs(Dot(p, p)), lb = std::fabs(Dot(q, q));
  const float c = std::fabs(Dot(q, p)), s = std::fabs(Dot(Across(q), p));
  // (Not "less than", so that NaN separates nothing, as ever.)
  return !(std::fabs(Dot(d, p)) >= a.halfLength * la + (b.halfLength * c + b.halfWidth * s)) &&
         !(std::fabs(Dot(d, Across(p))) >= a.halfWidth * la + (b.halfLength * s + b.halfWidth * c)) &&
         !(std::fabs(Dot(d, q)) >= (a.halfLength * c + a.halfWidth * s) + b.halfLength * lb) &&
         !(std::fabs(Dot(d, Across(q))) >= (a.halfLength * s + a.halfWidth * c) + b.halfWidth * lb);
}

Box AreaBox(const Area& a) {
  return {{(a.x0 + a.x1) / 2, (a.z0 + a.z1) / 2}, {1, 0}, (a.x1 - a.x0) / 2, (a.z1 - a.z0) / 2};
}

// (The small look-ups along a way below are made inline: each car asks several of them every frame,
// and calls to them cost as much as their work.)
// The key at or before time t: the stretch from it to the next is the one the car is on. The key `near`
// (where the car was a moment ago) and the one after it are tried before the search: a car passes a
// key only every few frames.
[[gnu::always_inline]] inline std::size_t KeyAt(const AnimState& s, float t, std::size_t near) {
  const auto& keys = s.position;
  // Exactly the key the search finds: the last one whose time is not after t, or the first.
  auto is = [&](std::size_t k) {
    return k < keys.size() && (k == 0 || !(t < keys[k].time)) &&
           (k + 1 >= keys.size() || t < keys[k + 1].time);
  };
  if (is(near)) return near;
  if (is(near + 1)) return near + 1;
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const AnimKey3& k) { return time < k.time; });
  return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

// How far along the stretch from key k (not the last) the car is at time t, from 0 to 1.
[[gnu::always_inline]] inline float FractionAt(const AnimState& s, std::size_t k, float t) {
  const auto& keys = s.position;
  float span = keys[k + 1].time - keys[k].time;
  return span > 0 ? std::clamp((t - keys[k].time) / span, 0.0f, 1.0f) : 1.0f;
}

// Where the car is when it is `f` of the way along the stretch from key k.
[[gnu::always_inline]] inline Vec3 PositionOn(const AnimState& s, std::size_t k, float f) {
  const auto& keys = s.position;
  if (k + 1 >= keys.size()) return keys.back().value;
  return Vec3::Lerp(keys[k].value, keys[k + 1].value, f);
}

[[gnu::always_inline]] inline Vec3 PositionAt(const AnimState& s, std::size_t k, float t) {
  if (k + 1 >= s.position.size()) return s.position.back().value;
  return PositionOn(s, k, FractionAt(s, k, t));
}

}  // namespace

const Traffic::Way& Traffic::WayOf(const AnimState& s) {
  auto found = ways_.find(&s);
  if (found != ways_.end()) return found->second;
  Way w;
  const auto& keys = s.position;
  float d = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) d += (keys[k].value - keys[k - 1].value).Length();
    w.distance.push_back(d);
    Vec2 along{0, 1};
    if (k < s.headings.size())
      along = Unit(Flat(s.headings[k].Rotate({0, 0, 1})), along);
    else if (k + 1 < keys.size())
      along = Unit(Flat(keys[k + 1].value - keys[k].value), k > 0 ? w.along.back() : along);
    else if (k > 0)
      along = w.along.back();
    w.along.push_back(along);
  }
  w.nextTurn.assign(keys.size(), -1);
  for (std::size_t k = keys.size(); k-- > 1;) {
    // The car turns at key k when the stretch from it runs more than 20 degrees off the one before.
    bool turns = k + 1 < keys.size() && Dot(w.along[k], w.along[k - 1]) < 0.94f;
    w.nextTurn[k - 1] = turns ? static_cast<int>(k) : (k < keys.size() ? w.nextTurn[k] : -1);
  }
  return ways_.emplace(&s, std::move(w)).first->second;
}

namespace {

// The distance driven at `f` of the way along the stretch from key k.
[[gnu::always_inline]] inline float DistanceOn(const Traffic::Way& w, const AnimState& s, std::size_t k,
                                               float f) {
  if (k + 1 >= s.position.size()) return w.distance.back();
  return w.distance[k] + (w.distance[k + 1] - w.distance[k]) * f;
}

[[gnu::always_inline]] inline float DistanceAt(const Traffic::Way& w, const AnimState& s, std::size_t k,
                                               float t) {
  if (k + 1 >= s.position.size()) return w.distance.back();
  return DistanceOn(w, s, k, FractionAt(s, k, t));
}

// The time at which the car has driven `d` along the way (passing over the times it stands); the
// state's length beyond its end. `d` lies a little beyond key `near`: the keys after it are tried first.
[[gnu::always_inline]] inline float TimeAtDistance(const Traffic::Way& w, const AnimState& s, float d,
                                                   std::size_t near) {
  const auto& distance = w.distance;
  // Exactly the key the search finds: the first driven past `d`.
  auto first = [&](std::size_t i) {
    return i <= distance.size() && (i == 0 || !(d < distance[i - 1])) &&
           (i == distance.size() || d < distance[i]);
  };
  std::size_t k = near + 1;
  while (k < near + 4 && !first(k)) ++k;
  if (k == near + 4)
    k = static_cast<std::size_t>(std::upper_bound(distance.begin(), distance.end(), d) - distance.begin());
  if (k == distance.size()) return s.length;
  if (k == 0) return 0;
  --k;
  float run = w.distance[k + 1] - w.distance[k];
  float span = s.position[k + 1].time - s.position[k].time;
  return s.position[k].time + (run > 0 ? span * (d - w.distance[k]) / run : 0);
}

}  // namespace

void Traffic::SetKey(Claim& c, std::size_t k) {
  c.key = k;
  const auto& keys = c.s->position;
  const auto& distance = c.way->distance;
  Stretch& st = c.stretch;
  st.last = k + 1 >= keys.size();
  st.start = k == 0 ? -std::numeric_limits<float>::infinity() : keys[k].time;
  st.time = keys[k].time;
  st.distance = distance[k];
  const int turn = c.way->nextTurn[k];
  st.turnAt = turn >= 0 ? distance[static_cast<std::size_t>(turn)] : std::numeric_limits<float>::infinity();
  if (st.last) {
    st.end = st.distanceEnd = std::numeric_limits<float>::infinity();
    st.span = st.run = 0;
  } else {
    st.end = keys[k + 1].time;
    st.span = keys[k + 1].time - keys[k].time;
    st.run = distance[k + 1] - distance[k];
    st.distanceEnd = distance[k + 1];
  }
  st.standFrom =
      !st.last && SameBits(st.distance, st.distanceEnd) ? st.time : std::numeric_limits<float>::infinity();
}

// (Where the copies say no, for a time or distance beyond them or NaN, the search of the way decides.)
[[gnu::always_inline]] inline std::size_t Traffic::KeyOf(const Claim& c, float t) {
  const Stretch& st = c.stretch;
  return !(t < st.start) && t < st.end ? c.key : KeyAt(*c.s, t, c.key);
}

[[gnu::always_inline]] inline float Traffic::TimeAhead(const Claim& c, float d) {
  const Stretch& st = c.stretch;
  if (!(d < st.distance) && d < st.distanceEnd) {
    if (st.last) return c.length;
    return st.time + (st.run > 0 ? st.span * (d - st.distance) / st.run : 0);
  }
  return TimeAtDistance(*c.way, *c.s, d, c.key);
}

Box Traffic::BoxOf(const Piece& p) const {
  return {(p.a + p.b) * 0.5f, p.along, halfLength_ + (p.b - p.a).Length() / 2, p.halfWidth};
}

int Traffic::Join(const Animator& animator, const Transform& transform) {
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<int>(claims_.size());
    claims_.emplace_back();
    bounds_.emplace_back();
    after_.push_back(-1);
    animators_.push_back(nullptr);
    if (reach_[0].size() < claims_.size())
      for (auto& side : reach_) side.resize(side.size() + 4, -std::numeric_limits<float>::infinity());
  }
  Claim& c = claims_[static_cast<std::size_t>(id)];
  c = Claim{};
  c.animator = &animator;
  c.transform = &transform;
  animators_[static_cast<std::size_t>(id)] = &animator;
  Hold(c, 0, 0);
  return id;
}

void Traffic::Leave(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= claims_.size()) return;
  claims_[static_cast<std::size_t>(id)] = Claim{};
  animators_[static_cast<std::size_t>(id)] = nullptr;
  SetBounds(static_cast<std::size_t>(id), kNowhere);
  free_.push_back(id);
}

std::size_t Traffic::Cars() const {
  return claims_.size() - free_.size();
}

std::vector<Box> Traffic::Claimed(int id) const {
  const Claim& c = claims_.at(static_cast<std::size_t>(id));
  return {c.box, c.box + c.pieces};
}

int Traffic::Sweep(const Claim& c, float t0, float t1, Piece* out, Cut* cut) const {
  const AnimState& s = *c.s;
  const Way& w = *c.way;
  const auto& keys = s.position;
  int n = 0;
  auto addTo = [&](Piece* to, int& count, Vec2 a, Vec2 b, Vec2 along, float ta, float tb) {
    if (count > 0) {
      Piece& last = to[count - 1];
      // A stretch on in the same direction lengthens the piece before it.
      if (Dot(last.along, along) > 0.9999f && (last.b - a).Length() < 1e-4f) {
        last.b = b;
        last.tb = tb;
        return;
      }
      if (count == kMaxBoxes) {
        // A way of many turns ahead: the last piece grows to a square round everything after it.
        Area all = Union(BoundsOf(BoxOf(last)), BoundsOf(BoxOf(Piece{a, b, along, ta, tb, halfWidth_})));
        Box wide = AreaBox(all);
        last = Piece{wide.centre - Vec2{wide.halfLength - halfLength_, 0},
                     wide.centre + Vec2{wide.halfLength - halfLength_, 0},
                     {1, 0},
                     last.ta,
                     tb,
                     wide.halfWidth};
        return;
      }
    }
    to[count++] = Piece{a, b, along, ta, tb, halfWidth_};
  };
  auto add = [&](Vec2 a, Vec2 b, Vec2 along, float ta, float tb) { addTo(out, n, a, b, along, ta, tb); };
  std::size_t k = KeyAt(s, t0, c.key);
  while (true) {
    float ta = std::max(t0, keys[k].time);
    // The shorter way ends on this stretch: it is the longer one so far, with this stretch up to `cut`.
    if (cut && (k + 1 >= keys.size() || keys[k + 1].time > cut->at)) {
      std::copy(out, out + n, cut->piece);
      cut->count = n;
      if (k + 1 >= keys.size()) {
        Vec2 p = Flat(keys[k].value);
        addTo(cut->piece, cut->count, p, p, w.along[k], ta, cut->at);
      } else {
        float tb = std::min(cut->at, keys[k + 1].time);
        addTo(cut->piece, cut->count, Flat(PositionAt(s, k, ta)), Flat(PositionAt(s, k, tb)), w.along[k], ta,
              tb);
      }
      cut = nullptr;
    }
    if (k + 1 >= keys.size()) {
      Vec2 p = Flat(keys[k].value);
      add(p, p, w.along[k], ta, t1);
      break;
    }
    float tb = std::min(t1, keys[k + 1].time);
    add(Flat(PositionAt(s, k, ta)), Flat(PositionAt(s, k, tb)), w.along[k], ta, tb);
    if (keys[k + 1].time > t1) break;
    ++k;
  }
  return n;
}

void Traffic::Hold(Claim& c, float from, float to) {
  // A car standing inside one stretch of its way, where it stood the frame before: the one piece it
  // holds is the one the sweep would make again, only at a later time.
  if (from == to && c.pieces == 1 && c.s && c.s->position.size() >= 2) {
    const auto& keys = c.s->position;
    std::size_t k = KeyAt(*c.s, from, c.key);
    if (k + 1 < keys.size() && keys[k].time < from && from < keys[k + 1].time) {
      Vec2 p = Flat(PositionAt(*c.s, k, from));
      Piece& only = c.piece[0];
      if (SameBits(p, only.a) && SameBits(p, only.b) && SameBits(c.way->along[k], only.along) &&
          SameBits(halfWidth_, only.halfWidth)) {
        only.ta = only.tb = c.from = c.to = from;
        ++c.version;  // its bounds and box stay as they are
        const Vec3 &start = keys[k].value, &end = keys[k + 1].value;
        c.standsAt = start.x == end.x && start.y == end.y && start.z == end.z ? static_cast<int>(k) : -1;
        return;
      }
    }
  }
  Piece* piece = swept_;
  int pieces = 1;
  if (c.s && c.s->position.size() >= 2) {
    pieces = Sweep(c, from, to, piece);
  } else {
    // No way to follow: the car is where it stands.
    Vec2 p = Flat(c.transform->LocalPosition());
    piece[0] =
        Piece{p, p, Unit(Flat(c.transform->LocalRotation().Rotate({0, 0, 1})), {0, 1}), from, to, halfWidth_};
  }
  // A car standing in a space holds the same pieces frame after frame, only at later times: their
  // boxes stay as they were.
  bool same = pieces == c.pieces;
  for (int i = 0; same && i < pieces; ++i)
    same = SameBits(piece[i].a, c.piece[i].a) && SameBits(piece[i].b, c.piece[i].b) &&
           SameBits(piece[i].along, c.piece[i].along) && SameBits(piece[i].halfWidth, c.piece[i].halfWidth);
  std::copy(piece, piece + pieces, c.piece);
  c.standsAt = -1;
  c.pieces = pieces;
  c.from = from;
  c.to = to;
  Bound(c, same ? 0 : pieces);  // the same pieces: the same bounds of those after the first
}

// (HoldAfter, Bound and Shorten are taken inline where they are called: a car driving on lets go of the
// road behind it every few frames and one following another claims anew every frame, and the calls
// cost a good part of their work.)
[[gnu::always_inline]] inline void Traffic::HoldAfter(Claim& c, float from, float to, const Piece* way, int n,
                                                      std::size_t k, float along) {
  std::copy(way, way + n, c.piece);
  c.standsAt = -1;
  Piece& first = c.piece[0];
  first.ta = std::max(from, c.s->position[k].time);
  // Where the car will be is `along` the stretch, as MayDrive worked it out for that time.
  first.a = Flat(SameBits(first.ta, from) ? PositionOn(*c.s, k, along) : PositionAt(*c.s, k, first.ta));
  c.pieces = n;
  c.from = from;
  c.to = to;
  std::copy(c.want + 1, c.want + n, c.box + 1);  // the boxes of the pieces after the first
  c.rest = c.wantRest;                           // and their bounds
  Bound(c, 1);
}

[[gnu::always_inline]] inline void Traffic::Bound(Claim& c, int fresh) {
  for (int i = 0; i < fresh; ++i) c.box[i] = BoxOf(c.piece[i]);
  if (fresh == c.pieces) c.rest = RestOf(c.box, c.pieces);
  c.bounds = Union(BoundsOf(c.box[0]), c.rest);
  SetBounds(static_cast<std::size_t>(&c - claims_.data()), c.bounds);
  ++c.version;
}

[[gnu::always_inline]] inline void Traffic::Shorten(Claim& c, float next, float along) {
  int drop = 0;
  while (drop + 1 < c.pieces && c.piece[drop].tb <= next) ++drop;
  if (drop > 0) {
    std::copy(c.piece + drop, c.piece + c.pieces, c.piece);
    std::copy(c.box + drop, c.box + c.pieces, c.box);
  }
  c.pieces -= drop;
  c.standsAt = -1;
  Piece& first = c.piece[0];
  first.a = Flat(PositionOn(*c.s, c.key, along));
  first.ta = next;
  c.from = next;
  // The pieces after the first are as they were; when some were let go, those after the new first are
  // fewer.
  Bound(c, drop > 0 ? c.pieces : 1);
}

void Traffic::SetBounds(std::size_t i, const Area& a) {
  bounds_[i] = a;
  reach_[0][i] = a.x1;
  reach_[1][i] = a.z1;
  reach_[2][i] = -a.x0;
  reach_[3][i] = -a.z0;
}

bool Traffic::Hits(const Box* boxes, int n, const Area& bounds, const Claim& other) const {
  if (!other.animator || !Overlap(bounds, other.bounds)) return false;
  for (int j = 0; j < other.pieces; ++j)
    for (int k = 0; k < n; ++k)
      if (Overlap(boxes[k], other.box[j])) return true;
  return false;
}

int Traffic::Blocker(int id, const Piece* way, int n, int first) {
  Claim& me = claims_[static_cast<std::size_t>(id)];
  Box* boxes = me.want;
  me.wanted = n;
  for (int i = 0; i < n; ++i) boxes[i] = BoxOf(way[i]);
  me.wantRest = RestOf(boxes, n);
  me.wantBounds = Union(BoundsOf(boxes[0]), me.wantRest);
  const Area& bounds = me.wantBounds;
  if (first >= 0 && first != id && Hits(boxes, n, bounds, claims_[static_cast<std::size_t>(first)]))
    return first;
  // The bounds of every claim are tested in runs of 32 without a branch each, and only those that
  // meet are looked at, in the same order.
  const Area mine = bounds;
  const std::size_t count = bounds_.size();
  for (std::size_t base = 0; base < count; base += 32) {
    const std::size_t end = std::min(count, base + 32);
    std::uint32_t meets = 0;
#if defined(__SSE2__)
    const __m128 x0 = _mm_set1_ps(mine.x0), z0 = _mm_set1_ps(mine.z0), x1 = _mm_set1_ps(-mine.x1),
                 z1 = _mm_set1_ps(-mine.z1);
    // (Side not at most mine, rather than mine less than side, compares into the side's own register;
    // the two differ only for NaN, which lets that claim through to Hits, whose exact test it fails.)
    for (std::size_t i = base; i < end; i += 4) {
      __m128 m = _mm_and_ps(_mm_cmpnle_ps(_mm_loadu_ps(reach_[0].data() + i), x0),
                            _mm_cmpnle_ps(_mm_loadu_ps(reach_[1].data() + i), z0));
      m = _mm_and_ps(m, _mm_cmpnle_ps(_mm_loadu_ps(reach_[2].data() + i), x1));
      m = _mm_and_ps(m, _mm_cmpnle_ps(_mm_loadu_ps(reach_[3].data() + i), z1));
      meets |= static_cast<std::uint32_t>(_mm_movemask_ps(m)) << (i - base);
    }
#else
    const Area* all = bounds_.data();
    for (std::size_t i = base; i < end; ++i) {
      const Area& b = all[i];
      bool overlap = (mine.x0 < b.x1) & (b.x0 < mine.x1) & (mine.z0 < b.z1) & (b.z0 < mine.z1);
      meets |= static_cast<std::uint32_t>(overlap) << (i - base);
    }
#endif
    for (; meets != 0; meets &= meets - 1) {
      std::size_t i = base + static_cast<std::size_t>(std::countr_zero(meets));
      if (static_cast<int>(i) != id && Hits(boxes, n, bounds, claims_[i])) return static_cast<int>(i);
    }
  }
  for (const GiveWay& g : giveWays_) {
    // A car already on the road, even in part, goes on: it was let in.
    if (!Overlap(bounds, g.merge) || Overlap(boxes[0], AreaBox(g.road))) continue;
    bool ontoRoad = false;
    for (int k = 0; k < n && !ontoRoad; ++k) ontoRoad = Overlap(boxes[k], AreaBox(g.merge));
    if (!ontoRoad) continue;
    const Box watch = AreaBox(g.watch);
    for (std::size_t i = 0; i < bounds_.size(); ++i) {
      const Claim& other = claims_[i];
      if (!Overlap(bounds_[i], g.watch) || static_cast<int>(i) == id) continue;
      for (int j = 0; j < other.pieces; ++j)
        if (Overlap(other.box[j], watch)) return -2;
    }
  }
  return -1;
}

[[gnu::always_inline]] inline Traffic::Stand Traffic::Stands(const Claim& c) {
  if (!c.s) return {};
  const Stretch& st = c.stretch;
  // At the end of its way, from the time of its last key, the car stands there, its distance the way's
  // whole length, and holds the end of the way frame after frame, until another drive begins: once it
  // holds that (where it stands, at a time on the last key), not while it holds the way it came by.
  if (st.last && c.from == c.to && !(c.from < st.start))
    return {c.state, c.length, st.start, std::numeric_limits<float>::infinity()};
  // On a stretch that goes nowhere, once it holds where it stands there (which the times of the piece
  // follow), until the stretch ends. Holding where it stands on its key's stretch means the stretch's
  // ends are the same point, so it goes nowhere and is not the last. (A stretch whose length rounds
  // away beside the distance driven but whose ends differ is held anew every frame: that car asks.)
  if (c.standsAt == static_cast<int>(c.key)) return {c.state, c.length, st.standFrom, st.end};
  return {};
}

bool Traffic::MayDrive(int id, float dt) {
  return Drive(claims_.at(static_cast<std::size_t>(id)), id, dt);
}

// (The frame's own question and the one a new drive asks each take the answer inline, and the first
// works out how the car stands from the claim it has in hand.)
bool Traffic::Ask(int id, float dt, Stand& stand) {
  Claim& c = claims_.at(static_cast<std::size_t>(id));
  const bool drives = Drive(c, id, dt);
  stand = drives ? Stands(c) : Stand{};
  return drives;
}

[[gnu::always_inline]] inline bool Traffic::Drive(Claim& c, int id, float dt) {
  // The cars ask in the same order every frame: while this one is answered, the claim and the animator
  // of the one that asked after it last time are fetched.
  if (asked_ >= 0) after_[static_cast<std::size_t>(asked_)] = id;
  asked_ = id;
  if (const int n = after_[static_cast<std::size_t>(id)]; n >= 0) {
    __builtin_prefetch(&claims_[static_cast<std::size_t>(n)]);
    __builtin_prefetch(animators_[static_cast<std::size_t>(n)]);
  }
  const Animator& a = *c.animator;
  int index = a.CurrentStateIndex();
  if (index != c.state) {  // a new drive: nothing of it is claimed yet
    c.state = index;
    c.s = index >= 0 ? &a.Controller()->states[static_cast<std::size_t>(index)] : nullptr;
    if (c.s && (c.s->position.size() < 2 || c.s->loop)) c.s = nullptr;
    c.way = c.s ? &WayOf(*c.s) : nullptr;
    if (c.s) {
      c.length = c.s->length;
      c.wayEnd = c.way->distance.back();
    }
    c.blocker = -1;
    c.key = 0;
    if (c.s) SetKey(c, 0);
    c.nextTime = c.fromTime = std::numeric_limits<float>::quiet_NaN();
    float now = c.s ? std::min(a.CurrentStateTime(), c.s->length) : 0;
    Hold(c, now, now);
  }
  if (!c.s) return true;
  const AnimState& s = *c.s;
  const Way& w = *c.way;
  const float now = Now(a, c.length);
  const float next = Next(a, now, dt, c.length);
  // Standing on a stretch of its way that goes nowhere (at a pump, in a space) until after this frame:
  // the car stays where it stood.
  if (const Stretch& st = c.stretch; st.standFrom <= now && next < st.end) {
    c.nextTime = next;
    c.nextDistance = st.distance;
    if (c.from == now && c.to == now) return true;
    if (c.standsAt == static_cast<int>(c.key) && st.standFrom < now) {
      // What holding where it stands would come to: the same piece, at the time it is now.
      Piece& only = c.piece[0];
      only.ta = only.tb = c.from = c.to = now;
      ++c.version;
    } else {
      Hold(c, now, now);
    }
    return true;
  }
  const auto& keys = s.position;
  // Where the car stands was mostly worked out the frame before, as where it would be.
  float dNow = SameBits(now, c.nextTime) ? c.nextDistance : DistanceAt(w, s, KeyAt(s, now, c.key), now);
  std::size_t kNext = KeyOf(c, next);
  if (kNext != c.key) SetKey(c, kNext);
  const Stretch& st = c.stretch;
  const float along = st.last       ? 1.0f
                      : st.span > 0 ? std::clamp((next - st.time) / st.span, 0.0f, 1.0f)
                                    : 1.0f;
  const float dNext = st.last ? c.wayEnd : st.distance + st.run * along;
  c.nextTime = next;
  c.nextDistance = dNext;
  // Standing (in a space, before leaving it or after parking), a car holds where it stands and no
  // more: the road it will take is claimed as it sets off.
  if (dNext - dNow < 1e-5f) {
    if (c.from != now || c.to != now) Hold(c, now, now);
    return true;
  }
  // Waiting where it waited last frame for the same car: as long as that car has not moved on, or
  // still stands in the way it waits to take, nothing has changed.
  if (c.blocker >= 0 && c.waitsAt == now) {
    const Claim& b = claims_[static_cast<std::size_t>(c.blocker)];
    if (b.animator && b.version == c.blockerVersion) return false;
    if (Hits(c.want, c.wanted, c.wantBounds, b)) {
      c.blockerVersion = b.version;
      return false;
    }
  }
  float need = TimeAhead(c, dNext + kGap);
  // (No turn ahead: an infinite distance to it, never near.)
  if (const float turnAt = st.turnAt; turnAt - dNext <= kTurnReach) {
    need = std::max(need, TimeAhead(c, turnAt + kGap));
    // The turn into a parking space: the space with it, so that a car never turns in while the one
    // before it is still backing out.
    if (turnAt + kLastStretch >= c.wayEnd) need = c.length;
  }
  if (need <= c.to) {
    if (!SameBits(c.from, c.fromTime)) {
      c.fromTime = c.from;
      c.fromDistance = DistanceAt(w, s, KeyAt(s, c.from, kNext), c.from);
    }
    if (dNext - c.fromDistance > kBehind) {
      Shorten(c, next, along);
      c.fromTime = next;  // the claim starts where the car will be
      c.fromDistance = dNext;
    }
    return true;
  }
  // No further than the car will get soon: a car does not hold much road it will not use for a while.
  std::size_t kNeed = KeyAt(s, need, kNext);
  float want = std::min(TimeAtDistance(w, s, DistanceAt(w, s, kNeed, need) + kReach, kNeed),
                        std::max(need, next + kReachTime));
  // Both ways are swept at once; the one claimed in the end is the one searched last.
  Piece* longer = longer_;
  Piece* shorter = shorter_;
  const Piece* way = longer;
  int pieces, blocker;
  if (want > need) {
    // Only whether anything is in the way of the longer claim counts: the car it met there last
    // time, most often the one it follows, is asked first.
    Cut cut{need, shorter};
    pieces = Sweep(c, now, want, longer, &cut);
    int ahead = Blocker(id, longer, pieces, c.ahead);
    if (ahead >= 0) c.ahead = ahead;
    blocker = -1;
    if (ahead != -1) {
      want = need;
      way = shorter;
      pieces = cut.count;
      blocker = Blocker(id, shorter, cut.count, -1);
    }
  } else {
    pieces = Sweep(c, now, want, longer);
    blocker = Blocker(id, longer, pieces, -1);
  }
  if (blocker == -1) {
    // Where the car will be lies on the stretch it starts from now: the way from there is the one
    // just searched, but for where its first piece begins.
    if (next != want && (kNext == 0 || !(now < keys[kNext].time)))
      HoldAfter(c, next, want, way, pieces, kNext, along);
    else
      Hold(c, next, want);
    c.fromTime = next;  // the claim starts where the car will be
    c.fromDistance = dNext;
    c.blocker = -1;
    return true;
  }
  if (c.from != now || c.to != now) Hold(c, now, now);
  c.blocker = blocker;
  c.waitsAt = now;
  c.blockerVersion = blocker >= 0 ? claims_[static_cast<std::size_t>(blocker)].version : 0;
  return false;
}

}  // namespace fc
