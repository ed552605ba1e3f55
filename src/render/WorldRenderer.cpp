#include "render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "render/FontLibrary.h"

namespace fc {

namespace {

// Light from above, a little from the camera's left: tops are brightest and the two walls the camera
// sees get different shades, so every box reads as a box.
const Vec3 kLight = Vec3{-0.35f, 1.0f, 0.55f}.Normalized();

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void WorldRenderer::Collect(const Scene& scene, const Projection& proj) {
  flats_.clear();
  solids_.clear();
  for (const Visual* v : scene.FindComponents<Visual>(false)) {
    const Transform& t = v->Object().GetTransform();
    const ModelMesh& mesh = models_.Get(*v);
    Item item{v, &mesh, t.Position(), t.Rotation(), t.LossyScale(), 0, 0, v->layer};
    item.height = item.position.y;
    // Standing things are ordered by where they touch the ground, so a tall building does not jump in
    // front of a car that is behind it.
    Vec3 c = mesh.Centre();
    item.depth = proj.Depth(item.position + item.rotation.Rotate(Mul({c.x, 0, c.z}, item.scale)));
    (mesh.flat ? flats_ : solids_).push_back(item);
    // Pumps and buildings mark the spaces their cars stop in.
    bool pump = v->model == "pump", building = v->model == "building";
    if (!pump && !building) continue;
    const ModelMesh& mark = models_.Get(pump ? pumpMark_ : buildingMark_);
    for (const auto& child : v->Object().Children()) {
      if (!StartsWith(child->Name(), "Space_")) continue;
      const Transform& ct = child->GetTransform();
      Item m{nullptr, &mark, ct.Position(), item.rotation, {1, 1, 1}, 0, ct.Position().y + 0.03f, 3};
      flats_.push_back(m);
    }
  }
  std::stable_sort(flats_.begin(), flats_.end(), [](const Item& a, const Item& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.height < b.height;
  });
  std::stable_sort(solids_.begin(), solids_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void WorldRenderer::DrawItem(const Item& item, const Projection& proj) {
  const ModelMesh& mesh = *item.mesh;
  const std::vector<Vec3>& verts = mesh.Vertices();
  screen_.resize(verts.size());
  depth_.resize(verts.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    Vec3 w = item.position + item.rotation.Rotate(Mul(verts[i], item.scale));
    screen_[i] = proj.ToScreen(w);
    depth_[i] = proj.Depth(w);
  }
  Color body = item.visual ? item.visual->color : Color{};
  Color accent = item.visual ? item.visual->accent : Color{};
  float alpha = item.visual ? item.visual->color.a : 1.0f;
  if (alpha <= 0.004f) return;
  Vec3 fwd = proj.Forward();
  faces_.clear();
  const std::vector<MeshTri>& tris = mesh.Triangles();
  for (std::uint32_t i = 0; i < tris.size(); ++i) {
    const MeshTri& t = tris[i];
    Vec3 n = item.rotation.Rotate(t.normal);
    if (!mesh.flat && Vec3::Dot(n, fwd) > 0.001f) continue;  // turned away from the camera
    Color base = t.paint == Paint::Body ? body : t.paint == Paint::Accent ? accent : t.own;
    float shade = mesh.flat ? 1.0f : 0.6f + 0.4f * std::max(0.0f, Vec3::Dot(n, kLight));
    float k = shade * t.tone;
    Color c{base.r * k, base.g * k, base.b * k, (t.paint == Paint::Body ? 1.0f : base.a) * alpha};
    faces_.push_back({(depth_[t.a] + depth_[t.b] + depth_[t.c]) / 3, i, ShapeBatch::ToSdl(c)});
  }
  // Flat models are drawn in the order they were built (markings over the surface they lie on).
  if (!mesh.flat)
    std::sort(faces_.begin(), faces_.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  for (const Face& f : faces_) {
    const MeshTri& t = tris[f.tri];
    batch_.Triangle(screen_[t.a], screen_[t.b], screen_[t.c], f.color);
  }
  trianglesDrawn_ += faces_.size();
  if (item.visual && !item.visual->label.empty())
    for (const MeshLabel& l : mesh.Labels()) DrawLabel(item, l, proj);
}

void WorldRenderer::DrawLabel(const Item& item, const MeshLabel& label, const Projection& proj) {
  Vec3 n = item.rotation.Rotate(label.normal);
  if (Vec3::Dot(n, proj.Forward()) > -0.05f) return;
  Vec3 c[4];
  for (int i = 0; i < 4; ++i) c[i] = item.position + item.rotation.Rotate(Mul(label.corners[i], item.scale));
  Vec3 right = c[1] - c[0], down = c[3] - c[0];
  float bw = right.Length(), bh = down.Length();
  if (bw <= 0 || bh <= 0) return;
  // The text keeps its proportions and is centred on the board.
  Vec2 s0 = proj.ToScreen(c[0]), s3 = proj.ToScreen(c[3]);
  float boardPx = (s3 - s0).Length();
  int tw = 0, th = 0;
  int px = static_cast<int>(boardPx * 0.9f);
  if (px < 5) return;
  SDL_Texture* tex = fonts_.TextTexture(item.visual->label, px, label.ink, tw, th);
  if (!tex || tw <= 0 || th <= 0) return;
  float aspect = static_cast<float>(tw) / static_cast<float>(th);
  float w = bw, h = bw / aspect;
  if (h > bh) {
    h = bh;
    w = bh * aspect;
  }
  Vec3 centre = (c[0] + c[2]) * 0.5f;
  Vec3 r = right * (w / bw * 0.5f), d = down * (h / bh * 0.5f);
  Vec3 q[4] = {centre - r - d, centre + r - d, centre + r + d, centre - r + d};
  SDL_Color white{255, 255, 255, ShapeBatch::ToSdl({1, 1, 1, item.visual->color.a}).a};
  SDL_Vertex v[6];
  SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    Vec2 p = proj.ToScreen(q[order[i]]);
    v[i] = {{p.x, p.y}, white, uv[order[i]]};
  }
  batch_.Flush();
  SDL_RenderGeometry(renderer_, tex, v, 6, nullptr, 0);
}

bool WorldRenderer::Draw(const Scene& scene, int screenW, int screenH) {
  trianglesDrawn_ = 0;
  Camera* cam = Camera::Main(scene);
  if (!cam) return false;
  Projection proj = Projection::Of(*cam, screenW, screenH);
  Collect(scene, proj);
  for (const Item& i : flats_) DrawItem(i, proj);
  for (const Item& i : solids_) DrawItem(i, proj);
  batch_.Flush();
  return true;
}

}  // namespace fc
