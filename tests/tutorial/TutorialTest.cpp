#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Button.h"
#include "platform/Scene.h"
#include "platform/Toggle.h"
#include "platform/UiLayout.h"
#include "screens/EyeCatcher.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// The game's own MainField scene on a fresh store: the first run, with its tutorial.
class TutorialTest : public ::testing::Test {
 protected:
  void Start(int w = 540, int h = 960) {
    engine = std::make_unique<TestEngine>(RegisterGameTypes, GameAssets());
    engine->engine().GetInput().SetScreenSize(w, h);
    engine->Load("MainField");
    engine->Frames(1);
    m = scene().FindComponent<MainField>();
    ASSERT_NE(m, nullptr);
  }
  Scene& scene() { return engine->scene(); }
  SceneObject* At(const std::string& path) {
    SceneObject* o = scene().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Press(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr);
    if (auto* b = o->Get<Button>())
      ASSERT_TRUE(b->Press()) << path << " did not take the press";
    else
      ASSERT_TRUE(o->Get<Toggle>()->Press()) << path << " did not take the press";
  }
  std::unique_ptr<TestEngine> engine;
  MainField* m = nullptr;
};

// The point a shown arrow's tip rests on, in screen pixels: the middle of the side it points to, a
// pixel inside.
Vec2 TipOf(const SceneObject& arrow, int w, int h) {
  const EyeCatcher* e = arrow.Get<EyeCatcher>();
  ScreenRect r = UiLayout::RectOf(arrow, w, h);
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  // Canvas units point up, screen pixels down.
  Vec2 d{e->pointing.x, -e->pointing.y};
  return {c.x + d.x * (r.w / 2 - 1), c.y + d.y * (r.h / 2 - 1)};
}

// A player who follows the arrows presses what lies under their tips. On the game's own screen and on
// screens of other shapes, at every step the tip rests on the control the step needs, and nothing
// covers it there; the arrow at the money rests on the money's label.
TEST_F(TutorialTest, EachArrowRestsOnTheControlItsStepNeeds) {
  struct Screen {
    int w, h;
  } screens[] = {{540, 960}, {720, 1280}, {600, 800}, {1080, 1920}};
  for (Screen s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Start(s.w, s.h);
    auto expectPointsAt = [&](const char* arrowName, const char* controlPath) {
      SCOPED_TRACE(arrowName);
      SceneObject* arrow = At(std::string("TutorialCanvas/") + arrowName);
      ASSERT_TRUE(arrow->ActiveInHierarchy());
      SceneObject* hit = UiLayout::HitTest(scene(), TipOf(*arrow, s.w, s.h), s.w, s.h);
      EXPECT_EQ(hit, At(controlPath)) << (hit ? hit->Path() : std::string("nothing"));
    };
    Press("TutorialCanvas/WelcomePopup/GoButton");
    expectPointsAt("ArrowToBuildings", "HUD/BuildingsButton");
    Press("HUD/BuildingsButton");
    expectPointsAt("ArrowToPump1", "BuildingCanvas/Pumps/Row_1/Button_Send");
    Press("BuildingCanvas/Pumps/Row_1/Button_Send");
    engine->Seconds(4.1);
    SceneObject* income = At("TutorialCanvas/ArrowToIncome");
    ASSERT_TRUE(income->ActiveInHierarchy());
    EXPECT_TRUE(UiLayout::RectOf(*At("HUD/MoneyPanel/MoneyLine/CoinsField"), s.w, s.h)
                    .Contains(TipOf(*income, s.w, s.h)));
    Press("TutorialCanvas/IncomePopup/NextButton");
    expectPointsAt("ArrowToBuildings", "HUD/BuildingsButton");
    Press("HUD/BuildingsButton");
    expectPointsAt("ArrowToServices", "BuildingCanvas/ServicesTab");
    Press("BuildingCanvas/ServicesTab");
    expectPointsAt("ArrowToPump1", "BuildingCanvas/Services/Row_1/Button_Send");
  }
}

// Whatever order the steps were called in, the end of the tutorial leaves every button of the scene
// and every category toggle of the build menu usable.
TEST_F(TutorialTest, TheEndUnlocksEveryControlWhateverTheStepsBefore) {
  auto step = [&](int n) {
    switch (n) {
      case 1:
        return m->SetTutorialStep1();
      case 2:
        return m->SetTutorialStep2();
      case 3:
        return m->SetTutorialStep3();
      case 4:
        return m->SetTutorialStep4();
      case 5:
        return m->SetTutorialStep5();
      case 6:
        return m->SetTutorialStep6();
      default:
        return m->SetTutorialStep7();
    }
  };
  struct Case {
    const char* why;
    std::vector<int> order;  // step numbers
  } cases[] = {
      {"skipped at the welcome popup", {}},
      {"skipped with the build button locked by step 2", {1, 2}},
      {"step 4 before any construction locks the first pump's button", {4}},
      {"step 7 locks the toggles that step 6 unlocked", {1, 2, 3, 4, 5, 6, 7}},
      {"step 6 leaves the build button locked, step 2 runs no more after step 3", {1, 3, 6, 2}},
      {"backwards", {7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Start();
    for (int n : c.order) step(n);
    m->DisableTutorial();
    for (Button* b : scene().FindComponents<Button>(true)) EXPECT_TRUE(b->interactable) << b->Object().Path();
    auto toggles = scene().FindAllWithTag("BuildingsTypeToggle", true);
    EXPECT_EQ(toggles.size(), 2u);
    for (SceneObject* o : toggles) EXPECT_TRUE(o->Get<Toggle>()->interactable) << o->Path();
    // And once over, no step locks anything again.
    for (int n = 1; n <= 7; ++n) step(n);
    for (Button* b : scene().FindComponents<Button>(true)) EXPECT_TRUE(b->interactable) << b->Object().Path();
  }
}

}  // namespace
}  // namespace fc::test
