#include "station/CarRoutes.h"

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

// A drive along the points at an even speed over `length` seconds.
AnimState Drive(std::string name, const std::vector<Vec3>& points, float length) {
  AnimState s;
  s.name = std::move(name);
  s.length = length;
  s.speedParam = "Speed";
  s.faceTravel = true;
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

}  // namespace

std::shared_ptr<const AnimController> CarRoutes::Customer(const Scene& scene) {
  Layout l(scene, "RightCarSpawner");
  auto c = std::make_shared<AnimController>();
  c->name = std::string(kCustomerController);
  c->params = {
      Param("Speed", AnimParamKind::Float, 1),         Param("PumpNum", AnimParamKind::Int),
      Param("PumpSpaceNum", AnimParamKind::Int),       Param("ServiceNum", AnimParamKind::Int),
      Param("FinalLeavePump", AnimParamKind::Trigger), Param("CarEntranceAnimFinished", AnimParamKind::Bool)};
  const Vec3 start = l.Waypoint("RightLaneStart"), entrance = l.Waypoint("Entrance"),
             laneEnd = l.Waypoint("RightLaneEnd");
  const Vec3 pumpLane = l.Waypoint("PumpLaneIn"), junction = l.Waypoint("Junction"),
             junctionEast = l.Waypoint("JunctionEast");
  const Vec3 bottomWest = l.Waypoint("LoopBottomWest"), bottomEast = l.Waypoint("LoopBottomEast");
  const Vec3 exit = l.Waypoint("Exit"), exitRoad = l.Waypoint("ExitRoad"),
             leftEnd = l.Waypoint("LeftLaneEnd");

  // The right lane: in at the entrance (a request for a pump waits until the car is there), or past it.
  AnimState in = Drive("Entrance", {start, entrance}, kEntrance);
  in.holdUntilEnd = true;
  in.hooks.push_back(SetEntranceFinished::kName);
  c->states.push_back(in);
  AnimState by = Cruise("DriveBy", {entrance, laneEnd});
  AtEnd(by, "DestroyCar");
  c->states.push_back(by);
  c->transitions.push_back({"Entrance", "DriveBy", true, {{"PumpNum", AnimCompare::Equals, -2}}});

  // No service free: from the junction straight to the exit.
  AnimState away = Cruise("FinalLeave", {junction, junctionEast, exit, exitRoad, leftEnd});
  AtEnd(away, "DestroyCar");
  c->states.push_back(away);

  for (int p = 0; p < 4; ++p) {
    for (int s = 0; s < 2; ++s) {
      std::string id = std::to_string(p) + "_" + std::to_string(s);
      Vec3 space = l.Point("Pumps/Fuel_Pump_" + std::to_string(p + 1) + "/Space_" + std::to_string(s));
      AnimState to = Drive("MoveToPump" + id, {entrance, pumpLane, WithX(pumpLane, space.x), space}, kToPump);
      AtEnd(to, "SetMovingToPumpFinishedTrue");
      c->states.push_back(to);
      c->states.push_back(
          Drive("LeaveFromPump" + id, {space, WithZ(space, junction.z), junction}, kFromPump));
      c->transitions.push_back(
          {"LeaveFromPump" + id,
           "FinalLeave",
           true,
           {{"ServiceNum", AnimCompare::Equals, -2}, {"FinalLeavePump", AnimCompare::Triggered, 0}}});
    }
  }

  // The service loop runs south past the west buildings, east along the bottom and north past the
  // east ones to the exit; a building is on the side of the lane nearer to it.
  const float middle = (junction.x + exit.x) / 2;
  for (int b = 0; b < 6; ++b) {
    std::string path = std::string("Buildings/Building_") + kBuildingKinds[b];
    bool west = l.Point(path).x < middle;
    for (int s = 0; s < 6; ++s) {
      std::string id = std::string(kBuildingNames[b]) + "_" + std::to_string(s);
      Vec3 space = l.Point(path + "/Space_" + std::to_string(s));
      Vec3 lane = WithX(space, west ? junction.x : exit.x);
      std::vector<Vec3> there = west ? std::vector<Vec3>{junction, lane, space}
                                     : std::vector<Vec3>{junction, bottomWest, bottomEast, lane, space};
      c->states.push_back(
          Drive("MoveTo" + id, there, kBuildingAnimation[static_cast<std::size_t>(b)] + kFromBuilding));
      c->states.push_back(Drive("LeaveFrom" + id, {space, lane}, kFromBuilding));
      std::vector<Vec3> out = west ? std::vector<Vec3>{lane, bottomWest, bottomEast, exit, exitRoad, leftEnd}
                                   : std::vector<Vec3>{lane, exit, exitRoad, leftEnd};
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
