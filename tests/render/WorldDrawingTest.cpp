// The world as the camera sees it: projection, what hides what, fading, and the model catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/Camera.h"
#include "platform/Visual.h"
#include "render/FrameRenderer.h"
#include "render/Projection.h"
#include "render/RenderFixture.h"
#include "render/WorldModels.h"

namespace fc::test {
namespace {

// A camera like the game's looking at the origin, over plain boxes on a flat ground.
constexpr const char* kBoxes = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [-6.43, 11.15, 7.66], "rotation": [48, 140, 0],
   "components": [{"type": "Camera", "orthographicSize": 5, "background": "#000000"}]},
  {"name": "Low", "position": [0, 0, 0], "components": [{"type": "Visual", "model": "forecourt", "size": [6, 0.05, 6],
    "color": "#00ff00", "layer": 0}]},
  {"name": "High", "position": [0, 0, 0], "components": [{"type": "Visual", "model": "forecourt", "size": [2, 0.05, 2],
    "color": "#ffff00", "layer": 1}]},
  {"name": "Far", "position": [1.5, 0, -1.5], "components": [{"type": "Visual", "model": "box", "size": [1, 2, 1],
    "color": "#ff0000"}]},
  {"name": "Near", "position": [0, 0, 0], "active": false, "components": [{"type": "Visual", "model": "box",
    "size": [1, 2, 1], "color": "#0000ff"}]}
]})";

// Writes the boxes scene to a temporary folder, loads it through the test engine and draws it into
// a 200 x 200 frame. Tests name points in world space, and `At` turns them into pixels with the
// scene's own camera.
class BoxesTest : public ::testing::Test {
 protected:
  static std::filesystem::path Assets() {
    // One folder a process: the test cases run in parallel processes.
    auto dir =
        std::filesystem::temp_directory_path() / ("forecourt_render_boxes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // constructor loads the scene.
    std::ofstream(dir / "scenes" / "Boxes.json") << kBoxes;
    return dir;
  }
  BoxesTest() : t({}, Assets()), frame(200, 200) {
    t.Load("Boxes");
    t.Frames(1);
  }
  // Built anew on each call from the current main camera, with the same size as `frame`; another
  // size would make `At` read the wrong pixels.
  Projection Proj() { return Projection::Of(*Camera::Main(t.scene()), 200, 200); }
  // Gives the colour of whatever is frontmost at that pixel, which need not be the thing standing
  // at `world`. The point must project into the frame, and a draw must have come first.
  std::uint32_t At(Vec3 world) {
    Vec2 p = Proj().ToScreen(world);
    return frame.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Tests ranges of the channels instead of one exact colour, so a shaded wall of the box still
  // counts.
  static bool Reddish(std::uint32_t p) {
    return ((p >> 16) & 255) > 100 && ((p >> 8) & 255) < 60 && (p & 255) < 60;
  }
  static bool Bluish(std::uint32_t p) { return (p & 255) > 100 && ((p >> 16) & 255) < 60; }
  TestEngine t;
  OffscreenFrame frame;
};

TEST_F(BoxesTest, ProjectionPutsTheLookedAtPointInTheMiddleAndReadsItBack) {
  Projection p = Proj();
  Vec2 c = p.ToScreen({0, 0, 0});
  // The camera's position is rounded: its axis meets the ground about 0.04 units from the origin,
  // which is less than one pixel at 20 pixels a unit. The tolerance covers that.
  EXPECT_NEAR(c.x, 100, 1.5);
  EXPECT_NEAR(c.y, 100, 1.5);
  EXPECT_NEAR(p.PixelsPerUnit(), 20, 1e-4);  // 200 pixels show twice the orthographic size
  Vec3 g;
  // An off-centre pixel is taken to the plane at height 0 and back, so an error in either
  // direction of the mapping shows up.
  ASSERT_TRUE(p.ScreenToGround({37, 151}, 0, g));
  Vec2 back = p.ToScreen(g);
  EXPECT_NEAR(back.x, 37, 1e-3);
  EXPECT_NEAR(back.y, 151, 1e-3);
  EXPECT_NEAR(g.y, 0, 1e-4);
  // Higher points of the same ground spot appear higher on the screen.
  EXPECT_LT(p.ToScreen({0, 1, 0}).y, c.y);
}

TEST_F(BoxesTest, NearerThingsHideFartherOnesAndLayersStackOnTheGround) {
  frame.Draw(t.scene());
  // Both plates share position and thickness, so depth cannot decide between them; the layer
  // number has to.
  EXPECT_EQ(At({0, 0.05f, 0}), 0xffff00u) << "the higher layer lies over the lower one";
  // Outside the small plate, which reaches 1 unit from the centre, but inside the large one, which
  // reaches 3.
  EXPECT_EQ(At({-2.5f, 0.05f, 2.5f}), 0x00ff00u);
  // The camera sees a box's top and the two walls facing it: three faces, nothing more.
  std::size_t ground = WorldModels::Build("forecourt", 0, {6, 0.05f, 6})->Triangles().size() +
                       WorldModels::Build("forecourt", 0, {2, 0.05f, 2})->Triangles().size();
  // Three faces of two triangles each make the 6. The near box is still inactive and adds nothing.
  EXPECT_EQ(frame.Renderer().WorldTriangles(), ground + 6);
  EXPECT_TRUE(Reddish(At({1.5f, 1, -1.5f})));

  // A box standing between the camera and the red one covers it where they overlap.
  t.scene().FindAny("Near")->SetActive(true);
  t.Frames(1);
  Vec3 farMid{1.5f, 1.0f, -1.5f};
  Vec2 onScreen = Proj().ToScreen(farMid);
  Vec3 nearSpot;
  ASSERT_TRUE(Proj().ScreenToGround(onScreen, 1.0f, nearSpot));
  // Slide the near box along the view so that it stands on the line of sight to the far one.
  t.scene().FindAny("Near")->GetTransform().SetPosition({nearSpot.x, 0, nearSpot.z});
  frame.Draw(t.scene());
  std::uint32_t seen = At(farMid);
  EXPECT_TRUE(Bluish(seen)) << std::hex << seen;
}

TEST_F(BoxesTest, FadedVisualsBlendAndInvisibleOnesVanish) {
  Visual* far = t.scene().FindAny("Far")->Get<Visual>();
  // The centre of the box's top face. The line of sight through it goes on to the ground near
  // (2.7, 0, -2.9), still on the green plate, so red at this pixel can come only from the box.
  Vec3 top{1.5f, 2, -1.5f};
  t.scene().FindAny("Far")->SetActive(false);
  frame.Draw(t.scene());
  // The reference: the pixel with the box switched off. At alpha 0 the box must leave exactly this
  // value.
  std::uint32_t without = At(top);
  t.scene().FindAny("Far")->SetActive(true);
  far->color.a = 0;
  frame.Draw(t.scene());
  EXPECT_EQ(At(top), without) << "nothing of it is drawn";
  far->color.a = 0.5f;
  frame.Draw(t.scene());
  std::uint32_t half = At(top);
  // Half of full red over a background without red gives about 127; the wide range leaves room for
  // shading.
  int red = static_cast<int>((half >> 16) & 255);
  EXPECT_GT(red, 60);
  EXPECT_LT(red, 200);
}

TEST(WorldModelsTest, CarLooksAreAllDifferentAndVariantsWrap) {
  // A look is its shape plus its colour in steps of 1/255. Equal looks merge in the set, so a size
  // equal to the number of looks means that no two are the same.
  std::set<std::tuple<int, int, int, int>> looks;
  for (int v = 1; v <= WorldModels::kCarLooks; ++v) {
    auto l = WorldModels::CarLookOf(v);
    looks.insert({l.shape, static_cast<int>(l.body.r * 255), static_cast<int>(l.body.g * 255),
                  static_cast<int>(l.body.b * 255)});
  }
  EXPECT_EQ(looks.size(), static_cast<std::size_t>(WorldModels::kCarLooks));
  // Variants count from 1 and repeat after 22, so 23 comes back to the shape of 1.
  EXPECT_EQ(WorldModels::CarLookOf(23).shape, WorldModels::CarLookOf(1).shape);
  std::set<int> shapes;
  for (int v = 1; v <= 22; ++v) shapes.insert(WorldModels::CarLookOf(v).shape);
  EXPECT_GE(shapes.size(), 5u) << "looks differ in body shape, not colour alone";
}

TEST(WorldModelsTest, EveryBuildingHasItsOwnShapeAndASign) {
  std::set<std::size_t> triangleCounts;
  for (int v = 0; v < 6; ++v) {
    auto m = WorldModels::Build("building", v, {4.6f, 3.2f, 6.0f});
    EXPECT_EQ(m->Labels().size(), 1u) << "building " << v;
    EXPECT_FALSE(m->flat);
    // The number of triangles stands for the shape, so two buildings that differ only in
    // proportions or colour would count as one and fail the check below.
    triangleCounts.insert(m->Triangles().size());
  }
  EXPECT_EQ(triangleCounts.size(), 6u);
  // Things lying on the ground must carry the flat mark; the standing ones in the next loop must
  // at least produce triangles.
  for (const char* flat : {"ground", "road", "forecourt", "placeholder"})
    EXPECT_TRUE(WorldModels::Build(flat, 0, {4, 0.05f, 4})->flat) << flat;
  for (const char* solid : {"pump", "car", "cloud", "box", "cylinder", "sign"})
    EXPECT_FALSE(WorldModels::Build(solid, 1, {1, 1, 1})->Triangles().empty()) << solid;
}

TEST(MainFieldCamera, ADragCarriesTheGroundWithThePointer) {
  MainFieldFrame m;
  Scene& s = m.GetScene();
  SceneObject* cam = s.FindAny("Main Camera");
  ASSERT_NE(cam, nullptr);
  // Reads the main camera afresh each time, since the drag moves it. Both readings use the same
  // plane, at height 6, or they could not be compared.
  auto groundUnder = [&](Vec2 p) {
    Vec3 g;
    EXPECT_TRUE(Projection::Of(*Camera::Main(s), 540, 960).ScreenToGround(p, 6.0f, g));
    return g;
  };
  struct Drag {
    Vec2 from, to;
  };
  // Right and up, left and down, then straight up. The camera is not put back between drags, so
  // each one is measured from its own starting point.
  for (Drag d : {Drag{{270, 600}, {330, 480}}, Drag{{100, 800}, {60, 860}}, Drag{{400, 300}, {400, 200}}}) {
    Vec3 grabbed = groundUnder(d.from);
    Input& in = m.Engine().engine().GetInput();
    // Press, move and release each get a frame of their own, so the game sees them as three
    // successive states of the pointer.
    in.PushMouseDown(d.from.x, d.from.y);
    m.Engine().Frames(1);
    in.PushMouseMove(d.to.x, d.to.y);
    m.Engine().Frames(1);
    in.PushMouseUp();
    m.Engine().Frames(1);
    // Read after the release, so the camera must also stay where the drag left it.
    Vec3 now = groundUnder(d.to);
    EXPECT_NEAR(now.x, grabbed.x, 0.05);
    EXPECT_NEAR(now.z, grabbed.z, 0.05);
  }
}

}  // namespace
}  // namespace fc::test
