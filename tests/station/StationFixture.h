#pragma once
// A small station built in code for the tests of the places and the traffic: the game manager with
// lists of the right length, the six boost timers (hidden), and pumps or buildings added one by one,
// each with a menu row. Places start inactive, as unbuilt ones do; Show builds them.
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Text.h"
#include "station/Building.h"
#include "station/FuelPump.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {

class StationFixture {
 public:
  StationFixture()
      : t([](Registry& r) {
          RegisterGameTypes(r);
          RegisterProbe(r);  // the test scene "Empty" holds one
        }) {
    t.Load("Empty");
    Scene& s = t.scene();
    SceneObject& gm = s.CreateRoot("GameManager");
    manager = &gm.Add<MainField>();
    manager->PumpsProfits.assign(4, "125 ");
    manager->PumpsBuldPrices.assign(4, "100 ");
    manager->BuildingsProfits.assign(6, "125 ");
    manager->BuildingsBuldPrices.assign(6, "100 ");
    manager->BuildingsProcessingTime.assign(6, 5);
    manager->Pumps.assign(4, nullptr);
    manager->TrashPumps.assign(4, nullptr);
    manager->Buildings.assign(6, nullptr);
    manager->TrashBuildings.assign(6, nullptr);
    s.MakeLive(gm);
    SceneObject& timers = s.CreateRoot("Timers");
    const char* names[] = {"SpeedBonusTimerX2",
                           "SpeedBonusTimerX5",
                           "IncomeBonusTimerX2",
                           "IncomeBonusTimerX5",
                           "GlobalBonusTimerAcceleration",
                           "GlobalBonusTimerImprove"};
    SceneObject** fields[] = {&manager->SpeedBonusTimerX2,
                              &manager->SpeedBonusTimerX5,
                              &manager->IncomeBonusTimerX2,
                              &manager->IncomeBonusTimerX5,
                              &manager->GlobalBonusTimerAcceleration,
                              &manager->GlobalBonusTimerImprove};
    for (int k = 0; k < 6; ++k) {
      SceneObject& timer = timers.CreateChild(names[k], false);
      timer.CreateChild("Icon", false);
      timer.CreateChild(k < 4 ? "Text_Timer" : "Text_Value", false).Add<Text>();
      timer.SetActive(false);
      *fields[k] = &timer;
    }
    s.MakeLive(timers);
  }

  // A pump or building object named `name`, not built yet, with its own menu row.
  template <class Place>
  Place& Add(const std::string& name) {
    Scene& s = t.scene();
    SceneObject& row = s.CreateRoot(name + "Row");
    row.CreateChild("Text_Info", false)
        .CreateChild("actualProfitString", false)
        .CreateChild("Text_Info", false)
        .Add<Text>();
    row.CreateChild("Button_Send", false).CreateChild("Text_Send", false).Add<Text>();
    row.CreateChild("Lvl", false).CreateChild("Text", false).Add<Text>();
    s.MakeLive(row);
    SceneObject& o = s.CreateRoot(name);
    o.SetActive(false);
    Place& p = o.Add<Place>();
    p.menuRow = &row;
    p.mainFieldObject = &manager->Object();
    s.MakeLive(o);
    return p;
  }
  // Added and built at once.
  template <class Place>
  Place& Build(const std::string& name) {
    Place& p = Add<Place>(name);
    p.Object().SetActive(true);
    return p;
  }

  std::string MenuText(ServicePlace& p, const std::string& path) {
    return p.menuRow->Find(path)->Get<Text>()->text;
  }

  // Shows a boost timer with its label, as a running countdown does.
  void ShowTimer(SceneObject* timer, const std::string& label) {
    timer->Child(1)->Get<Text>()->text = label;
    timer->SetActive(true);
  }

  TestEngine t;
  MainField* manager = nullptr;
};

}  // namespace fc::test
