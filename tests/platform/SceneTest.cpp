/*
 * Follows scenes through loading, showing, lookup, pausing, removal and replacement, from the test
 * scenes' files to the components made from them. Probes on the objects append a line to a shared
 * journal at each step of their lives, so comparing the journal checks both that a step happened
 * and in what order. The journal outlives a single engine and must be cleared before the part a
 * test looks at. Tests that use the fixture share its way of making an engine; those on bad scenes
 * and loading make their own, as they need a fresh one per case or control over when it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

class SceneTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so whatever earlier tests left in the journal is
  // gone before the test's own load.
  SceneTest() : t(RegisterProbe) { Probe::Journal().clear(); }
  // Finds inactive objects too, as B here. The path must exist: the result of the lookup is used
  // without a check.
  Probe* ProbeOn(const std::string& path) { return t.scene().FindPath(path)->Get<Probe>(); }
  TestEngine t;
};

TEST_F(SceneTest, LoadedSceneCreatesActiveObjectsThenStartsThemAtTheFirstFrame) {
  t.Load("Lifecycle");
  // B is inactive, so neither B nor its child C is created.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"create a", "create d", "create e"}));
  t.Frames(1);
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"create a", "create d", "create e", "start a", "start d", "start e"}));
  // One frame both starts a component and runs its first frame step, so the count is already 1.
  EXPECT_EQ(ProbeOn("A")->frames, 1);
  EXPECT_EQ(ProbeOn("B")->frames, 0);
}

TEST_F(SceneTest, ShowingAnObjectCreatesItAndItsChildrenInsideTheCall) {
  t.Load("Lifecycle");
  t.Frames(1);
  Probe::Journal().clear();
  t.scene().FindPath("B")->SetActive(true);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"create b", "create c"}));
  t.Frames(1);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"create b", "create c", "start b", "start c"}));
  // Hiding and showing again does not create twice.
  t.scene().FindPath("B")->SetActive(false);
  t.scene().FindPath("B")->SetActive(true);
  // Still the two create and two start lines from before.
  EXPECT_EQ(Probe::Journal().size(), 4u);
}

TEST_F(SceneTest, LookupsByNameTagTypePathAndIndex) {
  t.Load("Lifecycle");
  Scene& s = t.scene();
  // The lookups differ in whether they count objects that are hidden, by themselves or by a
  // parent. With false, three probes are found (a, d, e); with true, b and c join them and make
  // five.
  EXPECT_EQ(s.FindActive("C"), nullptr) << "C's parent is inactive";
  EXPECT_NE(s.FindAny("C"), nullptr);
  EXPECT_EQ(s.FindPath("B/C")->Name(), "C");
  EXPECT_EQ(s.FindActive("D/E")->Name(), "E");
  EXPECT_EQ(s.FindPath("D")->Child(1)->Name(), "F");
  EXPECT_EQ(s.FindPath("D")->Child(2), nullptr);
  EXPECT_EQ(s.FindAllWithTag("Marked", false).size(), 1u);
  EXPECT_EQ(s.FindAllWithTag("Marked", true).size(), 2u);
  EXPECT_EQ(s.FindComponents<Probe>(false).size(), 3u);
  EXPECT_EQ(s.FindComponents<Probe>(true).size(), 5u);
  // Counts the probe on D itself as well as the one on E.
  EXPECT_EQ(s.FindPath("D")->GetInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(s.FindPath("D/E")->Path(), "D/E");
  EXPECT_FLOAT_EQ(s.FindPath("D/E")->GetTransform().Position().x, 1.0f);
  EXPECT_FLOAT_EQ(s.FindPath("D/E")->GetTransform().Position().y, 2.0f);
}

TEST_F(SceneTest, WhetherATagIsShownFollowsEveryChangeOfActivityAndTag) {
  // The answer is kept between changes (the camera asks every frame): each kind of change must reach it.
  t.Load("Lifecycle");
  Scene& s = t.scene();
  SceneObject& a = *s.FindPath("A");
  EXPECT_TRUE(s.AnyActiveWithTag("Marked"));
  a.SetActive(false);
  EXPECT_FALSE(s.AnyActiveWithTag("Marked")) << "A hidden, C's parent hidden";
  s.FindPath("B")->SetActive(true);
  EXPECT_TRUE(s.AnyActiveWithTag("Marked")) << "C shown with its parent";
  s.FindPath("B/C")->SetTag("Other");
  EXPECT_FALSE(s.AnyActiveWithTag("Marked"));
  EXPECT_TRUE(s.AnyActiveWithTag("Other"));
  s.FindPath("D/E")->SetTag("Marked");
  EXPECT_TRUE(s.AnyActiveWithTag("Marked"));
  t.engine().Remove(s.FindPath("D"));
  // Removal takes effect only when a frame ends, so the tag is asked for after one.
  t.Frames(1);
  EXPECT_FALSE(s.AnyActiveWithTag("Marked")) << "E removed with D";
  // By now A is hidden, C is tagged Other and E is gone, so only the new copy under B can make the
  // answer true.
  t.engine().Instantiate("Thing", s.FindPath("B"))->SetTag("Marked");
  EXPECT_TRUE(s.AnyActiveWithTag("Marked"));
}

TEST_F(SceneTest, SceneFieldsReachTheComponentsAndPrintAsText) {
  t.Load("Lifecycle");
  Probe* a = ProbeOn("A");
  EXPECT_EQ(a->other, t.scene().FindPath("B/C"));
  EXPECT_EQ(a->peer, ProbeOn("D"));
  EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(a->things.size(), 2u);
  EXPECT_EQ(a->things[1], t.scene().FindPath("B"));
  const TypeInfo* info = a->Type();
  ASSERT_NE(info, nullptr);
  TextContext text = t.engine().Text();
  // With nullopt the whole field is printed. An index picks one element counted from zero, so 1
  // gives "2" out of 1, 2, 3, while 7 is past the end and throws.
  EXPECT_EQ(info->Field("where")->Get(*a, text, std::nullopt), "(1.5, 2, -3)");
  EXPECT_EQ(info->Field("speed")->Get(*a, text, std::nullopt), "0.25");
  EXPECT_EQ(info->Field("numbers")->Get(*a, text, 1), "2");
  // A reference to an object prints as the object's path.
  EXPECT_EQ(info->Field("other")->Get(*a, text, std::nullopt), "B/C");
  EXPECT_EQ(info->Field("things")->Object(*a, 0), t.scene().FindPath("A"));
  EXPECT_THROW(info->Field("numbers")->Get(*a, text, 7), FieldError);
}

TEST_F(SceneTest, OperationsConvertArgumentsAndReturnText) {
  t.Load("Lifecycle");
  Probe* a = ProbeOn("A");
  const TypeInfo* info = a->Type();
  std::vector<Value> args{Value(std::int64_t{4})};
  info->Op("Add", 1)->invoke(*a, args);
  EXPECT_EQ(a->count, 4);
  std::vector<Value> text{Value(std::string("3"))};
  info->Op("Add", 1)->invoke(*a, text);  // a script writes numbers as text too
  EXPECT_EQ(a->count, 7);
  std::vector<Value> who{Value(std::string("boss"))};
  EXPECT_EQ(info->Op("Greet", 1)->invoke(*a, who), "hello boss");
  std::vector<Value> bad{Value(std::string("x"))};
  EXPECT_THROW(info->Op("Add", 1)->invoke(*a, bad), FieldError);
  std::vector<Value> path{Value(std::string("B"))};
  // The text is turned into the object at that path. B was loaded inactive, so it can be active
  // here only because the operation ran.
  info->Op("Show", 1)->invoke(*a, path);
  EXPECT_TRUE(t.scene().FindPath("B")->ActiveSelf());
}

TEST_F(SceneTest, AFrameStepAsleepIsPassedOverUntilItsFrameOrSomethingWakesIt) {
  t.Load("Lifecycle");
  t.Frames(1);
  Probe* a = ProbeOn("A");
  a->nap = 3;
  t.Frames(1);
  // Read after the frame in which the step meets its nap: the next three frames must leave the
  // count at this value and the fourth raise it by one.
  const int ran = a->frames;
  t.Frames(3);
  EXPECT_EQ(a->frames, ran) << "asleep for the three frames it named";
  t.Frames(1);
  EXPECT_EQ(a->frames, ran + 1) << "and awake at the fourth";
  // Each of these wakes it for the next frame: the value it watches changes, an operation is called on
  // it, a frame of another length of time.
  const std::vector<Value> none{Value(std::int64_t{0})};
  // Adding zero leaves count as it was, so the second waker shows that the call alone is enough,
  // without a change to the watched value.
  const std::function<void()> wakers[] = {
      [&] { a->count += 1; },
      [&] { a->Type()->Op("Add", 1)->invoke(*a, none); },
      [&] { t.engine().RunFrame(2 * kFixedStepTicks); },
  };
  // A nap lasts three frames, and each turn wakes the probe in the second frame after its last
  // run. The nap could not have ended by itself by then, so the extra run comes from the waker.
  for (const auto& wake : wakers) {
    const int before = a->frames;
    wake();
    const int ranMeanwhile = a->frames - before;  // the longer frame runs the step itself
    t.Frames(1);
    EXPECT_EQ(a->frames, before + ranMeanwhile + 1);
    t.Frames(1);
    EXPECT_EQ(a->frames, before + ranMeanwhile + 1) << "asleep again";
  }
}

TEST_F(SceneTest, RemovalHappensAtTheEndOfTheFrameWithChildren) {
  t.Load("Lifecycle");
  t.Frames(1);
  Probe::Journal().clear();
  SceneObject* d = t.scene().FindPath("D");
  t.engine().Remove(d);
  EXPECT_NE(t.scene().FindPath("D"), nullptr) << "still there until the end of the frame";
  t.Frames(1);
  EXPECT_EQ(t.scene().FindPath("D"), nullptr);
  EXPECT_EQ(t.scene().FindAny("E"), nullptr);
  // Children are told of their removal before their parent, the reverse of the order of creation.
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"remove e", "remove d"}));
}

TEST_F(SceneTest, TemplateCopiesAreLiveAtOnceAndResolveTheirOwnPaths) {
  t.Load("Lifecycle");
  Probe::Journal().clear();
  SceneObject* copy = t.engine().Instantiate("Thing", t.scene().FindPath("D"));
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"create thing"}));
  EXPECT_EQ(copy->Parent(), t.scene().FindPath("D"));
  // The reference inside the template leads to this copy's own Body, so several copies do not
  // share one.
  EXPECT_EQ(copy->Get<Probe>()->other, copy->Find("Body"));
  EXPECT_FLOAT_EQ(copy->Find("Body")->GetTransform().Position().x, 1.0f);
  EXPECT_THROW(t.engine().Instantiate("NoSuchThing", nullptr), SceneError);
}

TEST_F(SceneTest, PauseAndResumeReachActiveComponents) {
  t.Load("Lifecycle");
  Probe::Journal().clear();
  t.engine().SetPaused(true);
  // No frame has run since the load, so the probes have not even started; the journal below has no
  // start line between pause and resume, which shows that these frames did nothing.
  t.Frames(3);  // nothing runs in the background
  EXPECT_EQ(ProbeOn("A")->frames, 0);
  t.engine().SetPaused(false);
  EXPECT_EQ(Probe::Journal(),
            (std::vector<std::string>{"pause a", "pause d", "pause e", "resume a", "resume d", "resume e"}));
}

TEST_F(SceneTest, AnErrorInAnOperationIsLoggedAndTheFrameGoesOn) {
  t.Load("Lifecycle");
  Probe* a = ProbeOn("A");
  // Fail throws, and Guard must keep the error from leaving the call, or the test would end here.
  t.engine().Guard(a, "test", [&] { a->Fail(); });
  EXPECT_TRUE(t.log().Contains("probe failed on purpose"));
}

struct BadScene {
  const char* name;
  // Only a part of the error's text, looked for anywhere in it.
  const char* message;
};

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, FailsWithOneClearMessage) {
  TestEngine t(RegisterProbe);
  try {
    t.Load(GetParam().name);
    // FAIL returns from the test and throws nothing, so the catch below sees only errors from the
    // load.
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  // This engine had no scene before, so a failed load must leave it with none, not with one half
  // built.
  EXPECT_EQ(t.engine().CurrentScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSceneTest,
                         ::testing::Values(BadScene{"NoSuchScene", "no scenes asset named 'NoSuchScene'"},
                                           BadScene{"Broken", "Broken.json: line 4"},
                                           BadScene{"UnknownType", "unknown component type 'Nonsense'"},
                                           BadScene{"UnknownField", "has no field 'colour'"},
                                           BadScene{"BadReference", "no object at 'Nowhere/Else'"}),
                         [](const ::testing::TestParamInfo<BadScene>& info) {
                           // Googletest allows only letters, digits and underscores in these
                           // names, and no two alike, which a new entry's scene name must respect.
                           return std::string(info.param.name);
                         });

TEST(SceneLoading, BackgroundLoadReportsDoneOnceTheSceneIsReplaced) {
  TestEngine t(RegisterProbe);
  t.Load("Empty");
  auto load = t.engine().LoadSceneAsync("Lifecycle");
  EXPECT_FALSE(load->IsDone());
  // Frames go on while the file is read on another thread; a real frame takes a while, so do these.
  for (int i = 0; i < 5000 && !load->IsDone(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A failed load never reports done, so the loop then runs to its bound; the last log line is
  // shown as the likely reason.
  EXPECT_TRUE(load->IsDone()) << (t.log().Lines().empty() ? "" : t.log().Lines().back());
  EXPECT_EQ(t.scene().Name(), "Lifecycle");
}

// Frames until the load has ended one way or the other (the file is parsed on another thread).
void FramesUntilEnded(TestEngine& t, const SceneLoad& load) {
  // Bounded, so that a load that never ends shows up as a failed check in the caller and not as a
  // hang.
  for (int i = 0; i < 5000 && !load.IsDone() && !load.Failed(); ++i) {
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(SceneLoading, ABackgroundLoadThatCannotBeMadeFailsWithTheReasonAndKeepsTheScene) {
  struct Case {
    const char* scene;
    const char* reason;
  };
  for (Case c : {Case{"NoSuchScene", "no scenes asset named 'NoSuchScene'"},
                 Case{"Broken", "Broken.json: line 4"},                     // found while parsing
                 Case{"UnknownType", "unknown component type 'Nonsense'"},  // found while building
                 Case{"../scenes/Empty", "no scenes asset named '../scenes/Empty'"}}) {  // a path, not a name
    SCOPED_TRACE(c.scene);
    TestEngine t(RegisterProbe);
    t.Load("Empty");
    // Even a name that does not exist is reported through the returned load and not thrown here,
    // unlike with Load.
    auto load = t.engine().LoadSceneAsync(c.scene);
    FramesUntilEnded(t, *load);
    ASSERT_TRUE(load->Failed());
    // Done means that the scene was replaced, so a load that failed is ended but not done.
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(load->Error().find(c.reason), std::string::npos) << load->Error();
    EXPECT_TRUE(t.log().Contains(std::string("Scene ") + c.scene + " could not be loaded: "));
    EXPECT_EQ(t.scene().Name(), "Empty");
    t.Frames(1);  // the old scene runs on
  }
}

TEST(SceneLoading, WaitingForBackgroundLoadsReplacesTheSceneAtTheEndOfTheFrameThatAskedForIt) {
  TestEngine t(RegisterProbe);
  t.engine().SetWaitForBackgroundLoads(true);
  t.Load("Empty");
  t.Frames(1);
  Probe::Journal().clear();
  std::shared_ptr<SceneLoad> load;
  // Asked for in the middle of a frame, as a routine of the scene would.
  t.engine().onPointer = [&] {
    // The callback may come again, so only the first call asks for a load.
    if (!load) load = t.engine().LoadSceneAsync("Lifecycle");
  };
  t.Frames(1);
  ASSERT_TRUE(load);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(t.scene().Name(), "Lifecycle");
  // The old scene ended before the new one's creation steps.
  ASSERT_FALSE(Probe::Journal().empty());
  EXPECT_EQ(Probe::Journal().front(), "remove holder");
  // The last line is a creation and not a start: the new scene was put in place after this frame's
  // starts, which are left to the next frame.
  EXPECT_EQ(Probe::Journal().back(), "create e");
}

TEST(SceneLoading, AnEngineEndedDuringABackgroundLoadWaitsForItsWorker) {
  std::shared_ptr<SceneLoad> load;
  {
    TestEngine t(RegisterProbe);
    t.Load("Empty");
    // Leaving the block destroys the engine while the file may still be being read; the shared
    // pointer keeps only the load's record.
    load = t.engine().LoadSceneAsync("Lifecycle");
  }
  // The load outlives the engine without a running thread or a scene made from it.
  EXPECT_FALSE(load->IsDone());
}

TEST(SceneLoading, ALoadAskedForBetweenFramesHappensAtTheStartOfTheNextFrame) {
  TestEngine t(RegisterProbe);
  t.Load("Empty");
  t.Frames(1);
  Probe::Journal().clear();
  t.engine().LoadScene("Empty");
  // The call only notes the request. The next frame then removes the old scene, creates the new
  // one and starts it, all before it ends.
  EXPECT_EQ(Probe::Journal().size(), 0u);
  t.Frames(1);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"remove holder", "create holder", "start holder"}));
}

}  // namespace
}  // namespace fc::test
