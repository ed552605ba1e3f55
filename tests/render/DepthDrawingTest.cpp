// Depth-correct drawing: pictures whose right answer is known, models without faces that fight for
// the same pixels, and the whole station at many zooms and camera places checked against a ray cast
// into the models for every pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Visual.h"
#include "render/FrameRenderer.h"
#include "render/Projection.h"
#include "render/RenderFixture.h"
#include "render/StationShowcase.h"
#include "render/WorldModels.h"
#include "render/WorldRenderer.h"

namespace fc::test {
namespace {

// ---- No two faces of a model lie in one plane where they overlap -----------------------------------

struct Plane2 {
  Vec3 u, v;
};

// Whether two triangles of one plane overlap by more than a sliver (sharing an edge is not overlapping).
bool Overlap(const Vec2 a[3], const Vec2 b[3]) {
  auto axes = [](const Vec2 t[3], Vec2 out[3]) {
    for (int i = 0; i < 3; ++i) {
      Vec2 e = t[(i + 1) % 3] - t[i];
      out[i] = {-e.y, e.x};
    }
  };
  Vec2 all[6];
  axes(a, all);
  axes(b, all + 3);
  for (Vec2 n : all) {
    float len = n.Length();
    if (len < 1e-9f) continue;
    n = n * (1 / len);
    float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
    for (int i = 0; i < 3; ++i) {
      float pa = a[i].x * n.x + a[i].y * n.y, pb = b[i].x * n.x + b[i].y * n.y;
      amin = std::min(amin, pa);
      amax = std::max(amax, pa);
      bmin = std::min(bmin, pb);
      bmax = std::max(bmax, pb);
    }
    if (amax <= bmin + 1e-3f || bmax <= amin + 1e-3f) return false;  // a gap, or only touching
  }
  return true;
}

bool SameLook(const MeshTri& a, const MeshTri& b) {
  if (a.paint != b.paint || a.tone != b.tone) return false;
  return a.paint != Paint::Own ||
         (a.own.r == b.own.r && a.own.g == b.own.g && a.own.b == b.own.b && a.own.a == b.own.a);
}

// Pairs of faces that look different, face the same way from the same plane and overlap there: with
// any depth test, which of them shows is down to roundings.
std::vector<std::string> FightingFaces(const ModelMesh& m) {
  std::vector<std::string> found;
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  auto normal = [&](const MeshTri& f) { return Vec3::Cross(v[f.b] - v[f.a], v[f.c] - v[f.a]); };
  for (std::size_t i = 0; i < t.size(); ++i) {
    Vec3 ni = normal(t[i]);
    if (ni.Length() < 1e-8f) continue;
    ni = ni.Normalized();
    if (Vec3::Dot(ni, t[i].normal) < 0) ni = ni * -1.0f;
    Vec3 u = Vec3::Cross(ni, std::fabs(ni.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).Normalized();
    Vec3 w = Vec3::Cross(ni, u);
    Vec2 pi[3];
    const std::uint16_t ii[3] = {t[i].a, t[i].b, t[i].c};
    for (int k = 0; k < 3; ++k) pi[k] = {Vec3::Dot(v[ii[k]], u), Vec3::Dot(v[ii[k]], w)};
    for (std::size_t j = i + 1; j < t.size(); ++j) {
      if (SameLook(t[i], t[j])) continue;
      Vec3 nj = normal(t[j]);
      if (nj.Length() < 1e-8f) continue;
      nj = nj.Normalized();
      if (Vec3::Dot(nj, t[j].normal) < 0) nj = nj * -1.0f;
      if (Vec3::Dot(ni, nj) < 0.9999f) continue;
      if (std::fabs(Vec3::Dot(v[t[j].a] - v[t[i].a], ni)) > 1e-4f) continue;
      Vec2 pj[3];
      const std::uint16_t jj[3] = {t[j].a, t[j].b, t[j].c};
      for (int k = 0; k < 3; ++k) pj[k] = {Vec3::Dot(v[jj[k]], u), Vec3::Dot(v[jj[k]], w)};
      if (!Overlap(pi, pj)) continue;
      std::ostringstream s;
      s << "faces " << i << " and " << j << " at (" << v[t[i].a].x << ", " << v[t[i].a].y << ", "
        << v[t[i].a].z << ") facing (" << ni.x << ", " << ni.y << ", " << ni.z << ")";
      found.push_back(s.str());
    }
  }
  return found;
}

TEST(DepthDrawing, NoModelHasTwoFacesThatFightForTheSamePixels) {
  struct Model {
    const char* name;
    int variant;
    Vec3 size;
  };
  std::vector<Model> models = {{"pump", 0, {0.6f, 1.2f, 2.2f}},
                               {"box", 0, {1, 1, 1}},
                               {"cylinder", 0, {1, 2, 1}},
                               {"sign", 0, {2, 2, 1}}};
  for (int b = 0; b < 6; ++b) models.push_back({"building", b, {4.6f, 3.2f, 6.0f}});
  for (int c = 1; c <= WorldModels::kCarLooks; ++c) models.push_back({"car", c, {0.9f, 0.7f, 1.9f}});
  for (int c = 0; c < 5; ++c) models.push_back({"cloud", c, {1.6f, 1.6f, 1.6f}});
  for (const Model& m : models) {
    SCOPED_TRACE(std::string(m.name) + " " + std::to_string(m.variant));
    auto mesh = WorldModels::Build(m.name, m.variant, m.size);
    for (const std::string& f : FightingFaces(*mesh)) ADD_FAILURE() << f;
  }
}

// ---- Pictures whose right answer is known ----------------------------------------------------------

// Three boxes that painting whole faces in order gets wrong: two that cross (each is in front of the
// other somewhere), and a long low one in front of a tall one whose middle is nearer the camera.
constexpr const char* kCrossing = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [-6.43, 11.15, 7.66], "rotation": [48, 140, 0],
   "components": [{"type": "Camera", "orthographicSize": 6, "background": "#000000"}]},
  {"name": "Red", "position": [0, 0, 0], "components": [{"type": "Visual", "model": "box", "size": [4, 1, 0.6],
    "color": "#ff0000"}]},
  {"name": "Blue", "position": [0, 0, 0], "components": [{"type": "Visual", "model": "box", "size": [0.6, 1.4, 4],
    "color": "#0000ff"}]},
  {"name": "Long", "position": [3, 0, -2.8], "components": [{"type": "Visual", "model": "box",
    "size": [5, 0.5, 0.5], "color": "#ffff00"}]},
  {"name": "Tall", "position": [4, 0, -4], "components": [{"type": "Visual", "model": "box",
    "size": [0.8, 3, 0.8], "color": "#00ff00"}]}
]})";

class CrossingBoxes : public ::testing::Test {
 protected:
  static std::filesystem::path Assets() {
    auto dir = std::filesystem::temp_directory_path() / ("forecourt_depth_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Crossing.json") << kCrossing;
    return dir;
  }
  CrossingBoxes() : t({}, Assets()), frame(240, 240) {
    t.Load("Crossing");
    t.Frames(1);
    frame.Draw(t.scene());
  }
  // The dominant colour channel at a world point's pixel.
  char At(Vec3 world) {
    Vec2 p = Projection::Of(*Camera::Main(t.scene()), 240, 240).ToScreen(world);
    std::uint32_t c = frame.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    int r = static_cast<int>((c >> 16) & 255), g = static_cast<int>((c >> 8) & 255),
        b = static_cast<int>(c & 255);
    if (r > 100 && g > 100 && b < 60) return 'Y';
    if (r > 100 && g < 60 && b < 60) return 'R';
    if (g > 100 && r < 60 && b < 60) return 'G';
    if (b > 100 && r < 60 && g < 60) return 'B';
    return '?';
  }
  TestEngine t;
  OffscreenFrame frame;
};

TEST_F(CrossingBoxes, EachPixelShowsTheNearestFace) {
  struct Case {
    const char* why;
    Vec3 at;
    char want;
  };
  const Case cases[] = {
      // The camera looks towards +x and -z: of the crossing boxes, the red one's near end pokes out of
      // the blue one's side, and the blue one's near end out of the red one's.
      {"red's near side, with blue's middle behind it", {-0.4f, 0.5f, 0.3f}, 'R'},
      {"blue's near side, with red's middle behind it", {-0.3f, 0.5f, 0.4f}, 'B'},
      {"blue's top where it rises above red", {0, 1.4f, 0.5f}, 'B'},
      {"red's top beside blue", {1.2f, 1.0f, 0}, 'R'},
      {"the long low box across the foot of the tall one", {4, 0.25f, -2.55f}, 'Y'},
      {"the tall one above it", {4, 2.5f, -3.6f}, 'G'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(At(c.at), c.want);
  }
}

// ---- The whole station against a ray cast for every pixel ------------------------------------------

// Every standing face of the scene projected as the camera sees it: the reference the drawing must
// match, worked out per pixel in double precision.
struct ReferenceFace {
  double x[3], y[3], z[3];
  std::uint32_t rgb;
  double minX, minY, maxX, maxY;
};

std::uint32_t Rgb(Color c) {
  auto b = [](float v) { return static_cast<std::uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  return b(c.r) << 16 | b(c.g) << 8 | b(c.b);
}

std::vector<ReferenceFace> FacesSeen(const Scene& scene, const Projection& proj) {
  std::vector<ReferenceFace> faces;
  for (const Visual* v : scene.FindComponents<Visual>(false)) {
    auto mesh = WorldModels::Build(v->model, v->variant, v->size);
    if (mesh->flat) continue;
    const Transform& t = v->Object().GetTransform();
    Vec3 pos = t.Position(), scale = t.LossyScale();
    Quat rot = t.Rotation();
    for (const MeshTri& f : mesh->Triangles()) {
      if (Vec3::Dot(rot.Rotate(f.normal), proj.Forward()) > 0.001f) continue;  // its back
      ReferenceFace r;
      const std::uint16_t idx[3] = {f.a, f.b, f.c};
      for (int k = 0; k < 3; ++k) {
        Vec3 m = mesh->Vertices()[idx[k]];
        Vec3 w = pos + rot.Rotate({m.x * scale.x, m.y * scale.y, m.z * scale.z});
        Vec2 s = proj.ToScreen(w);
        r.x[k] = s.x;
        r.y[k] = s.y;
        r.z[k] = proj.Depth(w);
      }
      r.rgb = Rgb(WorldRenderer::FaceColor(*mesh, f, v, rot));
      r.minX = std::min({r.x[0], r.x[1], r.x[2]});
      r.maxX = std::max({r.x[0], r.x[1], r.x[2]});
      r.minY = std::min({r.y[0], r.y[1], r.y[2]});
      r.maxY = std::max({r.y[0], r.y[1], r.y[2]});
      faces.push_back(r);
    }
  }
  return faces;
}

// The nearest face at a point of the screen, or -1.
int NearestAt(const std::vector<ReferenceFace>& faces, const std::vector<int>& candidates, double px,
              double py) {
  int best = -1;
  double bestZ = 0;
  for (int i : candidates) {
    const ReferenceFace& f = faces[static_cast<std::size_t>(i)];
    if (px < f.minX || px > f.maxX || py < f.minY || py > f.maxY) continue;
    double d = (f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (f.y[1] - f.y[0]);
    if (std::fabs(d) < 1e-12) continue;
    double l1 = ((px - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (py - f.y[0])) / d;
    double l2 = ((f.x[1] - f.x[0]) * (py - f.y[0]) - (px - f.x[0]) * (f.y[1] - f.y[0])) / d;
    if (l1 < 0 || l2 < 0 || l1 + l2 > 1) continue;
    double z = f.z[0] + l1 * (f.z[1] - f.z[0]) + l2 * (f.z[2] - f.z[0]);
    if (best < 0 || z < bestZ) {
      best = i;
      bestZ = z;
    }
  }
  return best;
}

TEST(DepthDrawing, AKeptGroundGivesThePixelsPaintingItAgainGives) {
  // The full station frame after frame, its cars driving on, drawn twice: keeping the ground, and
  // painting everything every time. The two must be the same pixels, also right after the camera moves
  // or a flat model changes colour, which the kept ground must not outlive.
  constexpr int W = 270, H = 480;
  MainFieldFrame m(W, H);
  Scene& scene = m.GetScene();
  StationShowcase::Fill(scene);
  m.Engine().Frames(1);
  OffscreenFrame painted(W, H);
  painted.Renderer().World().KeepGround(false);
  const WorldRenderer& kept = m.Frame().Renderer().World();
  SceneObject* camera = scene.FindAny("Main Camera");
  std::vector<Visual*> flats;
  for (Visual* v : scene.FindComponents<Visual>(false))
    if (m.Frame().Renderer().World().Models().Get(*v).flat && v->Object().ActiveInHierarchy())
      flats.push_back(v);
  ASSERT_TRUE(camera && !flats.empty());
  const std::function<void()> changes[] = {
      [] {},
      [&] {
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vec3{1.5f, 0, -1});
      },
      [&] {
        for (Visual* v : flats)  // what lies on the ground: the ground itself fills the screen first
          if (v->layer > 0) v->color = {0.9f, 0.2f, 0.3f, v->color.a};
      },
      [&] {
        for (Visual* v : flats) v->accent = {0.1f, 0.7f, 0.9f, 1};
      },
  };
  int step = 0;
  for (const auto& change : changes) {
    change();
    const std::uint64_t copies = kept.GroundCopies();
    for (int frame = 0; frame < 4; ++frame, ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      m.Engine().Frames(2);
      m.Draw();
      painted.Draw(scene);
      int wrong = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) wrong += m.Frame().Pixel(x, y) != painted.Pixel(x, y) ? 1 : 0;
      ASSERT_EQ(wrong, 0);
    }
    EXPECT_GT(kept.GroundCopies(), copies) << "the ground was kept and copied after step " << step;
  }
}

TEST(DepthDrawing, WhatAnOpaquePanelCoversIsLeftOutAndTheFrameIsTheSamePixels) {
  // Screens over the station, each drawn twice: leaving out what the screen's panel covers (of the
  // world, and of the dark veil beneath the panel), and drawing all of it. The same pixels, with less
  // of the world drawn; with nothing open, nothing is left out. The first run's welcome lies over a
  // half-dark veil, which covers nothing, while the first cars drive in behind it.
  constexpr int W = 270, H = 480;
  auto compare = [&](MainFieldFrame& m, OffscreenFrame& whole, int frames, int every) {
    int covered = 0;
    for (int frame = 0; frame < frames; frame += every) {
      m.Engine().Frames(every);
      m.Draw();
      whole.Draw(m.GetScene());
      int wrong = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) wrong += m.Frame().Pixel(x, y) != whole.Pixel(x, y) ? 1 : 0;
      EXPECT_EQ(wrong, 0) << "frame " << frame;
      const std::uint64_t left = m.Frame().Renderer().World().PixelsTested(),
                          all = whole.Renderer().World().PixelsTested();
      EXPECT_LE(left, all);
      covered += left < all ? 1 : 0;
    }
    return covered;
  };
  {
    MainFieldFrame m(W, H);
    StationShowcase::Fill(m.GetScene());
    OffscreenFrame whole(W, H);
    whole.Renderer().HideCovered(false);
    EXPECT_EQ(compare(m, whole, 3, 1), 0);
    for (const char* screen : {"BuildingCanvas", "ShopCanvas", "SettingsCanvas", "WelcomeCanvas"}) {
      SCOPED_TRACE(screen);
      SceneObject* canvas = m.GetScene().FindAny(screen);
      ASSERT_TRUE(canvas);
      canvas->SetActive(true);
      EXPECT_GT(compare(m, whole, 3, 1), 0);
      canvas->SetActive(false);
    }
  }
  {
    SCOPED_TRACE("the first run");
    MainFieldFrame m(W, H, true);
    OffscreenFrame whole(W, H);
    whole.Renderer().HideCovered(false);
    EXPECT_GT(compare(m, whole, 20 * 60, 60), 0);
  }
}

TEST(DepthDrawing, TheFullStationShowsTheNearestFaceAtEveryPixelAtEveryZoomAndPlace) {
  constexpr int W = 270, H = 480;
  MainFieldFrame m(W, H);
  Scene& scene = m.GetScene();
  StationShowcase::Fill(scene);
  m.Engine().Frames(1);
  // The world alone: no canvas over it, no text on the signs.
  for (Component* c : scene.ComponentsOf(typeid(Canvas))) c->Object().SetActive(false);
  for (Visual* v : scene.FindComponents<Visual>(false)) v->label.clear();
  SceneObject* camera = scene.FindAny("Main Camera");
  Camera* cam = Camera::Main(scene);
  ASSERT_TRUE(camera && cam);
  struct View {
    const char* why;
    Vec3 position;
    float size;
  };
  // The game's zoom runs from 10 to 100, its camera from x -30 to 10 and z -14 to 54 at this height.
  const View views[] = {
      {"the start view", {-17.95222f, 16.8f, 40.70101f}, 12},
      {"closest, over the pumps", {-14.8f, 16.8f, 45.2f}, 10},
      {"closest, over the west buildings", {-18, 16.8f, 31.9f}, 10},
      {"closest, over the east buildings", {-1.5f, 16.8f, 24.6f}, 10},
      {"the far corner of the camera's bounds", {10, 16.8f, -14}, 10},
      {"the near corner", {-30, 16.8f, 54}, 10},
      {"zoomed out", {-17.95222f, 16.8f, 40.70101f}, 40},
      {"zoomed out fully", {-17.95222f, 16.8f, 40.70101f}, 100},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.why);
    camera->GetTransform().SetPosition(view.position);
    cam->orthographicSize = view.size;
    m.Draw();
    Projection proj = Projection::Of(*cam, W, H);
    std::vector<ReferenceFace> faces = FacesSeen(scene, proj);
    // Faces by tiles of 8 x 8 pixels, so that each pixel asks only the faces that can cover it.
    constexpr int kTile = 8;
    const std::size_t columns = W / kTile + 1;
    std::vector<std::vector<int>> tiles(columns * (H / kTile + 1));
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
      const ReferenceFace& f = faces[static_cast<std::size_t>(i)];
      if (f.maxX < 0 || f.maxY < 0 || f.minX > W || f.minY > H) continue;
      for (int ty = std::max(0, static_cast<int>(f.minY) / kTile);
           ty <= std::min(H, static_cast<int>(f.maxY)) / kTile; ++ty)
        for (int tx = std::max(0, static_cast<int>(f.minX) / kTile);
             tx <= std::min(W, static_cast<int>(f.maxX)) / kTile; ++tx)
          tiles[static_cast<std::size_t>(ty) * columns + static_cast<std::size_t>(tx)].push_back(i);
    }
    int compared = 0, wrong = 0;
    std::string first;
    for (int y = 1; y + 1 < H; ++y)
      for (int x = 1; x + 1 < W; ++x) {
        const auto& cand =
            tiles[static_cast<std::size_t>(y / kTile) * columns + static_cast<std::size_t>(x / kTile)];
        int f = NearestAt(faces, cand, x + 0.5, y + 0.5);
        if (f < 0) continue;
        // Only pixels well inside one face: at its edges either neighbour may rightly win the pixel.
        bool inside = true;
        for (auto [dx, dy] : {std::pair{-0.9, 0.0}, {0.9, 0.0}, {0.0, -0.9}, {0.0, 0.9}}) {
          int ny = static_cast<int>(y + 0.5 + dy), nx = static_cast<int>(x + 0.5 + dx);
          const auto& nc =
              tiles[static_cast<std::size_t>(ny / kTile) * columns + static_cast<std::size_t>(nx / kTile)];
          inside = inside && NearestAt(faces, nc, x + 0.5 + dx, y + 0.5 + dy) == f;
        }
        if (!inside) continue;
        ++compared;
        std::uint32_t want = faces[static_cast<std::size_t>(f)].rgb, got = m.Frame().Pixel(x, y);
        if (got != want && wrong++ == 0) {
          std::ostringstream s;
          s << "first at (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
          first = s.str();
        }
      }
    EXPECT_EQ(wrong, 0) << first << " (" << compared << " pixels compared)";
    EXPECT_GT(compared, 100) << "too few pixels inside faces to tell";
  }
}

}  // namespace
}  // namespace fc::test
