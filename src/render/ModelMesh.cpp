/*
 * Builds a model from flat faces: each shape is cut into quads and polygons, and those into
 * triangles that index one vertex list. Each face adds corners of its own, so neighbours share
 * none and keep their own flat normals. A face stores the tone in force when it is added, so a
 * tone is set before the shapes it is for. Finish comes last, as it measures the vertices gathered
 * so far.
 */
#include "render/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fc {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
Vec3 Yaw(Vec3 v, float degrees) {
  float r = degrees * kPi / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  // A positive angle about y turns +z towards +x, as the scene's rotations do.
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
}  // namespace

std::uint16_t ModelMesh::Add(Vec3 p) {
  verts_.push_back(p);
  return static_cast<std::uint16_t>(verts_.size() - 1);
}

// Cut along p0 to p2, so the corners must go round a convex edge. Their order does not tell which
// side is outward: Box lists its left and right faces in the same order with opposite normals.
void ModelMesh::Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Paint paint, Color own) {
  std::uint16_t a = Add(p0), b = Add(p1), c = Add(p2), d = Add(p3);
  tris_.push_back({a, b, c, paint, own, n, tone_});
  tris_.push_back({a, c, d, paint, own, n, tone_});
}

void ModelMesh::Polygon(const std::vector<Vec3>& points, Vec3 n, Paint paint, Color own) {
  // Leaves before any vertex is added; a Cylinder of no segments ends here too.
  if (points.size() < 3) return;
  std::uint16_t first = Add(points[0]);
  std::uint16_t prev = Add(points[1]);
  // A fan round the first point, which fits convex outlines: 8 points give 6 triangles.
  for (std::size_t i = 2; i < points.size(); ++i) {
    std::uint16_t cur = Add(points[i]);
    tris_.push_back({first, prev, cur, paint, own, n, tone_});
    prev = cur;
  }
}

void ModelMesh::Box(Vec3 lo, Vec3 hi, Paint paint, Color own) {
  float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}, paint, own);
  Quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0}, paint, own);
  Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, paint, own);
  Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, paint, own);
  Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, paint, own);
}

// c is the middle of the base: the box rises from c.y to c.y + s.y.
void ModelMesh::TurnedBox(Vec3 c, Vec3 s, float yaw, Paint paint, Color own) {
  Vec3 h{s.x / 2, 0, s.z / 2};
  Vec3 corner[4] = {Yaw({-h.x, 0, -h.z}, yaw), Yaw({h.x, 0, -h.z}, yaw), Yaw({h.x, 0, h.z}, yaw),
                    Yaw({-h.x, 0, h.z}, yaw)};
  Vec3 normals[4] = {Yaw({0, 0, -1}, yaw), Yaw({1, 0, 0}, yaw), Yaw({0, 0, 1}, yaw), Yaw({-1, 0, 0}, yaw)};
  Vec3 up{0, s.y, 0};
  Quad(c + corner[0] + up, c + corner[1] + up, c + corner[2] + up, c + corner[3] + up, {0, 1, 0}, paint, own);
  // normals[i] belongs to the side from corner i to the next; % 4 leads from corner 3 back to 0.
  for (int i = 0; i < 4; ++i) {
    Vec3 a = c + corner[i], b = c + corner[(i + 1) % 4];
    Quad(a, b, b + up, a + up, normals[i], paint, own);
  }
}

void ModelMesh::Cylinder(Vec3 base, float r0, float r1, float height, int segments, Paint paint, Color own) {
  std::vector<Vec3> top;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    float am = (a0 + a1) / 2;
    Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
    // Leans the normal up when the top is narrower: radii 2 and 1 over a height of 2 give 0.5. The
    // floor keeps a height of 0 from dividing by zero.
    float slope = (r0 - r1) / std::max(height, 1e-4f);
    Vec3 n = Vec3{std::sin(am), slope, std::cos(am)}.Normalized();
    Quad(base + d0 * r0, base + d1 * r0, base + d1 * r1 + Vec3{0, height, 0},
         base + d0 * r1 + Vec3{0, height, 0}, n, paint, own);
    top.push_back(base + d0 * r1 + Vec3{0, height, 0});
  }
  // A cone ends in a point and needs no lid. The underside stays open.
  if (r1 > 0) Polygon(top, {0, 1, 0}, paint, own);
}

void ModelMesh::LyingCylinder(Vec3 c, float radius, float length, int segments, Paint paint, Color own) {
  float hx = length / 2;
  std::vector<Vec3> endA, endB;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    float am = (a0 + a1) / 2;
    Vec3 d0{0, std::sin(a0), std::cos(a0)}, d1{0, std::sin(a1), std::cos(a1)};
    Quad(c + Vec3{-hx, 0, 0} + d0 * radius, c + Vec3{hx, 0, 0} + d0 * radius,
         c + Vec3{hx, 0, 0} + d1 * radius, c + Vec3{-hx, 0, 0} + d1 * radius, {0, std::sin(am), std::cos(am)},
         paint, own);
    endA.push_back(c + Vec3{-hx, 0, 0} + d0 * radius);
    endB.push_back(c + Vec3{hx, 0, 0} + d0 * radius);
  }
  Polygon(endA, {-1, 0, 0}, paint, own);
  Polygon(endB, {1, 0, 0}, paint, own);
}

void ModelMesh::Ball(Vec3 c, Vec3 r, int segments, int rings, Paint paint, Color own) {
  auto point = [&](int ring, int seg) {
    // From the bottom pole at ring 0 to the top one at `rings`: with 4 rings, ring 1 lies at -45
    // degrees. At a pole two corners of a quad coincide, so one of its triangles has no area.
    float lat = kPi * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
    float lon = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
    return Vec3{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int seg = 0; seg < segments; ++seg) {
      Vec3 u[4] = {point(ring, seg), point(ring, seg + 1), point(ring + 1, seg + 1), point(ring + 1, seg)};
      // Taken before the radii stretch the ball, so a flattened one is shaded like a round one.
      Vec3 n = (u[0] + u[1] + u[2] + u[3]).Normalized();
      Vec3 p[4];
      for (int k = 0; k < 4; ++k) p[k] = c + Vec3{u[k].x * r.x, u[k].y * r.y, u[k].z * r.z};
      Quad(p[0], p[1], p[2], p[3], n, paint, own);
    }
  }
}

void ModelMesh::FlatRect(Vec3 c, float w, float d, float yaw, Paint paint, Color own) {
  Vec3 a = Yaw({-w / 2, 0, -d / 2}, yaw), b = Yaw({w / 2, 0, -d / 2}, yaw);
  Quad(c + a, c + b, c - a, c - b, {0, 1, 0}, paint, own);
}

void ModelMesh::FlatOutline(Vec3 c, float w, float d, float line, float dash, Paint paint, Color own) {
  // Each side as one strip, or as dashes that start and end on the corners.
  auto side = [&](Vec3 from, Vec3 to, bool alongX) {
    Vec3 dir = to - from;
    float len = dir.Length();
    int pieces = 1;
    // An odd count with every second piece drawn puts a dash at both ends: length 8 and dash 3
    // give 3 pieces of 2.67, the middle one blank.
    if (dash > 0) pieces = std::max(1, static_cast<int>(std::round((len / dash + 1) / 2)) * 2 - 1);
    float piece = len / static_cast<float>(pieces);
    Vec3 step = dir * (1.0f / len);
    for (int i = 0; i < pieces; i += 2) {
      Vec3 m = from + step * (piece * (static_cast<float>(i) + 0.5f));
      if (alongX)
        FlatRect(m, piece, line, 0, paint, own);
      else
        FlatRect(m, line, piece, 0, paint, own);
    }
  };
  float hw = w / 2 - line / 2, hd = d / 2 - line / 2;
  side(c + Vec3{-w / 2, 0, -hd}, c + Vec3{w / 2, 0, -hd}, true);
  side(c + Vec3{-w / 2, 0, hd}, c + Vec3{w / 2, 0, hd}, true);
  side(c + Vec3{-hw, 0, -hd}, c + Vec3{-hw, 0, hd}, false);
  side(c + Vec3{hw, 0, -hd}, c + Vec3{hw, 0, hd}, false);
}

void ModelMesh::Label(Vec3 c, float w, float h, Vec3 n, Color ink) {
  // The reader faces -n: their right is the horizontal direction perpendicular to n.
  Vec3 right = Vec3::Cross({0, 1, 0}, n).Normalized() * -1.0f;
  // The board stands upright, so n should be horizontal; a vertical one leaves the cross product
  // without a direction.
  Vec3 hr = right * (w / 2), hu{0, h / 2, 0};
  Vec3 lift = n * 0.01f;
  labels_.push_back(
      {{c - hr + hu + lift, c + hr + hu + lift, c + hr - hu + lift, c - hr - hu + lift}, n, ink});
}

void ModelMesh::Finish() {
  // Labels are not vertices and do not count towards the bounds.
  if (verts_.empty()) return;
  Vec3 lo = verts_[0], hi = verts_[0];
  for (Vec3 v : verts_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  centre_ = (lo + hi) * 0.5f;
  radius_ = 0;
  // A second pass, because the distances need the final centre.
  for (Vec3 v : verts_) radius_ = std::max(radius_, (v - centre_).Length());
}

}  // namespace fc
