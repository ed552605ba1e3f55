#pragma once
// Whether two rectangles on the ground overlap, for the tests that check cars keep their distance:
// anything with a centre, a unit direction `along` and half a length and width along and across it.
#include <cmath>

#include "platform/Math.h"

namespace fc::test {

// They overlap unless one of their four edge directions separates them, touching or overlapping by no
// more than `slack`.
template <class Rect>
bool RectanglesOverlap(const Rect& a, const Rect& b, float slack) {
  auto dot = [](Vec2 u, Vec2 v) { return u.x * v.x + u.y * v.y; };
  const Vec2 across[2] = {{-a.along.y, a.along.x}, {-b.along.y, b.along.x}};
  const Vec2 axes[4] = {a.along, across[0], b.along, across[1]};
  const Vec2 d = b.centre - a.centre;
  for (Vec2 n : axes) {
    float ra = a.halfLength * std::fabs(dot(a.along, n)) + a.halfWidth * std::fabs(dot(across[0], n));
    float rb = b.halfLength * std::fabs(dot(b.along, n)) + b.halfWidth * std::fabs(dot(across[1], n));
    if (std::fabs(dot(d, n)) >= ra + rb - slack) return false;
  }
  return true;
}

}  // namespace fc::test
