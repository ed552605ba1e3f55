/*
 * Builds, combines and applies the scene's rotations, and turns numbers and vectors into text and
 * back. Angles are degrees outside and radians inside. Euler() and LookHeading() are made of
 * AngleAxis() results, and Rotate() expects unit quaternions. Number text goes through to_chars
 * and from_chars, which ignore the C locale.
 */
#include "platform/Math.h"

#include <charconv>
#include <cstdlib>
#include <numbers>
#include <string_view>
#include <vector>

namespace fc {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 a = axis.Normalized();
  // Half the angle, as a rotation applies the quaternion on both sides of the vector: 90 degrees
  // about y gives y and w of about 0.707.
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
  // The right-hand factor turns first; ToEuler() is worked out for this order and must change with
  // it.
  return AngleAxis(yawY, {0, 1, 0}) * AngleAxis(pitchX, {1, 0, 0}) * AngleAxis(rollZ, {0, 0, 1});
}

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can carry the sine just past 1, where asin gives not-a-number.
  sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
  float ex = std::asin(sinX);
  float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  auto deg = [](float r) {
    float d = r / kDegToRad;
    // A pitch of -49 comes out as 311.
    return d < 0 ? d + 360.0f : d;
  };
  return {deg(ex), deg(ey), deg(ez)};
}

Quat Quat::LookHeading(Vec3 dir) {
  if (dir.x == 0 && dir.z == 0) return {};
  float yaw = std::atan2(dir.x, dir.z) / kDegToRad;
  return AngleAxis(yaw, {0, 1, 0});
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float ka, kb;
  // Nearly equal rotations would divide by a sine close to 0, so they are blended linearly and the
  // normalising below restores unit length.
  if (d > 0.9995f) {
    ka = 1 - t;
    kb = t;
  } else {
    float th = std::acos(d);
    float s = std::sin(th);
    ka = std::sin((1 - t) * th) / s;
    kb = std::sin(t * th) / s;
  }
  Quat r{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // For a unit quaternion this equals q * v * inverse(q), with two cross products instead of two
  // full products.
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

std::string FloatText(float v) {
  if (v == 0) return "0";  // also for -0
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string out;
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
  return out;
}

std::string VecText(Vec3 v) {
  return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
}
std::string VecText(Vec2 v) {
  return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")";
}

namespace {

// Commas, brackets and blanks only separate, in any mix, so empty text succeeds with no numbers
// and the callers check the count.
bool ParseFloats(std::string_view text, std::vector<float>& out) {
  out.clear();
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == ',' || text[i] == '(' || text[i] == ')' || text[i] == '\t'))
      ++i;
  };
  skip();
  while (i < text.size()) {
    float f;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), f);
    if (r.ec != std::errc()) return false;
    out.push_back(f);
    i = static_cast<std::size_t>(r.ptr - text.data());
    skip();
  }
  return true;
}

}  // namespace

bool ParseVec3(std::string_view text, Vec3& out) {
  std::vector<float> f;
  // "(1, 2)" holds two numbers and is refused, leaving `out` as it was.
  if (!ParseFloats(text, f) || f.size() != 3) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool ParseVec2(std::string_view text, Vec2& out) {
  std::vector<float> f;
  if (!ParseFloats(text, f) || f.size() != 2) return false;
  out = {f[0], f[1]};
  return true;
}

}  // namespace fc
