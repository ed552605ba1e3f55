#include "render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "render/FontLibrary.h"

#include <SDL.h>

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

void WorldRenderer::Collect(const Scene& scene) {
  flats_.clear();
  solids_.clear();
  for (const Component* c : scene.ComponentsOf(typeid(Visual))) {
    if (!c->IsActive()) continue;
    const auto* v = static_cast<const Visual*>(c);
    const Transform& t = v->Object().GetTransform();
    const ModelMesh& mesh = models_.Get(*v);
    Item item{v, &mesh, t.Position(), t.Rotation(), t.LossyScale(), 0, v->layer};
    item.height = item.position.y;
    (mesh.flat ? flats_ : solids_).push_back(item);
    // Pumps and buildings mark the spaces their cars stop in.
    bool pump = v->model == "pump", building = v->model == "building";
    if (!pump && !building) continue;
    const ModelMesh& mark = models_.Get(pump ? pumpMark_ : buildingMark_);
    for (const auto& child : v->Object().Children()) {
      if (!StartsWith(child->Name(), "Space_")) continue;
      const Transform& ct = child->GetTransform();
      Item m{nullptr, &mark, ct.Position(), item.rotation, {1, 1, 1}, ct.Position().y + 0.03f, 3};
      flats_.push_back(m);
    }
  }
  // By layer, then height, then as found: a total order, so that sorting needs no buffer of its own.
  for (std::size_t i = 0; i < flats_.size(); ++i) flats_[i].seq = static_cast<std::uint32_t>(i);
  std::sort(flats_.begin(), flats_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.height != b.height) return a.height < b.height;
    return a.seq < b.seq;
  });
  // Standing models need no order: the depth buffer sorts their pixels.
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

bool WorldRenderer::CanDrawInto(const SDL_PixelFormat* f) {
  return f && f->BytesPerPixel == 4 && (f->Amask == 0 || f->Amask == 0xff000000u) &&
         (f->Rmask | f->Gmask | f->Bmask) == 0x00ffffffu;
}

std::uint32_t WorldRenderer::Pack(Color c) const {
  auto b = [](float v) { return static_cast<std::uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  return (b(c.r) << format_->Rshift) | (b(c.g) << format_->Gshift) | (b(c.b) << format_->Bshift) |
         format_->Amask;
}

Color WorldRenderer::FaceColor(const ModelMesh& mesh, const MeshTri& t, const Visual* visual, Quat rotation) {
  Color body = visual ? visual->color : Color{};
  Color accent = visual ? visual->accent : Color{};
  float alpha = visual ? visual->color.a : 1.0f;
  Color base = t.paint == Paint::Body ? body : t.paint == Paint::Accent ? accent : t.own;
  float shade = mesh.flat ? 1.0f : 0.6f + 0.4f * std::max(0.0f, Vec3::Dot(rotation.Rotate(t.normal), kLight));
  float k = shade * t.tone;
  return {base.r * k, base.g * k, base.b * k, (t.paint == Paint::Body ? 1.0f : base.a) * alpha};
}

WorldRenderer::Seen WorldRenderer::Project(const Item& item, const Projection& proj) {
  const ModelMesh& mesh = *item.mesh;
  // Most of the station is outside the view at the usual zoom: those models cost nothing.
  float grow = std::max({std::fabs(item.scale.x), std::fabs(item.scale.y), std::fabs(item.scale.z)});
  Vec2 sc = proj.ToScreen(item.position + item.rotation.Rotate(Mul(mesh.Centre(), item.scale)));
  float reach = mesh.Radius() * grow * proj.PixelsPerUnit() + 2;
  if (sc.x + reach < 0 || sc.y + reach < 0 || sc.x - reach > static_cast<float>(screenW_) ||
      sc.y - reach > static_cast<float>(screenH_))
    return Seen::No;
  // So do the faces of those under a panel of the UI.
  if (!mesh.flat && raster_.Hides(sc.x - reach, sc.y - reach, sc.x + reach, sc.y + reach))
    return Seen::Hidden;
  const std::vector<Vec3>& verts = mesh.Vertices();
  screen_.resize(verts.size());
  depth_.resize(verts.size());
  // Model space to camera space in one matrix: the object's rotation and scale, then the camera's.
  Mat3 toView = Mat3::Of(proj.ViewRotation()) * Mat3::Of(item.rotation);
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
  return Seen::Yes;
}

void WorldRenderer::DrawItem(const Item& item, const Projection& proj) {
  const ModelMesh& mesh = *item.mesh;
  float alpha = item.visual ? item.visual->color.a : 1.0f;
  if (alpha <= 0.004f) return;
  const Seen seen = Project(item, proj);
  if (seen == Seen::No) return;
  // A model's sign may reach beyond the ball round its faces: it is drawn all the same.
  if (seen == Seen::Yes) DrawFaces(item, proj);
  if (item.visual && !item.visual->label.empty())
    for (const MeshLabel& l : mesh.Labels()) DrawLabel(item, l, proj);
}

void WorldRenderer::DrawFaces(const Item& item, const Projection& proj) {
  const ModelMesh& mesh = *item.mesh;
  Mat3 rot = Mat3::Of(item.rotation);
  // The view direction in model space: a face turned away from it is at the back of a closed part.
  Vec3 fwd = rot.Inverse(proj.Forward());
  const std::vector<MeshTri>& tris = mesh.Triangles();
  for (std::uint32_t i = item.skip; i < tris.size(); ++i) {
    const MeshTri& t = tris[i];
    if (!mesh.flat && Vec3::Dot(t.normal, fwd) > 0.001f) continue;
    Color c = FaceColor(mesh, t, item.visual, item.rotation);
    int a = static_cast<int>(std::lround(c.a * 255.0f));
    if (a <= 0) continue;
    ++trianglesDrawn_;
    std::uint32_t packed = Pack(c);
    if (mesh.flat) {
      // Flat models are painted in the order they were built: markings over the surface they lie on.
      if (a >= 255)
        raster_.Flat(screen_[t.a], screen_[t.b], screen_[t.c], packed);
      else
        raster_.Blend({screen_[t.a].x, screen_[t.a].y, nearest_}, {screen_[t.b].x, screen_[t.b].y, nearest_},
                      {screen_[t.c].x, screen_[t.c].y, nearest_}, packed, a);
      continue;
    }
    DepthRaster::Corner ca{screen_[t.a].x, screen_[t.a].y, depth_[t.a]};
    DepthRaster::Corner cb{screen_[t.b].x, screen_[t.b].y, depth_[t.b]};
    DepthRaster::Corner cc{screen_[t.c].x, screen_[t.c].y, depth_[t.c]};
    if (a >= 255)
      raster_.Solid(ca, cb, cc, packed);
    else
      translucent_.push_back({(ca.z + cb.z + cc.z) / 3, ca, cb, cc, packed, a});
  }
}

const WorldRenderer::SignText* WorldRenderer::TextOf(const std::string& text, int px) {
  ++signClock_;
  for (SignText& s : signs_)
    if (s.px == px && s.text == text) {
      s.lastUse = signClock_;
      return &s;
    }
  // Zooming makes new sizes; the ones not drawn for a while go.
  if (signs_.size() > 48)
    std::erase_if(signs_, [&](const SignText& s) { return signClock_ - s.lastUse > 600; });
  SignText s{text, px, 0, 0, {}, signClock_};
  if (!fonts_.TextCoverage(text, px, s.coverage, s.w, s.h)) return nullptr;
  signs_.push_back(std::move(s));
  return &signs_.back();
}

void WorldRenderer::DrawLabel(const Item& item, const MeshLabel& label, const Projection& proj) {
  Vec3 n = item.rotation.Rotate(label.normal);
  if (Vec3::Dot(n, proj.Forward()) > -0.05f) return;
  Vec3 c[4];
  for (int i = 0; i < 4; ++i) c[i] = item.position + item.rotation.Rotate(Mul(label.corners[i], item.scale));
  Vec3 right = c[1] - c[0], down = c[3] - c[0];
  float bw = right.Length(), bh = down.Length();
  if (bw <= 0 || bh <= 0) return;
  // The text keeps its proportions and is centred on the board, rendered at about its size on screen.
  Vec2 s0 = proj.ToScreen(c[0]), s3 = proj.ToScreen(c[3]);
  int px = static_cast<int>((s3 - s0).Length() * 0.9f);
  if (px < 5) return;
  const SignText* text = TextOf(item.visual->label, std::min(px, 160));
  if (!text || text->w <= 0 || text->h <= 0) return;
  float aspect = static_cast<float>(text->w) / static_cast<float>(text->h);
  float w = bw, h = bw / aspect;
  if (h > bh) {
    h = bh;
    w = bh * aspect;
  }
  Vec3 centre = (c[0] + c[2]) * 0.5f;
  Vec3 r = right * (w / bw * 0.5f), d = down * (h / bh * 0.5f);
  auto corner = [&](Vec3 p) {
    Vec2 sp = proj.ToScreen(p);
    return DepthRaster::Corner{sp.x, sp.y, proj.Depth(p)};
  };
  DepthRaster::Corner o = corner(centre - r - d), across = corner(centre + r - d),
                      bottom = corner(centre - r + d);
  across = {across.x - o.x, across.y - o.y, across.z - o.z};
  bottom = {bottom.x - o.x, bottom.y - o.y, bottom.z - o.z};
  int a = static_cast<int>(std::lround(std::clamp(item.visual->color.a, 0.0f, 1.0f) * 255.0f));
  raster_.Coverage(o, across, bottom, text->coverage.data(), text->w, text->h, Pack(label.ink), a);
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

namespace {

// `w` x `h` pixels from rows `fromPitch` bytes apart to rows `toPitch` bytes apart, but for those of
// `skip` (within them).
void CopyRows(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, int w, int h,
              const DepthRaster::Rect& skip = {}) {
  auto copy = [&](int y, int x0, int x1) {
    if (x1 <= x0) return;
    std::memcpy(reinterpret_cast<char*>(to) + static_cast<std::ptrdiff_t>(y) * toPitch +
                    static_cast<std::ptrdiff_t>(x0) * 4,
                reinterpret_cast<const char*>(from) + static_cast<std::ptrdiff_t>(y) * fromPitch +
                    static_cast<std::ptrdiff_t>(x0) * 4,
                static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
  };
  const bool skips = skip.x0 < skip.x1;
  for (int y = 0; y < h; ++y) {
    if (skips && skip.y0 <= y && y < skip.y1) {
      copy(y, 0, skip.x0);
      copy(y, skip.x1, w);
    } else {
      copy(y, 0, w);
    }
  }
}

}  // namespace

bool WorldRenderer::GroundOf(const Projection& proj, std::uint32_t clear, GroundKey& key) const {
  key.proj = proj;
  key.w = screenW_;
  key.h = screenH_;
  key.clear = clear;
  key.format = format_;
  key.parts.resize(flats_.size());
  for (std::size_t n = 0; n < flats_.size(); ++n) {
    const Item& i = flats_[n];
    if (!i.mesh->flat) return false;
    GroundPart& p = key.parts[n];
    p.visual = i.visual;
    p.mesh = i.mesh;
    p.position = i.position;
    p.scale = i.scale;
    p.rotation = i.rotation;
    p.height = i.height;
    p.layer = i.layer;
    p.skip = i.skip;
    // What a face's colour and a sign's text are made from, and what the model is.
    const Visual& v = i.visual ? *i.visual : pumpMark_;
    p.size = v.size;
    p.variant = v.variant;
    p.color = v.color;
    p.accent = v.accent;
    p.model = v.model;
    p.label = v.label;
  }
  return true;
}

bool WorldRenderer::Same(const GroundKey& a, const GroundKey& b) {
  if (!a.proj.SameAs(b.proj) || a.w != b.w || a.h != b.h || a.clear != b.clear || a.format != b.format ||
      a.parts.size() != b.parts.size())
    return false;
  auto sameColor = [](Color x, Color y) {
    return SameBits(x.r, y.r) && SameBits(x.g, y.g) && SameBits(x.b, y.b) && SameBits(x.a, y.a);
  };
  for (std::size_t n = 0; n < a.parts.size(); ++n) {
    const GroundPart &p = a.parts[n], &q = b.parts[n];
    if (p.visual != q.visual || p.mesh != q.mesh || !SameBits(p.position, q.position) ||
        !SameBits(p.scale, q.scale) || !SameBits(p.rotation, q.rotation) || !SameBits(p.height, q.height) ||
        p.layer != q.layer || p.skip != q.skip || !SameBits(p.size, q.size) || p.variant != q.variant ||
        !sameColor(p.color, q.color) || !sameColor(p.accent, q.accent) || p.model != q.model ||
        p.label != q.label)
      return false;
  }
  return true;
}

void WorldRenderer::Draw(const Scene& scene, int screenW, int screenH, Color background,
                         const WorldTarget& target) {
  trianglesDrawn_ = 0;
  screenW_ = screenW;
  screenH_ = screenH;
  format_ = target.format;
  Camera* cam = Camera::Main(scene);
  if (!cam) {
    raster_.Begin(target.pixels, target.pitch, screenW, screenH, 0, 1);
    raster_.Clear(Pack(background));
    return;
  }
  Projection proj = Projection::Of(*cam, screenW, screenH);
  Collect(scene);
  // Everything with depth lies within a ball round each solid model.
  nearest_ = 0;
  farthest_ = 1;
  bool first = true;
  for (const Item& i : solids_) {
    float grow = std::max({std::fabs(i.scale.x), std::fabs(i.scale.y), std::fabs(i.scale.z)});
    float r = i.mesh->Radius() * grow + 0.1f;
    float d = proj.Depth(i.position + i.rotation.Rotate(Mul(i.mesh->Centre(), i.scale)));
    nearest_ = first ? d - r : std::min(nearest_, d - r);
    farthest_ = first ? d + r : std::max(farthest_, d + r);
    first = false;
  }
  raster_.Begin(target.pixels, target.pitch, screenW, screenH, nearest_, farthest_);
  const DepthRaster::Rect hidden{
      std::clamp(target.hidden.x0, 0, screenW), std::clamp(target.hidden.y0, 0, screenH),
      std::clamp(target.hidden.x1, 0, screenW), std::clamp(target.hidden.y1, 0, screenH)};
  // Ground that fills the whole view is drawn by filling the screen with its colour.
  std::uint32_t clear;
  if (!flats_.empty() && flats_[0].visual && flats_[0].visual->color.a >= 1 &&
      flats_[0].mesh->Triangles()[0].paint == Paint::Body &&
      CoversScreen(flats_[0], proj, screenW, screenH)) {
    clear = Pack(flats_[0].visual->color);
    flats_[0].skip = 2;
  } else {
    clear = Pack(background);
  }
  translucent_.clear();
  const bool keepable = keepGround_ && GroundOf(proj, clear, groundNow_);
  if (keepable && groundKept_ && Same(groundNow_, groundKey_)) {
    CopyRows(ground_.data(), screenW * 4, target.pixels, target.pitch, screenW, screenH, hidden);
    trianglesDrawn_ += groundTriangles_;
    ++groundCopies_;
  } else {
    raster_.Clear(clear);
    const std::size_t before = trianglesDrawn_;
    for (const Item& i : flats_) DrawItem(i, proj);
    if (keepable && Same(groundNow_, groundLast_)) {
      ground_.resize(static_cast<std::size_t>(screenW) * static_cast<std::size_t>(screenH));
      CopyRows(target.pixels, target.pitch, ground_.data(), screenW * 4, screenW, screenH);
      groundKey_ = groundNow_;
      groundTriangles_ = trianglesDrawn_ - before;
      groundKept_ = true;
    }
  }
  if (keepable) std::swap(groundLast_, groundNow_);
  raster_.Hide(hidden);
  for (const Item& i : solids_) DrawItem(i, proj);
  // What is seen through comes last, the farthest first.
  std::sort(translucent_.begin(), translucent_.end(),
            [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
  for (const Translucent& t : translucent_) raster_.Blend(t.a, t.b, t.c, t.color, t.alpha);
}

}  // namespace fc
