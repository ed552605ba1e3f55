#pragma once
// Vectors and rotations of the scene. World axes: x right, y up, z forward; a positive angle about y
// turns +z towards +x, a positive angle about x tilts +z downwards (a camera pitched by 49 looks down).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace fc {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 0 ? *this * (1.0f / l) : Vec3{};
  }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AngleAxis(float degrees, Vec3 axis);
  // Rotation by z, then x, then y (degrees), the usual order for a camera or a vehicle's heading.
  static Quat Euler(float pitchX, float yawY, float rollZ);
  Vec3 ToEuler() const;
  // Heading only: a rotation about y that turns +z into the horizontal direction of `dir`.
  static Quat LookHeading(Vec3 dir);
  static Quat Slerp(Quat a, Quat b, float t);

  friend Quat operator*(Quat a, Quat b);
  Vec3 Rotate(Vec3 v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
};

// The same value bit for bit: what a cache of values worked out from it compares, and much cheaper than
// comparing each float (-0 and 0 differ here, a not-a-number equals itself).
inline bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(Vec2 a, Vec2 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
inline bool SameBits(Vec3 a, Vec3 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(Quat a, Quat b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// Shortest text that reads back to the same float, always with a full stop ("16.8", "-17.95222", "0.5").
std::string FloatText(float v);
// "(x, y, z)" and "(x, y)" with FloatText for each component.
std::string VecText(Vec3 v);
std::string VecText(Vec2 v);
// Reads "(x, y, z)", "x y z" or "x,y,z"; false when it is none of these.
bool ParseVec3(std::string_view text, Vec3& out);
bool ParseVec2(std::string_view text, Vec2& out);

}  // namespace fc
