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

Vec3 Mul(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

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
  std::stable_sort(solids_.begin(), solids_.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

namespace {

// A rotation as a 3 x 3 matrix, rows first: transforming thousands of vertices a frame, nine products
// each are much cheaper than a quaternion's.
struct Mat3 {
  float m[9];
  static Mat3 Of(Quat q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    return {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y),  //
             2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x),  //
             2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
  }
  Mat3 operator*(const Mat3& b) const {
    Mat3 r{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t j = 0; j < 3; ++j)
        r.m[i * 3 + j] = m[i * 3] * b.m[j] + m[i * 3 + 1] * b.m[3 + j] + m[i * 3 + 2] * b.m[6 + j];
    return r;
  }
  Vec3 operator*(Vec3 v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
  }
  // The transpose, which undoes a rotation.
  Vec3 Inverse(Vec3 v) const {
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
  }
};

}  // namespace

void WorldRenderer::DrawItem(const Item& item, const Projection& proj) {
  const ModelMesh& mesh = *item.mesh;
  // Most of the station is outside the view at the usual zoom: those models cost nothing.
  float grow = std::max({std::fabs(item.scale.x), std::fabs(item.scale.y), std::fabs(item.scale.z)});
  Vec2 sc = proj.ToScreen(item.position + item.rotation.Rotate(Mul(mesh.Centre(), item.scale)));
  float reach = mesh.Radius() * grow * proj.PixelsPerUnit() + 2;
  if (sc.x + reach < 0 || sc.y + reach < 0 || sc.x - reach > static_cast<float>(screenW_) ||
      sc.y - reach > static_cast<float>(screenH_))
    return;
  const std::vector<Vec3>& verts = mesh.Vertices();
  screen_.resize(verts.size());
  depth_.resize(verts.size());
  // Model space to camera space in one matrix: the object's rotation and scale, then the camera's.
  Mat3 rot = Mat3::Of(item.rotation);
  Mat3 toView = Mat3::Of(proj.ViewRotation()) * rot;
  for (int c = 0; c < 3; ++c) {
    float k = c == 0 ? item.scale.x : c == 1 ? item.scale.y : item.scale.z;
    toView.m[c] *= k;
    toView.m[3 + c] *= k;
    toView.m[6 + c] *= k;
  }
  Vec3 offset = proj.View(item.position);
  Vec2 centre = proj.Centre();
  float ppu = proj.PixelsPerUnit();
  for (std::size_t i = 0; i < verts.size(); ++i) {
    Vec3 v = toView * verts[i] + offset;
    screen_[i] = {centre.x + v.x * ppu, centre.y - v.y * ppu};
    depth_[i] = v.z;
  }
  // Light and view direction in model space, so that each face needs two dot products.
  Vec3 light = rot.Inverse(kLight), fwd = rot.Inverse(proj.Forward());
  Color body = item.visual ? item.visual->color : Color{};
  Color accent = item.visual ? item.visual->accent : Color{};
  float alpha = item.visual ? item.visual->color.a : 1.0f;
  if (alpha <= 0.004f) return;
  faces_.clear();
  const std::vector<MeshTri>& tris = mesh.Triangles();
  for (std::uint32_t i = item.skip; i < tris.size(); ++i) {
    const MeshTri& t = tris[i];
    if (!mesh.flat && Vec3::Dot(t.normal, fwd) > 0.001f) continue;  // turned away from the camera
    Color base = t.paint == Paint::Body ? body : t.paint == Paint::Accent ? accent : t.own;
    float shade = mesh.flat ? 1.0f : 0.6f + 0.4f * std::max(0.0f, Vec3::Dot(t.normal, light));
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

bool WorldRenderer::CoversScreen(const Item& item, const Projection& proj, int w, int h) {
  // The model's first quad is its surface; it covers the screen when every screen corner is inside it.
  const std::vector<Vec3>& v = item.mesh->Vertices();
  if (v.size() < 4 || item.mesh->Triangles().size() < 2) return false;
  Vec2 q[4];
  for (int i = 0; i < 4; ++i)
    q[i] =
        proj.ToScreen(item.position + item.rotation.Rotate(Mul(v[static_cast<std::size_t>(i)], item.scale)));
  Vec2 corners[4] = {{0, 0},
                     {static_cast<float>(w), 0},
                     {static_cast<float>(w), static_cast<float>(h)},
                     {0, static_cast<float>(h)}};
  for (Vec2 c : corners) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
      Vec2 a = q[i], b = q[(i + 1) % 4];
      float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (s != 0 && sign != 0 && s != sign) return false;
      if (s != 0) sign = s;
    }
  }
  return true;
}

void WorldRenderer::Draw(const Scene& scene, int screenW, int screenH, Color background) {
  trianglesDrawn_ = 0;
  screenW_ = screenW;
  screenH_ = screenH;
  Camera* cam = Camera::Main(scene);
  auto clear = [&](Color c) {
    SDL_Color k = ShapeBatch::ToSdl(c);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, 255);
    SDL_RenderClear(renderer_);
  };
  if (!cam) {
    clear(background);
    return;
  }
  Projection proj = Projection::Of(*cam, screenW, screenH);
  Collect(scene, proj);
  // Ground that fills the whole view is drawn by clearing to its colour: one fill of the screen less.
  if (!flats_.empty() && flats_[0].visual && flats_[0].visual->color.a >= 1 &&
      flats_[0].mesh->Triangles()[0].paint == Paint::Body &&
      CoversScreen(flats_[0], proj, screenW, screenH)) {
    clear(flats_[0].visual->color);
    flats_[0].skip = 2;
  } else {
    clear(background);
  }
  for (const Item& i : flats_) DrawItem(i, proj);
  for (const Item& i : solids_) DrawItem(i, proj);
  batch_.Flush();
}

}  // namespace fc
