#pragma once
// Customer cars keep their distance. A car drives only over road it has claimed: before its animation
// takes it further, the stretch of its way from where it is to a gap beyond where it will be must be
// clear of every other car and of the road those have claimed; otherwise it waits where it is for this
// frame. A claim reaches a little way ahead, so that a car on a free road asks again only now and then,
// and it shrinks behind the car as the car drives on. A car that waits, or stands in a space, holds only
// where it stands. Cars claim one after another, so two never hold the same road.
//
// The roads are one way and merge but never cross (tools/scenes/world.py), so a car only ever waits for
// one further along, and the right lane, which must never stop, is given way to by the cars joining it.
// A turn is taken whole: a car that comes near one claims it and the way beyond at once, so that it
// never stands half turned in the way of another; the turn into a parking space is claimed with the
// space. A car's way is the position track of its current animation state; everything is worked out in
// the local space of the spawner whose children the cars are.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/Animator.h"
#include "platform/Math.h"

namespace fc {

struct AnimState;
class Transform;

class Traffic {
 public:
  // A rectangle on the ground facing `along` (a unit vector of x and z).
  struct Box {
    Vec2 centre, along;
    float halfLength = 0, halfWidth = 0;
  };
  // An axis-aligned rectangle on the ground: x0..x1 by z0..z1.
  struct Area {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  };
  // A car coming from the side onto `road` waits, while it is off that road and its way leads into
  // `merge` (where it joins the road), for as long as another car is in `watch` (the road before it).
  struct GiveWay {
    Area road, merge, watch;
  };

  // What the claims need of a state's way, worked out once: at each key, the distance driven so far,
  // the direction of the stretch that starts there and the next key where the car turns.
  struct Way {
    std::vector<float> distance;
    std::vector<Vec2> along;
    std::vector<int> nextTurn;  // -1: no turn after it
  };

  // How far beyond where it will be a car keeps clear, how much further a claim reaches, and how near a
  // turn a car must be to claim all of it: a car waiting for a turn stands clear of another's turning
  // at the same place (half its length and half of the other's, with their room).
  static constexpr float kGap = 0.6f, kReach = 2.5f, kTurnReach = 2.4f;
  // A claim reaches at most this far ahead in the state's time (seconds at speed 1).
  static constexpr float kReachTime = 0.4f;
  // The claim behind a driving car is let go once this much of it lies behind.
  static constexpr float kBehind = 0.25f;
  // A turn this near the end of a way (into a parking space) is claimed with the rest of the way.
  static constexpr float kLastStretch = 3.5f;
  static constexpr int kMaxBoxes = 6;

  // Cars `halfLength` by `halfWidth`, their room included.
  Traffic(float halfLength, float halfWidth) : halfLength_(halfLength), halfWidth_(halfWidth) {}
  void SetGiveWays(std::vector<GiveWay> giveWays) { giveWays_ = std::move(giveWays); }

  // A car that takes part, driven by `animator` and placed by `transform` (a child of the spawner); the
  // id holds until it leaves.
  int Join(const Animator& animator, const Transform& transform);
  void Leave(int id);
  // Before the car's animation advances by `dt` seconds: whether it may. Claims its way, or only where
  // it stands when it must wait.
  bool MayDrive(int id, float dt);

  // While a car stands (at a pump, in a space, at the end of its drive), asking again would answer yes
  // and change nothing another car reads: only the times of where it stands, which are its own, and a
  // count others keep only to know when to look again, which then finds the same. So the car may be
  // answered without a look at its claim for as long as its animator plays `state` and the state's
  // time now and after the frame lie in [from, until), as MayDrive works them out. `state` is -2 when
  // it does not stand.
  struct Stand {
    int state = -2;
    float length = 0, from = 0, until = 0;
  };
  // MayDrive for the car `animator` drives, answered from `stand` while it holds; `stand` is how the
  // car stood when the traffic last looked (kept by the car, from one frame to the next).
  bool MayDrive(int id, const Animator& animator, float dt, Stand& stand) {
    if (animator.CurrentStateIndex() == stand.state) {
      const float now = Now(animator, stand.length);
      if (stand.from <= now && Next(animator, now, dt, stand.length) < stand.until) return true;
    }
    return Ask(id, dt, stand);
  }
  // For how many of the frames after this one (at most `most`) the car `animator` drives is answered from
  // `stand`, if nothing but the animation's own frames move its time on: each adds dt times the speed,
  // as the animator does. Should anything else change its state, speed or time, it asks again. (A speed
  // below nothing is left to the asking.)
  static std::int64_t FramesAnsweredFrom(const Animator& animator, float dt, const Stand& stand,
                                         std::int64_t most) {
    if (animator.CurrentStateIndex() != stand.state) return 0;
    const float step = dt * animator.EffectiveSpeed();
    if (!(step >= 0)) return 0;
    float t = animator.CurrentStateTime();
    for (std::int64_t n = 0; n < most; ++n) {
      const float later = t + step;
      const float now = std::min(later, stand.length);
      if (!(stand.from <= now && Next(animator, now, dt, stand.length) < stand.until)) return n;
      // A time that no longer moves, or the state's end, which holds it there: every frame from here
      // on is answered alike.
      if (SameBits(later, t) || SameBits(now, stand.length)) return most;
      t = later;
    }
    return most;
  }
  // The state's time now and after a frame of `dt` seconds, as MayDrive reads them from the animator.
  static float Now(const Animator& a, float length) { return std::min(a.CurrentStateTime(), length); }
  static float Next(const Animator& a, float now, float dt, float length) {
    return std::min(now + std::max(0.0f, dt * a.EffectiveSpeed()), length);
  }

  // What a car holds now (where it stands and the way it has claimed), for tests and drawing.
  std::vector<Box> Claimed(int id) const;
  std::size_t Cars() const;

 private:
  // A claimed stretch of the way, from a to b along one direction, driven from time ta to tb.
  struct Piece {
    Vec2 a, b, along;
    float ta = 0, tb = 0;
    float halfWidth = 0;
  };
  // The stretch of the way from a claim's key as the look-ups along the way read it every frame: its
  // key's times and distances copied, as they are and as they are subtracted, so that those are not
  // looked up and worked out again.
  struct Stretch {
    float start = 0, end = 0;  // the times it is the stretch the car is on: -inf, +inf at the ends
    float time = 0, span = 0;  // of its key, and from there to the next
    float distance = 0, run = 0, distanceEnd = 0;  // driven at its key, along it, at the next (+inf)
    float turnAt = 0;                              // driven at the next turn after its key (+inf: none)
    // Its key's time where it goes nowhere (a car at a pump, in a space: the car stands there until
    // `end`, `distance` driven), else a start after every end, so that a standing car is let stand
    // without reading its way.
    float standFrom = std::numeric_limits<float>::infinity();
    bool last = false;  // it is the end of the way
  };
  struct Claim {
    const Animator* animator = nullptr;
    const Transform* transform = nullptr;
    int state = -2;
    const AnimState* s = nullptr;
    const Way* way = nullptr;
    // The state's length and the distance driven at the end of its way, copied beside the claim: a
    // car on a free road reads nothing else of the state or the way.
    float length = 0, wayEnd = 0;
    float from = 0, to = 0;  // of the state's time
    // Worked out before, for the frame after: the key the car was at, the distance driven at the time
    // it was to reach, and at `from`.
    std::size_t key = 0;
    Stretch stretch;  // from `key`
    float nextTime = std::numeric_limits<float>::quiet_NaN(), nextDistance = 0;
    float fromTime = std::numeric_limits<float>::quiet_NaN(), fromDistance = 0;
    // The key of a stretch that starts and ends at the same point, when all the car holds is where it
    // stands on it: the same at every time inside the stretch. Else -1.
    int standsAt = -1;
    // (What every frame reads comes first, together, before the pieces and boxes.)
    int pieces = 0;
    unsigned version = 0;  // changes whenever the claim does
    int ahead = -1;        // the car last found in the way of a longer claim
    // While it waits: the car in its way, and that car's claim as it was; -2 for a give-way. And the
    // way it waits to claim, from the time it waits at.
    int blocker = -1;
    unsigned blockerVersion = 0;
    float waitsAt = -1;
    int wanted = 0;
    Area bounds;
    Area rest;  // of the boxes after the first
    Piece piece[kMaxBoxes];
    Box box[kMaxBoxes];  // of the pieces
    Box want[kMaxBoxes];
    Area wantBounds, wantRest;
  };
  // Where a sweep also cuts a shorter way: up to time `at`, into `piece`, `count` of them.
  struct Cut {
    float at = 0;
    Piece* piece = nullptr;
    int count = 0;
  };
  bool Hits(const Box* boxes, int n, const Area& bounds, const Claim& other) const;
  // MayDrive, which also keeps in `stand` how the car stands now, when it does.
  bool Ask(int id, float dt, Stand& stand);
  // The answer for the car of claim `c`.
  bool Drive(Claim& c, int id, float dt);
  // After Drive said yes: how the car stands, if it does.
  static Stand Stands(const Claim& c);

  const Way& WayOf(const AnimState& s);
  // The pieces covering the poses of the way from time t0 to t1; with `cut`, also those from t0 to
  // its time (no later than t1) in the same pass.
  int Sweep(const Claim& c, float t0, float t1, Piece* out, Cut* cut = nullptr) const;
  void Hold(Claim& c, float from, float to);
  // From `next` on, as the car drives: the start of the claim moves up to where the car is, `along`
  // (from 0 to 1) of the stretch from its key.
  void Shorten(Claim& c, float next, float along);
  // -1 when the way swept into `n` pieces is free, else the car in it (-2: the car gives way): the first
  // in the list, or `first` when that one is. Keeps the boxes of the way it looked at in the claim.
  int Blocker(int id, const Piece* way, int n, int first);
  // Holds the way from `from` to `to`, where `way` (n pieces, their boxes in the claim's `want`) is the
  // sweep of the way from an earlier time of the same stretch to `to`.
  // The car is to be at `from` on the stretch from key `k`, the first of the way, `along` (from 0 to 1)
  // of it.
  void HoldAfter(Claim& c, float from, float to, const Piece* way, int n, std::size_t k, float along);
  // The boxes of the first `fresh` pieces made again (the others are as they were), and the bounds.
  // Unless all are made again, those of the boxes after the first are as they were too.
  void Bound(Claim& c, int fresh);
  Box BoxOf(const Piece& p) const;
  // The car is on the stretch from key `k`.
  static void SetKey(Claim& c, std::size_t k);
  // The key of the stretch the car is on at time t, near its key.
  static std::size_t KeyOf(const Claim& c, float t);
  // The time at which the car has driven `d`, a little beyond its key.
  static float TimeAhead(const Claim& c, float d);

  float halfLength_, halfWidth_;
  std::vector<GiveWay> giveWays_;
  std::vector<Claim> claims_;
  std::vector<Area> bounds_;  // of each claim, side by side for the search through all of them
  // The same bounds as x1, z1, -x0, -z0, each side of all claims in a row of its own (filled up to a
  // multiple of four with sides that meet nothing): an area meets them when its x0, z0, -x1, -z1 are
  // less, four claims at once.
  std::vector<float> reach_[4];
  void SetBounds(std::size_t i, const Area& a);
  // Room for the ways swept each frame, kept here so that it is not cleared for every car.
  Piece longer_[kMaxBoxes], shorter_[kMaxBoxes], swept_[kMaxBoxes];
  std::vector<int> free_;
  // Of each claim, the car that asked after it the last time (-1: none yet), the car that asked last,
  // and the cars' animators side by side: read to fetch the next car's data ahead of its turn.
  std::vector<int> after_;
  int asked_ = -1;
  std::vector<const Animator*> animators_;
  std::unordered_map<const AnimState*, Way> ways_;
};

}  // namespace fc
