#include "station/CarRoutes.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "station/SetEntranceFinished.h"

namespace fc {

namespace {

const char* const kBuildingKinds[6] = {"cafe", "carwash", "hotdog", "autoservice", "pizza", "ramen"};
const char* const kBuildingNames[6] = {"Cafe", "Carwash", "Hotdog", "Autoservice", "Pizza", "Ramen"};

// World positions of the layout, turned into the local space of the spawner the cars are children of.
class Layout {
 public:
  Layout(const Scene& scene, std::string_view spawner) : scene_(scene) {
    SceneObject* s = scene.FindAny(spawner);
    if (!s) throw std::runtime_error("the station layout has no " + std::string(spawner));
    const Transform& t = s->GetTransform();
    origin_ = t.Position();
    inverse_ = t.Rotation().Inverse();
    scale_ = t.LossyScale();
  }

  Vec3 Local(Vec3 world) const {
    Vec3 v = inverse_.Rotate(world - origin_);
    return {v.x / scale_.x, v.y / scale_.y, v.z / scale_.z};
  }
  SceneObject& Object(const std::string& path) const {
    SceneObject* o = scene_.FindPath(path);
    if (!o) throw std::runtime_error("the station layout has no " + path);
    return *o;
  }
  Vec3 Point(const std::string& path) const { return Local(Object(path).GetTransform().Position()); }
  Vec3 Waypoint(const char* name) const { return Point(std::string("Road/") + name); }

 private:
  const Scene& scene_;
  Vec3 origin_;
  Quat inverse_;
  Vec3 scale_{1, 1, 1};
};

float PathLength(const std::vector<Vec3>& points) {
  float d = 0;
  for (std::size_t i = 1; i < points.size(); ++i) d += (points[i] - points[i - 1]).Length();
  return d;
}

AnimState NewState(std::string name) {
  AnimState s;
  s.name = std::move(name);
  s.speedParam = "Speed";
  s.faceTravel = true;
  return s;
}

// A drive along the points at an even speed over `length` seconds.
AnimState Drive(std::string name, const std::vector<Vec3>& points, float length) {
  AnimState s = NewState(std::move(name));
  s.length = length;
  float total = PathLength(points);
  float done = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) done += (points[i] - points[i - 1]).Length();
    s.position.push_back({total > 0 ? length * done / total : 0, points[i]});
  }
  return s;
}

AnimState Cruise(std::string name, const std::vector<Vec3>& points) {
  return Drive(std::move(name), points, PathLength(points) / CarRoutes::kCruise);
}

// The keys of a drive whose stretches each have their own pace: the lanes other cars use at the
// cruising speed, so that a car never catches up with the one ahead; the way into and out of a parking
// space eased, and its spare time spent standing in the space.
class Keys {
 public:
  explicit Keys(Vec3 start) { keys_.push_back({0, start}); }

  Keys& At(Vec3 p, float speed) {
    float d = (p - Last()).Length();
    keys_.push_back({time_ += d / speed, p});
    return *this;
  }
  Keys& Along(const std::vector<Vec3>& points, float speed) {
    for (Vec3 p : points) At(p, speed);
    return *this;
  }
  // Slowing down from `speed` to a stop at p, or speeding up from a stop to `speed`.
  Keys& SlowingTo(Vec3 p, float speed) { return Eased(p, speed, false); }
  Keys& SpeedingTo(Vec3 p, float speed) { return Eased(p, speed, true); }
  // The stretches added by `drive` go backwards.
  Keys& Backwards(const std::function<void(Keys&)>& drive) {
    std::size_t from = keys_.size() - 1;
    drive(*this);
    for (std::size_t k = from; k + 1 < keys_.size(); ++k) reversed_.push_back(k);
    return *this;
  }

  // A state of `length` seconds: standing in the space after the drive (arriving) or before it.
  AnimState Arrive(std::string name, float length) const { return Make(std::move(name), length, false); }
  AnimState Leave(std::string name, float length) const { return Make(std::move(name), length, true); }

 private:
  Vec3 Last() const { return keys_.back().value; }

  Keys& Eased(Vec3 p, float speed, bool speedingUp) {
    Vec3 from = Last();
    float seconds = 2 * (p - from).Length() / speed;
    float start = time_;
    for (float u : {0.25f, 0.5f, 0.75f, 1.0f}) {
      float f = speedingUp ? u * u : 1 - (1 - u) * (1 - u);
      keys_.push_back({start + seconds * u, Vec3::Lerp(from, p, f)});
    }
    time_ = start + seconds;
    return *this;
  }

  AnimState Make(std::string name, float length, bool standFirst) const {
    AnimState s = NewState(std::move(name));
    s.length = length;
    s.reversed = reversed_;
    // A drive longer than its time (it never is on our station) goes faster instead.
    float k = time_ > length ? length / time_ : 1.0f;
    float lead = standFirst && time_ < length ? length - time_ : 0.0f;
    if (lead > 0) {
      s.position.push_back({0, keys_.front().value});
      for (std::size_t& r : s.reversed) ++r;
    }
    for (const AnimKey3& key : keys_) s.position.push_back({lead + key.time * k, key.value});
    if (!standFirst && time_ < length) s.position.push_back({length, Last()});
    return s;
  }

  std::vector<AnimKey3> keys_;
  std::vector<std::size_t> reversed_;
  float time_ = 0;
};

void AtEnd(AnimState& s, const char* op) {
  s.events.push_back({s.length, op, {}});
}

AnimParam Param(const char* name, AnimParamKind kind, float value = 0) {
  return {name, kind, value};
}

Vec3 WithZ(Vec3 p, float z) {
  return {p.x, p.y, z};
}
Vec3 WithX(Vec3 p, float x) {
  return {x, p.y, p.z};
}

// How far a car's centre is from a lane's centre line once the whole car is off the lane, beside it,
// with a gap that a car going by keeps from it.
constexpr float kClear = CarRoutes::kCarLength / 2 + CarRoutes::kSpacingLength + CarRoutes::kCarWidth / 2 +
                         CarRoutes::kSpacingWidth + 0.05f;
// The speeds of the eased ways into a space and out of it, where they meet the lane.
constexpr float kParking = 8.0f, kUnparking = 10.0f, kBacking = 6.0f;

}  // namespace

std::shared_ptr<const AnimController> CarRoutes::Customer(const Scene& scene) {
  Layout l(scene, "RightCarSpawner");
  auto c = std::make_shared<AnimController>();
  c->name = std::string(kCustomerController);
  c->params = {
      Param("Speed", AnimParamKind::Float, 1),         Param("PumpNum", AnimParamKind::Int),
      Param("PumpSpaceNum", AnimParamKind::Int),       Param("ServiceNum", AnimParamKind::Int),
      Param("FinalLeavePump", AnimParamKind::Trigger), Param("CarEntranceAnimFinished", AnimParamKind::Bool)};
  auto w = [&l](const char* name) { return l.Waypoint(name); };
  const Vec3 start = w("RightLaneStart"), entrance = w("Entrance"), turn = w("EntranceTurn"),
             laneEnd = w("RightLaneEnd");
  const Vec3 pumpLane = w("PumpLaneIn"), pumpExitEnd = w("PumpExitEnd"), junction = w("Junction");
  const Vec3 detour = w("Detour"), detourTop = w("DetourTop"), eastTop = w("EastLaneTop");
  const Vec3 bottomWest = w("LoopBottomWest"), bottomEast = w("LoopBottomEast");
  const Vec3 branch = w("Branch"), branchBottom = w("BranchBottom");
  const Vec3 exitBottom = w("ExitBottom"), exitReturn = w("ExitReturn"), exit = w("Exit");

  // The right lane: in at the entrance (a request for a pump waits until the car is there), or past it.
  AnimState in = Drive("Entrance", {start, entrance}, kEntrance);
  in.holdUntilEnd = true;
  in.hooks.push_back(SetEntranceFinished::kName);
  c->states.push_back(in);
  AnimState by = Cruise("DriveBy", {entrance, laneEnd});
  AtEnd(by, "DestroyCar");
  c->states.push_back(by);
  c->transitions.push_back({"Entrance", "DriveBy", true, {{"PumpNum", AnimCompare::Equals, -2}}});

  // No service free: from the pump exit down the branch and along the return lane to the exit lane.
  AnimState away = Cruise("FinalLeave", {pumpExitEnd, branch, branchBottom, exitReturn, exit, laneEnd});
  AtEnd(away, "DestroyCar");
  c->states.push_back(away);

  // The lane a pump's cars leave by is the pump exit lane, `pumpExit` its centre line's z.
  const float pumpExit = pumpExitEnd.z;
  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 2; ++s) {
      std::string id = std::to_string(p) + "_" + std::to_string(s);
      Vec3 space = l.Point("Pumps/Fuel_Pump_" + std::to_string(p + 1) + "/Space_" + std::to_string(s));
      // Down the pump lane at the cruising speed until the car is off it, then slowly in.
      Vec3 offLane = WithZ(space, pumpLane.z - kClear);
      AnimState to = Keys(entrance)
                         .Along({turn, pumpLane, WithX(pumpLane, space.x), offLane}, kCruise)
                         .SlowingTo(space, kParking)
                         .Arrive("MoveToPump" + id, kToPump);
      AtEnd(to, "SetMovingToPumpFinishedTrue");
      c->states.push_back(to);
      Vec3 onExitLane = WithZ(space, pumpExit + kClear);
      c->states.push_back(Keys(space)
                              .SpeedingTo(onExitLane, kUnparking)
                              .Along({WithZ(space, pumpExit), pumpExitEnd}, kCruise)
                              .Leave("LeaveFromPump" + id, kFromPump));
      c->transitions.push_back(
          {"LeaveFromPump" + id,
           "FinalLeave",
           true,
           {{"ServiceNum", AnimCompare::Equals, -2}, {"FinalLeavePump", AnimCompare::Triggered, 0}}});
    }
  }

  // West buildings park beside the west lane, east ones beside the east lane; both lanes run south to
  // the loop's bottom and on to the exit lane.
  const float middle = (junction.x + eastTop.x) / 2;
  for (int b = 0; b < 6; ++b) {
    std::string path = std::string("Buildings/Building_") + kBuildingKinds[b];
    bool west = l.Point(path).x < middle;
    float laneX = west ? junction.x : eastTop.x;
    float side = west ? -1.0f : 1.0f;  // from the lane towards the building
    for (int s = 0; s < 6; ++s) {
      std::string id = std::string(kBuildingNames[b]) + "_" + std::to_string(s);
      Vec3 space = l.Point(path + "/Space_" + std::to_string(s));
      Vec3 lane = WithX(space, laneX);
      Vec3 offLane = WithX(space, laneX + side * kClear);
      std::vector<Vec3> there = west ? std::vector<Vec3>{junction, lane, offLane}
                                     : std::vector<Vec3>{detour, detourTop, eastTop, lane, offLane};
      c->states.push_back(
          Keys(pumpExitEnd)
              .Along(there, kCruise)
              .SlowingTo(space, kParking)
              .Arrive("MoveTo" + id, kBuildingAnimation[static_cast<std::size_t>(b)] + kFromBuilding));
      // Backing out into the lane, then away along it, facing south.
      Vec3 down = lane + Vec3{0, 0, -0.5f};
      c->states.push_back(Keys(space)
                              .Backwards([&](Keys& k) { k.SpeedingTo(offLane, kBacking).At(lane, kBacking); })
                              .At(down, kCruise)
                              .Leave("LeaveFrom" + id, kFromBuilding));
      std::vector<Vec3> out =
          west ? std::vector<Vec3>{down, bottomWest, exitBottom, exit, laneEnd}
               : std::vector<Vec3>{down, bottomEast, bottomWest, exitBottom, exit, laneEnd};
      AnimState depart = Cruise("Depart" + id, out);
      AtEnd(depart, "DestroyCar");
      c->states.push_back(depart);
      c->transitions.push_back({"LeaveFrom" + id, "Depart" + id, true, {}});
    }
  }
  c->defaultState = "Entrance";
  c->Finish();
  return c;
}

std::shared_ptr<const AnimController> CarRoutes::Passing(const Scene& scene) {
  Layout l(scene, "LeftCarSpawner");
  auto c = std::make_shared<AnimController>();
  c->name = std::string(kPassingController);
  c->params = {Param("Speed", AnimParamKind::Float, 1)};
  AnimState pass = Cruise("Pass", {l.Waypoint("LeftLaneStart"), l.Waypoint("LeftLaneEnd")});
  AtEnd(pass, "DestroyCar");
  c->states.push_back(pass);
  c->defaultState = "Pass";
  c->Finish();
  return c;
}

std::vector<Traffic::GiveWay> CarRoutes::GiveWays(const Scene& scene) {
  if (!scene.FindPath("Road/Exit") || !scene.FindAny("RightCarSpawner")) return {};
  Layout l(scene, "RightCarSpawner");
  const Vec3 exit = l.Waypoint("Exit");
  const float band = kCarWidth / 2 + kSpacingWidth + 0.05f;
  // The right lane runs towards -x: the road before the merge is on the +x side. A car joining it
  // needs the time to turn in (its length and width at the cruising speed) and its length besides.
  const float before = 6.0f;
  // A car anywhere on the lane never gives way.
  const float laneStart = l.Waypoint("RightLaneStart").x, laneEnd = l.Waypoint("RightLaneEnd").x;
  Traffic::GiveWay g;
  g.road = {std::min(laneStart, laneEnd) - 3, exit.z - band, std::max(laneStart, laneEnd) + 3, exit.z + band};
  g.merge = {exit.x - 3, exit.z - band, exit.x + 3, exit.z + band};
  g.watch = {exit.x - 1.5f, exit.z - band, exit.x + before, exit.z + band};
  return {g};
}

void CarRoutes::Register(Registry& registry) {
  auto current = [](Engine& e) -> const Scene& {
    if (!e.CurrentScene()) throw std::runtime_error("car routes need a loaded scene");
    return *e.CurrentScene();
  };
  registry.AddController(std::string(kCustomerController),
                         [current](Engine& e) { return Customer(current(e)); });
  registry.AddController(std::string(kPassingController),
                         [current](Engine& e) { return Passing(current(e)); });
  registry.AddStateHook(SetEntranceFinished::kName, [] { return std::make_unique<SetEntranceFinished>(); });
}

}  // namespace fc
