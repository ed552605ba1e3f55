#pragma once
// A component for engine tests: it writes what happens to it into a shared journal and carries fields
// of every kind a scene file can set.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace fc::test {

class Probe final : public Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("where", &Probe::where)
        .Field("other", &Probe::other)
        .Field("numbers", &Probe::numbers)
        .Field("things", &Probe::things)
        .Field("peer", &Probe::peer)
        .Op("Add", &Probe::Add)
        .Op("Greet", &Probe::Greet)
        .Op("Fail", &Probe::Fail)
        .Op("Show", &Probe::Show);
  }
  Probe() { WantFrames(); }

  void Add(int n) { count += n; }
  std::string Greet(const std::string& who) { return "hello " + who; }
  void Fail() { throw std::runtime_error("probe failed on purpose"); }
  void Show(SceneObject* o) { o->SetActive(true); }

  std::string label;
  int count = 0;
  float speed = 0;
  bool flag = false;
  Vec3 where;
  SceneObject* other = nullptr;
  std::vector<int> numbers;
  std::vector<SceneObject*> things;
  Probe* peer = nullptr;
  int frames = 0;
  int nap = 0;  // after each frame step, the steps it says have nothing to do (watching `count`)

 protected:
  void OnCreate() override { Journal().push_back("create " + label); }
  void OnStart() override { Journal().push_back("start " + label); }
  void OnFrame() override {
    ++frames;
    if (nap > 0) SleepFrames(nap, &count);
  }
  void OnRemove() override { Journal().push_back("remove " + label); }
  void OnAppPause(bool p) override { Journal().push_back(std::string(p ? "pause " : "resume ") + label); }
};

inline void RegisterProbe(Registry& r) {
  r.Add<Probe>("Probe");
}

}  // namespace fc::test
