/*
 * Builds the meshes of the station's world out of boxes, cylinders, balls, quads and flat
 * rectangles, and keeps them by model, variant and size. Get forms the key and, on a miss, calls
 * Build, which picks a builder by the model's name, lets it fill a new ModelMesh and closes with
 * Finish. Solid models stand on y = 0 around the origin, while ground, road, forecourt, lane and
 * placeholder lie at y = s.y. Parts painted Paint::Own bring a colour with them; Body and Accent
 * parts name none. A tone holds for the parts added after it, so a builder that changes it sets it
 * back to 1.
 */
#include "render/WorldModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fc {

namespace {

// Splits 0xRRGGBB into three channels from 0 to 1 with full alpha: 0x2f3d4f has the bytes 47, 61
// and 79 and gives about 0.18, 0.24 and 0.31.
Color Hex(unsigned rgb) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
          static_cast<float>(rgb & 255) / 255.0f, 1};
}

// Signs turn towards where the station's camera looks from (it faces +x and -z), so they read head-on.
constexpr float kSignYaw = -40.0f;
// The unit vector (-sin 40°, 0, cos 40°), which is +z turned by kSignYaw. The two must change
// together, or labels would no longer lie parallel to their boards.
const Vec3 kSignFacing{-0.6427876f, 0, 0.7660444f};

const Color kGlass = Hex(0x2f3d4f);
const Color kDark = Hex(0x2a2a2e);
const Color kWhite = Hex(0xf7f5ef);
const Color kTyre = Hex(0x1d1d20);

// A board on posts or a roof, its label facing the camera.
void SignBoard(ModelMesh& m, Vec3 centre, float w, float h, Color board, Color ink) {
  // `centre` is the middle of the board, while the boxes are placed by their underside, hence the
  // h / 2. The post below is 0.6 long and ends at the board's lower edge, so its foot is h / 2 +
  // 0.6 under `centre`: 1.1 for a board 1.0 high.
  m.TurnedBox(centre - Vec3{0, h / 2, 0}, {w, h, 0.12f}, kSignYaw, Paint::Own, board);
  m.TurnedBox(centre - Vec3{0, h / 2 + 0.6f, 0}, {0.1f, 0.6f, 0.1f}, kSignYaw, Paint::Own, kDark);
  // Half the board's depth is 0.06, so 0.07 along the facing puts the label 0.01 in front of it.
  // The factors 0.92 and 0.8 leave a margin of board round the text.
  m.Label(centre + kSignFacing * 0.07f, w * 0.92f, h * 0.8f, kSignFacing, ink);
}

void Windows(ModelMesh& m, float x, float z0, float z1, float y0, float y1, int count, bool faceMinusX) {
  // Windows on the face at x, from z0 to z1; the camera sees faces that point to -x and +z.
  float step = (z1 - z0) / static_cast<float>(count);
  float nx = faceMinusX ? -1.0f : 1.0f;
  // Lifts the glass 0.02 off the wall, outwards on either side, because two faces in one plane
  // would flicker.
  float off = nx * 0.02f;
  for (int i = 0; i < count; ++i) {
    // Each window fills the middle 60% of its share of the wall. With z0 = -3, z1 = 3 and three
    // windows the step is 2, and the first runs from -2.6 to -1.4.
    float a = z0 + step * (static_cast<float>(i) + 0.2f), b = z0 + step * (static_cast<float>(i) + 0.8f);
    m.Quad({x + off, y0, a}, {x + off, y0, b}, {x + off, y1, b}, {x + off, y1, a}, {nx, 0, 0}, Paint::Own,
           kGlass);
  }
}

// The counterpart of Windows for a wall that faces +z: the same 20% margins, spread along x, with
// the glass 0.02 in front of the wall.
void WindowsZ(ModelMesh& m, float z, float x0, float x1, float y0, float y1, int count) {
  float step = (x1 - x0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    float a = x0 + step * (static_cast<float>(i) + 0.2f), b = x0 + step * (static_cast<float>(i) + 0.8f);
    m.Quad({a, y0, z + 0.02f}, {b, y0, z + 0.02f}, {b, y1, z + 0.02f}, {a, y1, z + 0.02f}, {0, 0, 1},
           Paint::Own, kGlass);
  }
}

// A roof sloping down to -x and +x from a ridge along z.
void GableRoof(ModelMesh& m, float hw, float hd, float y0, float rise, Paint paint, Color own = {}) {
  // a to d are the corners at the eaves and r0, r1 the ends of the ridge. `hw` and `hd` are half
  // sizes, so a caller adds its overhang to them before the call.
  Vec3 a{-hw, y0, -hd}, b{-hw, y0, hd}, c{hw, y0, hd}, d{hw, y0, -hd};
  Vec3 r0{0, y0 + rise, -hd}, r1{0, y0 + rise, hd};
  float len = std::sqrt(hw * hw + rise * rise);
  // A slope climbs `rise` over a run of `hw`, so its normal is (-rise, hw) divided by the slope's
  // length. With hw = 4 and rise = 3 the length is 5 and the normal (-0.6, 0.8, 0); the other side
  // mirrors x.
  m.Quad(a, b, r1, r0, {-rise / len, hw / len, 0}, paint, own);
  m.Quad(d, c, r1, r0, {rise / len, hw / len, 0}, paint, own);
  // The gable ends are Body whatever `paint` the slopes have, and a little darker so that they
  // stand out from them. The tone goes back to 1 for the caller's next parts.
  m.SetTone(0.9f);
  m.Polygon({a, d, r0}, {0, 0, -1}, Paint::Body);
  m.Polygon({b, c, r1}, {0, 0, 1}, Paint::Body);
  m.SetTone(1);
}

// The walls take 90% of the footprint and 70% of the height, which leaves room for the awning, the
// cup and the sign. Walls and windows scale with `s`; the cup and the sign have fixed sizes.
void Cafe(ModelMesh& m, Vec3 s) {
  float hw = s.x / 2 * 0.9f, hd = s.z / 2 * 0.9f, h = s.y * 0.7f;
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Body);
  m.Box({-hw - 0.15f, h, -hd - 0.15f}, {hw + 0.15f, h + 0.18f, hd + 0.15f}, Paint::Own, Hex(0x6b4a35));
  Windows(m, -hw, -hd, hd, h * 0.3f, h * 0.75f, 3, true);
  WindowsZ(m, hd, -hw, hw, h * 0.3f, h * 0.75f, 2);
  // A striped awning along the front.
  int stripes = 8;
  // Eight stripes share the whole depth 2 * hd, red on even and white on odd ones. Each is a
  // sloping quad reaching 0.7 out from the wall, plus a flap hanging 0.18 from its outer edge in
  // the same colour.
  float step = 2 * hd / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i) {
    Color c = i % 2 ? kWhite : Hex(0xc0392b);
    float z0 = -hd + step * static_cast<float>(i);
    float yTop = h * 0.85f, yLow = h * 0.7f;
    m.Quad({-hw, yTop, z0}, {-hw, yTop, z0 + step}, {-hw - 0.7f, yLow, z0 + step}, {-hw - 0.7f, yLow, z0},
           Vec3{-0.2f, 1, 0}.Normalized(), Paint::Own, c);
    m.Quad({-hw - 0.7f, yLow, z0}, {-hw - 0.7f, yLow, z0 + step}, {-hw - 0.7f, yLow - 0.18f, z0 + step},
           {-hw - 0.7f, yLow - 0.18f, z0}, {-1, 0, 0}, Paint::Own, c);
  }
  // A giant cup on the roof.
  float top = h + 0.18f;
  m.Cylinder({0.6f, top, -0.8f}, 0.45f, 0.6f, 0.9f, 12, Paint::Own, kWhite);
  // The drink is a thin disc on top of the cup, which is 0.9 high. Its radius of 0.52 is less than
  // the rim's 0.6, so a white ring stays visible around it.
  m.Cylinder({0.6f, top + 0.9f, -0.8f}, 0.52f, 0.52f, 0.02f, 12, Paint::Own, Hex(0x4b2e1e));
  m.Box({1.15f, top + 0.25f, -0.9f}, {1.35f, top + 0.65f, -0.7f}, Paint::Own, kWhite);
  SignBoard(m, {-0.6f, top + 1.45f, 0.9f}, 2.8f, 1.0f, Hex(0x3b2a20), kWhite);
}

void CarWash(ModelMesh& m, Vec3 s) {
  float hw = s.x / 2 * 0.85f, hd = s.z / 2, h = s.y * 0.7f;
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Body);
  // The tunnel the cars drive through, open at both ends.
  float ow = hw * 0.65f, oh = h * 0.75f;
  m.Quad({-ow, 0.01f, hd + 0.02f}, {ow, 0.01f, hd + 0.02f}, {ow, oh, hd + 0.02f}, {-ow, oh, hd + 0.02f},
         {0, 0, 1}, Paint::Own, Hex(0x1b2630));
  m.Cylinder({-ow * 0.55f, 0, hd - 0.35f}, 0.28f, 0.28f, oh * 0.95f, 8, Paint::Own, Hex(0x45c4e6));
  m.Cylinder({ow * 0.55f, 0, hd - 0.35f}, 0.28f, 0.28f, oh * 0.95f, 8, Paint::Own, Hex(0x45c4e6));
  // Stripes along the side and a curved blue roof.
  m.SetTone(1.25f);
  m.Quad({-hw - 0.02f, h * 0.45f, -hd}, {-hw - 0.02f, h * 0.45f, hd}, {-hw - 0.02f, h * 0.6f, hd},
         {-hw - 0.02f, h * 0.6f, -hd}, {-1, 0, 0}, Paint::Body);
  m.SetTone(1);
  // The roof is half an ellipse, hw wide to each side and 0.8 high, cut into six strips of 30°
  // that run from -hw over the top to +hw. p0 and p1 only carry x and y; the depth is put in when
  // the quad is made.
  for (int i = 0; i < 6; ++i) {
    float a0 = 3.14159f * static_cast<float>(i) / 6, a1 = 3.14159f * static_cast<float>(i + 1) / 6;
    Vec3 p0{-hw * std::cos(a0), h + 0.8f * std::sin(a0), 0},
        p1{-hw * std::cos(a1), h + 0.8f * std::sin(a1), 0};
    // The normal is taken at the strip's middle angle, as on a circle, without regard to the
    // flattening. The first strip, from 0° to 30°, gets (-cos 15°, sin 15°), about (-0.97, 0.26).
    Vec3 n = Vec3{-std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2), 0}.Normalized();
    m.Quad({p0.x, p0.y, -hd}, {p0.x, p0.y, hd}, {p1.x, p1.y, hd}, {p1.x, p1.y, -hd}, n, Paint::Own,
           Hex(0x2c6fb0));
  }
  // Bubbles on the roof.
  m.Ball({-0.6f, h + 1.0f, 1.0f}, {0.35f, 0.35f, 0.35f}, 6, 4, Paint::Own, kWhite);
  m.Ball({0.1f, h + 1.2f, 1.6f}, {0.25f, 0.25f, 0.25f}, 6, 4, Paint::Own, Hex(0xd8f3ff));
  SignBoard(m, {0, h + 2.0f, -0.8f}, 3.2f, 1.0f, Hex(0x1f4e79), kWhite);
}

void HotDog(ModelMesh& m, Vec3 s) {
  // Just over half of the footprint and height goes to the stand itself; the rest is left for the
  // counter, the umbrella and the food on the roof.
  float hw = s.x / 2 * 0.55f, hd = s.z / 2 * 0.55f, h = s.y * 0.55f;
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Body);
  m.Quad({-hw - 0.02f, h * 0.45f, -hd * 0.8f}, {-hw - 0.02f, h * 0.45f, hd * 0.8f},
         {-hw - 0.02f, h * 0.9f, hd * 0.8f}, {-hw - 0.02f, h * 0.9f, -hd * 0.8f}, {-1, 0, 0}, Paint::Own,
         kDark);
  m.Box({-hw - 0.35f, h * 0.42f, -hd * 0.85f}, {-hw, h * 0.47f, hd * 0.85f}, Paint::Own,
        kWhite);  // the counter
  m.Box({-hw - 0.1f, h, -hd - 0.1f}, {hw + 0.1f, h + 0.12f, hd + 0.1f}, Paint::Own, Hex(0xc0392b));
  // The hot dog on the roof: a bun and a sausage with mustard.
  float top = h + 0.12f;
  // The bun ends at top + 0.35 and the sausage starts at top + 0.3, so it sinks in by 0.05. It is
  // 2.6 long against the bun's 2.2 and sticks out 0.2 at each end.
  m.Box({-0.55f, top, -1.1f}, {0.55f, top + 0.35f, 1.1f}, Paint::Own, Hex(0xe8b25a));
  // The sausage and its line of mustard.
  m.TurnedBox({0, top + 0.3f, 0}, {0.5f, 0.4f, 2.6f}, 0, Paint::Own, Hex(0xb5482f));
  // The sausage starts at top + 0.3 and is 0.4 high, so the mustard lies exactly on its upper side
  // at top + 0.7. Change one and the other has to follow.
  m.TurnedBox({0, top + 0.7f, 0}, {0.12f, 0.03f, 2.2f}, 0, Paint::Own, Hex(0xf4d03f));
  // An umbrella beside the stand.
  m.Cylinder({-hw - 1.2f, 0, hd + 0.6f}, 0.05f, 0.05f, 1.6f, 4, Paint::Own, kDark);
  // A cylinder whose upper radius is 0 is a cone; it starts at 1.6, where the pole ends.
  m.Cylinder({-hw - 1.2f, 1.6f, hd + 0.6f}, 0.9f, 0.0f, 0.4f, 8, Paint::Own, Hex(0xf1c40f));
  SignBoard(m, {0.4f, top + 1.6f, 1.6f}, 2.8f, 1.0f, Hex(0xc0392b), Hex(0xfff3c4));
}

void Service(ModelMesh& m, Vec3 s) {
  float hw = s.x / 2 * 0.9f, hd = s.z / 2 * 0.9f, h = s.y * 0.75f;
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Body);
  // Two roll-up doors on the front, ribbed.
  for (int d = 0; d < 2; ++d) {
    // Each door takes one half of the wall with 0.35 free at both ends. With hd = 3 they span
    // -2.65 to -0.35 and 0.35 to 2.65. A door has a positive width only while hd is more than 0.7.
    float z0 = -hd + 0.35f + static_cast<float>(d) * hd, z1 = z0 + hd - 0.7f;
    for (int r = 0; r < 5; ++r) {
      // Ribs repeat every 0.14 h but are 0.12 h high, so a thin line of wall shows between them.
      // The fifth ends at 0.05 + 0.68 h, below the roof.
      float y0 = 0.05f + static_cast<float>(r) * h * 0.14f, y1 = y0 + h * 0.12f;
      m.Quad({-hw - 0.02f, y0, z0}, {-hw - 0.02f, y0, z1}, {-hw - 0.02f, y1, z1}, {-hw - 0.02f, y1, z0},
             {-1, 0, 0}, Paint::Own, r % 2 ? Hex(0xb9c0c8) : Hex(0xa3abb5));
    }
  }
  // A flat roof with a yellow band, and a stack of tyres.
  m.Box({-hw - 0.1f, h, -hd - 0.1f}, {hw + 0.1f, h + 0.3f, hd + 0.1f}, Paint::Own, Hex(0xf1c40f));
  // Tyres are 0.28 thick but stacked every 0.3, so that the top of one never shares a plane with
  // the bottom of the next. The disc that follows starts at 3 * 0.3 = 0.9.
  for (int i = 0; i < 3; ++i)
    m.Cylinder({-hw - 0.7f, 0.3f * static_cast<float>(i), hd + 0.4f}, 0.4f, 0.4f, 0.28f, 10, Paint::Own,
               kTyre);
  m.Cylinder({-hw - 0.7f, 0.9f, hd + 0.4f}, 0.18f, 0.18f, 0.01f, 10, Paint::Own, Hex(0x555555));
  SignBoard(m, {0, h + 1.15f, 0.6f}, 3.4f, 1.0f, kDark, Hex(0xf1c40f));
}

void Pizza(ModelMesh& m, Vec3 s) {
  float hw = s.x / 2 * 0.85f, hd = s.z / 2 * 0.85f, h = s.y * 0.55f;
  // The walls have a fixed cream colour here, so the Body paint is left to the roof and its
  // gables.
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Own, Hex(0xf3e3c3));
  Windows(m, -hw, -hd, hd, h * 0.25f, h * 0.8f, 2, true);
  WindowsZ(m, hd, -hw, hw, h * 0.25f, h * 0.8f, 2);
  GableRoof(m, hw + 0.25f, hd + 0.2f, h, 1.3f, Paint::Body);
  m.Box({0.6f, h + 0.5f, -hd * 0.5f}, {1.0f, h + 1.6f, -hd * 0.5f + 0.4f}, Paint::Own,
        Hex(0x8d5a3b));  // oven chimney
  // A pizza standing in front of the door.
  m.Cylinder({-hw - 0.9f, 0, hd - 0.6f}, 0.06f, 0.06f, 1.0f, 4, Paint::Own, kDark);
  // Crust, cheese and toppings are stacked: the crust fills 1.0 to 1.08, the cheese 1.08 to 1.09,
  // and the toppings start at 1.09. The cheese is 0.1 narrower in radius, which leaves the crust's
  // rim in view.
  m.Cylinder({-hw - 0.9f, 1.0f, hd - 0.6f}, 0.6f, 0.6f, 0.08f, 12, Paint::Own, Hex(0xe0a53a));
  m.Cylinder({-hw - 0.9f, 1.08f, hd - 0.6f}, 0.5f, 0.5f, 0.01f, 12, Paint::Own, Hex(0xf4c542));
  for (int i = 0; i < 5; ++i) {
    // 1.2566 is a fifth of a full turn in radians, 72°, so the five toppings form an even ring.
    // They reach 0.3 + 0.09 = 0.39 from the middle, inside the cheese's 0.5.
    float a = static_cast<float>(i) * 1.2566f;
    m.Cylinder({-hw - 0.9f + 0.3f * std::sin(a), 1.09f, hd - 0.6f + 0.3f * std::cos(a)}, 0.09f, 0.09f, 0.01f,
               6, Paint::Own, Hex(0xc0392b));
  }
  SignBoard(m, {-0.3f, h + 2.15f, 0.5f}, 2.8f, 1.0f, Hex(0x2e7d32), kWhite);
}

void Ramen(ModelMesh& m, Vec3 s) {
  float hw = s.x / 2 * 0.8f, hd = s.z / 2 * 0.8f, h = s.y * 0.5f;
  m.Box({-hw, 0, -hd}, {hw, h, hd}, Paint::Own, Hex(0xf5efe0));
  Windows(m, -hw, -hd, hd, h * 0.2f, h * 0.85f, 3, true);
  // Two roofs, the lower one wide, each with upturned dark-red eaves.
  m.Box({-hw - 0.5f, h, -hd - 0.5f}, {hw + 0.5f, h + 0.25f, hd + 0.5f}, Paint::Body);
  // The storeys are chained by height: lower roof to h + 0.25, upper walls to h + 0.9, upper roof
  // to h + 1.1, then a four-sided pyramid on it. A change to one step moves those above it, which
  // must be edited too.
  m.Box({-hw * 0.7f, h + 0.25f, -hd * 0.7f}, {hw * 0.7f, h + 0.9f, hd * 0.7f}, Paint::Own, Hex(0xf5efe0));
  m.Box({-hw * 0.7f - 0.4f, h + 0.9f, -hd * 0.7f - 0.4f}, {hw * 0.7f + 0.4f, h + 1.1f, hd * 0.7f + 0.4f},
        Paint::Body);
  m.Cylinder({0, h + 1.1f, 0}, 0.5f, 0.0f, 0.5f, 4, Paint::Body);
  // Red lanterns at the front corners.
  m.Ball({-hw - 0.3f, h - 0.35f, -hd + 0.3f}, {0.22f, 0.3f, 0.22f}, 6, 4, Paint::Own, Hex(0xe53935));
  m.Ball({-hw - 0.3f, h - 0.35f, hd - 0.3f}, {0.22f, 0.3f, 0.22f}, 6, 4, Paint::Own, Hex(0xe53935));
  m.Ball({hw - 0.3f, h - 0.35f, hd + 0.3f}, {0.22f, 0.3f, 0.22f}, 6, 4, Paint::Own, Hex(0xe53935));
  SignBoard(m, {-0.2f, h + 2.45f, 0.4f}, 2.8f, 1.0f, Hex(0x7b1f1f), Hex(0xffe9a8));
}

void Pump(ModelMesh& m, Vec3 s) {
  // The island: a raised kerb with striped ends, then the pump on it.
  float iw = s.x * 0.5f, id = s.z / 2;
  m.Box({-iw, 0, -id}, {iw, 0.15f, id}, Paint::Own, Hex(0xe4e1d8));
  // The stripes stand a little proud of the kerb, so that no face of one lies in a face of the other.
  m.Box({-iw - 0.005f, 0, id - 0.18f}, {iw + 0.005f, 0.16f, id + 0.005f}, Paint::Own, Hex(0xf1c40f));
  m.Box({-iw - 0.005f, 0, -id - 0.005f}, {iw + 0.005f, 0.16f, -id + 0.18f}, Paint::Own, Hex(0xf1c40f));
  float pw = s.x * 0.36f, pd = s.z * 0.2f;
  // The pump starts on the kerb's top at 0.15 and the cap fills the last 12%, so the whole model
  // is s.y high.
  m.Box({-pw, 0.15f, -pd}, {pw, s.y * 0.88f, pd}, Paint::Body);
  m.Box({-pw - 0.03f, s.y * 0.88f, -pd - 0.03f}, {pw + 0.03f, s.y, pd + 0.03f}, Paint::Accent);
  // A display and a nozzle on each side, facing the two spaces.
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (pw + 0.015f);
    m.Quad({x, s.y * 0.55f, -pd * 0.7f}, {x, s.y * 0.55f, pd * 0.7f}, {x, s.y * 0.8f, pd * 0.7f},
           {x, s.y * 0.8f, -pd * 0.7f}, {side, 0, 0}, Paint::Own, Hex(0x1e2a33));
    // The green line stands 0.005 further out than the dark display, which is itself 0.015 off the
    // pump's side. Without these steps the three faces would share a plane.
    m.Quad({x + side * 0.005f, s.y * 0.6f, -pd * 0.5f}, {x + side * 0.005f, s.y * 0.6f, pd * 0.5f},
           {x + side * 0.005f, s.y * 0.66f, pd * 0.5f}, {x + side * 0.005f, s.y * 0.66f, -pd * 0.5f},
           {side, 0, 0}, Paint::Own, Hex(0x7cf29a));
    // `nx` is the smaller x of the nozzle's box, not its inner side. With pw = 0.36 the right one
    // spans 0.36 to 0.46 and the left one -0.46 to -0.36.
    float nx = side > 0 ? pw : -pw - 0.1f;
    m.Box({nx, s.y * 0.3f, pd * 0.2f}, {nx + 0.1f, s.y * 0.45f, pd * 0.6f}, Paint::Own, kDark);
  }
}

// Cars point to +z: pale headlights at +hl, a red bar at -hl. The shape from CarLookOf selects the
// proportions, while `wheels`, `lights` and `cabin` are shared by the shapes. Some shapes rise
// slightly above s.y, such as the off-roader's rack at 1.1 h.
void Car(ModelMesh& m, Vec3 s, int variant) {
  WorldModels::CarLook look = WorldModels::CarLookOf(variant);
  float hw = s.x / 2, hl = s.z / 2, h = s.y;
  float wheelR = h * 0.22f;
  // The body starts at 60% of the wheel radius, so the wheels show beneath it. With h = 1.5 the
  // radius is 0.33 and the underside lies at about 0.2.
  float base = wheelR * 0.6f;
  Color body = look.body, trim = look.trim;
  auto wheels = [&](float front, float back) {
    for (float x : {-hw * 0.82f, hw * 0.82f})
      for (float z : {front, back})
        // A little wider than the body, so that a tyre's side never lies in the body's.
        m.Box({x - 0.1f * s.x, 0, z - wheelR}, {x + 0.1f * s.x, 2 * wheelR, z + wheelR}, Paint::Own, kTyre);
  };
  // Both ends are lifted 0.01 off the body. Parts added at the front or back have to stay closer
  // in than that, or they would cover the lights.
  auto lights = [&](float lowY, float highY) {
    m.Quad({-hw * 0.8f, lowY, hl + 0.01f}, {-hw * 0.45f, lowY, hl + 0.01f}, {-hw * 0.45f, highY, hl + 0.01f},
           {-hw * 0.8f, highY, hl + 0.01f}, {0, 0, 1}, Paint::Own, Hex(0xfff4c2));
    m.Quad({hw * 0.45f, lowY, hl + 0.01f}, {hw * 0.8f, lowY, hl + 0.01f}, {hw * 0.8f, highY, hl + 0.01f},
           {hw * 0.45f, highY, hl + 0.01f}, {0, 0, 1}, Paint::Own, Hex(0xfff4c2));
    m.Quad({-hw * 0.8f, lowY, -hl - 0.01f}, {hw * 0.8f, lowY, -hl - 0.01f}, {hw * 0.8f, highY, -hl - 0.01f},
           {-hw * 0.8f, highY, -hl - 0.01f}, {0, 0, -1}, Paint::Own, Hex(0xd32f2f));
  };
  // A cabin from z0 to z1 (back to front) with glass sides and a roof of the body colour.
  auto cabin = [&](float z0, float z1, float y0, float y1, float inset) {
    m.Box({-hw + inset, y0, z0}, {hw - inset, y1 - 0.06f * h, z1}, Paint::Own, kGlass);
    // The roof takes the top 6% of the height. It is 0.01 wider than the glass on each side and
    // 0.02 shorter at each end. It is painted in `trim`, which many looks set to the body's
    // colour.
    m.Box({-hw + inset - 0.01f, y1 - 0.06f * h, z0 + 0.02f}, {hw - inset + 0.01f, y1, z1 - 0.02f}, Paint::Own,
          trim);
  };
  switch (look.shape) {
    case 0:  // hatchback
      m.Box({-hw, base, -hl}, {hw, h * 0.5f, hl}, Paint::Own, body);
      cabin(-hl * 0.85f, hl * 0.25f, h * 0.5f, h * 0.95f, 0.06f * s.x);
      wheels(hl * 0.62f, -hl * 0.62f);
      lights(h * 0.32f, h * 0.42f);
      break;
    case 1:  // saloon
      m.Box({-hw, base, -hl}, {hw, h * 0.48f, hl}, Paint::Own, body);
      cabin(-hl * 0.45f, hl * 0.3f, h * 0.48f, h * 0.88f, 0.08f * s.x);
      wheels(hl * 0.62f, -hl * 0.62f);
      lights(h * 0.3f, h * 0.4f);
      break;
    case 2:  // pick-up: cab in front, open bed behind
      m.Box({-hw, base, -hl}, {hw, h * 0.5f, hl}, Paint::Own, body);
      cabin(hl * 0.0f, hl * 0.55f, h * 0.5f, h * 0.98f, 0.05f * s.x);
      // The bed's dark floor begins 0.01 under the body's top, so that its underside does not lie
      // in that face. The two side walls that follow stand at its edges, from 0.85 hw outwards.
      m.Box({-hw * 0.85f, h * 0.5f - 0.01f, -hl * 0.95f}, {hw * 0.85f, h * 0.51f, -hl * 0.1f}, Paint::Own,
            kDark);
      m.Box({-hw, h * 0.5f, -hl}, {-hw * 0.85f, h * 0.62f, -hl * 0.05f}, Paint::Own, body);
      m.Box({hw * 0.85f, h * 0.5f, -hl}, {hw, h * 0.62f, -hl * 0.05f}, Paint::Own, body);
      wheels(hl * 0.62f, -hl * 0.6f);
      lights(h * 0.32f, h * 0.42f);
      break;
    case 3:  // van: one tall box
      m.Box({-hw, base, -hl}, {hw, h * 1.05f, hl * 0.8f}, Paint::Own, body);
      m.Box({-hw, base, hl * 0.8f}, {hw, h * 0.5f, hl}, Paint::Own, body);
      m.Quad({-hw * 0.85f, h * 0.55f, hl * 0.8f + 0.01f}, {hw * 0.85f, h * 0.55f, hl * 0.8f + 0.01f},
             {hw * 0.85f, h * 0.95f, hl * 0.8f + 0.01f}, {-hw * 0.85f, h * 0.95f, hl * 0.8f + 0.01f},
             {0, 0, 1}, Paint::Own, kGlass);
      // Only the -x side gets a side window, as the camera sees faces that point to -x and +z.
      m.Quad({-hw - 0.01f, h * 0.6f, hl * 0.2f}, {-hw - 0.01f, h * 0.6f, hl * 0.75f},
             {-hw - 0.01f, h * 0.95f, hl * 0.75f}, {-hw - 0.01f, h * 0.95f, hl * 0.2f}, {-1, 0, 0},
             Paint::Own, kGlass);
      // The band wraps the sides and the back. At the back it stands out only 0.005 against the
      // 0.01 of the red lights, which overlap it in height and so stay in front.
      m.Box({-hw - 0.01f, h * 0.3f, -hl - 0.005f}, {hw + 0.01f, h * 0.4f, hl * 0.8f + 0.005f}, Paint::Own,
            trim);
      wheels(hl * 0.65f, -hl * 0.62f);
      lights(h * 0.3f, h * 0.42f);
      break;
    case 4:  // sports car: low, short cabin, spoiler
      m.Box({-hw, base * 0.7f, -hl}, {hw, h * 0.4f, hl}, Paint::Own, body);
      cabin(-hl * 0.35f, hl * 0.15f, h * 0.4f, h * 0.7f, 0.1f * s.x);
      // The spoiler's blade starts at 0.55 h, and the two posts below fill the space from the
      // body's top at 0.4 h up to it.
      m.Box({-hw, h * 0.55f, -hl}, {hw, h * 0.6f, -hl * 0.8f}, Paint::Own, trim);
      m.Box({-hw * 0.6f, h * 0.4f, -hl * 0.9f}, {-hw * 0.5f, h * 0.55f, -hl * 0.85f}, Paint::Own, trim);
      m.Box({hw * 0.5f, h * 0.4f, -hl * 0.9f}, {hw * 0.6f, h * 0.55f, -hl * 0.85f}, Paint::Own, trim);
      wheels(hl * 0.6f, -hl * 0.6f);
      lights(h * 0.25f, h * 0.33f);
      break;
    default:  // off-roader: tall, boxy, roof rack
      m.Box({-hw, base * 1.3f, -hl}, {hw, h * 0.6f, hl}, Paint::Own, body);
      cabin(-hl * 0.9f, hl * 0.35f, h * 0.6f, h * 1.05f, 0.04f * s.x);
      for (int i = 0; i < 3; ++i) {
        // The bars start at -0.7, -0.25 and 0.2 of hl, all over the cabin's roof, which runs from
        // about -0.9 to 0.35, and they rest on its top at 1.05 h.
        float z = -hl * 0.7f + static_cast<float>(i) * hl * 0.45f;
        m.Box({-hw * 0.85f, h * 1.05f, z}, {hw * 0.85f, h * 1.1f, z + 0.06f}, Paint::Own, kDark);
      }
      m.LyingCylinder({0, h * 0.5f, -hl - 0.12f}, wheelR, 0.1f, 6, Paint::Own, kTyre);
      wheels(hl * 0.62f, -hl * 0.62f);
      lights(h * 0.4f, h * 0.52f);
      break;
  }
  if (variant == 5 || variant == 16) {  // taxis carry a roof sign
    m.Box({-hw * 0.3f, h * 0.95f, -hl * 0.1f}, {hw * 0.3f, h * 1.08f, hl * 0.1f}, Paint::Own, Hex(0xfff59d));
  }
}

void Cloud(ModelMesh& m, Vec3 s, int variant) {
  // Three puffs of one ball each; the variant shifts them so that a group looks irregular.
  float k = static_cast<float>(variant % 5) * 0.13f;
  // The main puff alone fills the full size, from 0 to s.y. For variant 2, k is 0.26, so the
  // second puff moves from 0.35 to 0.09 of the width and the third rises from 0.3 to 0.43 of the
  // height.
  m.Ball({0, s.y * 0.5f, 0}, s * 0.5f, 8, 5, Paint::Body);
  m.Ball({s.x * (0.35f - k), s.y * 0.35f, s.z * 0.2f}, s * 0.33f, 7, 4, Paint::Body);
  m.Ball({-s.x * 0.3f, s.y * (0.3f + k * 0.5f), -s.z * 0.25f}, s * 0.3f, 7, 4, Paint::Body);
}

// Grass with darker patches; variant 1 is plain grass (ground that reaches far beyond the station),
// variant 2 the patches alone, to lie on it.
void Ground(ModelMesh& m, Vec3 s, int variant) {
  m.flat = true;
  // The base goes in first and the patches after it, at the same height s.y, unlike solid models,
  // where details are lifted off the face.
  if (variant != 2) m.FlatRect({0, s.y, 0}, s.x, s.z, 0, Paint::Body);
  if (variant == 1) return;
  // Darker patches of grass, scattered the same way every time.
  unsigned seed = 12345;
  auto next = [&] {
    // A linear congruential generator with a fixed start. The unsigned product may wrap, which is
    // well defined. Bits 8 to 23 are used because the lowest bits of such a generator repeat
    // quickly; the result runs from 0 to 1, both included.
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  m.SetTone(0.9f);
  for (int i = 0; i < 60; ++i) {
    // A patch draws five numbers in a fixed order: x, z, width, depth and turn. One more or one
    // fewer call would change all the patches after it.
    float x = (next() - 0.5f) * s.x * 0.95f, z = (next() - 0.5f) * s.z * 0.95f;
    float w = 1.0f + next() * 3.0f, d = 0.6f + next() * 2.0f;
    m.FlatRect({x, s.y, z}, w, d, next() * 90.0f, Paint::Body);
  }
  m.SetTone(1);
}

void Road(ModelMesh& m, Vec3 s) {
  m.flat = true;
  float y = s.y;
  m.FlatRect({0, y, 0}, s.x, s.z, 0, Paint::Body);
  m.SetTone(1.35f);
  // The kerbs lie outside s.z, each from the road's edge to 0.3 beyond it, so the mesh is 0.6
  // deeper than its size says.
  m.FlatRect({0, y, -s.z / 2 - 0.15f}, s.x, 0.3f, 0, Paint::Body);  // kerbs
  m.FlatRect({0, y, s.z / 2 + 0.15f}, s.x, 0.3f, 0, Paint::Body);
  m.SetTone(1);
  m.FlatRect({0, y, -s.z / 2 + 0.25f}, s.x, 0.12f, 0, Paint::Accent);
  m.FlatRect({0, y, s.z / 2 - 0.25f}, s.x, 0.12f, 0, Paint::Accent);
  // The dashed centre line between the two lanes.
  float dash = 1.6f, gap = 1.4f;
  // Draws only whole dashes. With s.x = 20 they start at -8.6 and come every 3 units; the sixth
  // ends at 8.0, and a seventh would end at 11, past the edge.
  for (float x = -s.x / 2 + gap; x + dash < s.x / 2; x += dash + gap)
    m.FlatRect({x + dash / 2, y, 0}, dash, 0.14f, 0, Paint::Accent);
}

void Forecourt(ModelMesh& m, Vec3 s) {
  m.flat = true;
  float y = s.y;
  m.FlatRect({0, y, 0}, s.x, s.z, 0, Paint::Body);
  // Slab joints every few units and a kerb round the edge.
  m.SetTone(0.93f);
  // Joints are counted from the negative edge, and one within 1 unit of the far edge is left out
  // to avoid a sliver of a slab. A width of 20 gives joints at -6, -2, 2 and 6.
  for (float x = -s.x / 2 + 4; x < s.x / 2 - 1; x += 4) m.FlatRect({x, y, 0}, 0.06f, s.z, 0, Paint::Body);
  for (float z = -s.z / 2 + 4; z < s.z / 2 - 1; z += 4) m.FlatRect({0, y, z}, s.x, 0.06f, 0, Paint::Body);
  m.SetTone(0.78f);
  m.FlatOutline({0, y, 0}, s.x, s.z, 0.35f, 0, Paint::Body);
  m.SetTone(1);
}

// A one-way lane painted on the forecourt, running along x: darker asphalt, dashed edges and an arrow
// every few units pointing the way cars go.
void Lane(ModelMesh& m, Vec3 s) {
  m.flat = true;
  float y = s.y;
  m.FlatRect({0, y, 0}, s.x, s.z, 0, Paint::Body);
  float dash = 0.8f, gap = 0.6f;
  for (float x = -s.x / 2 + gap / 2; x + dash <= s.x / 2; x += dash + gap)
    for (float side : {-1.0f, 1.0f})
      m.FlatRect({x + dash / 2, y, side * (s.z / 2 - 0.08f)}, dash, 0.08f, 0, Paint::Accent);
  // Arrows of two strokes, pointing +x.
  float arm = std::min(0.55f, s.z * 0.35f);
  // The first arrow's tip is 3 from the start, and none comes within 1.5 of the end: a lane 20
  // long has them at -7, 0 and 7.
  for (float x = -s.x / 2 + 3; x < s.x / 2 - 1.5f; x += 7) {
    // A stroke's centre lies 0.35 arm back and aside, about half its length times cos 45°, so the
    // two strokes meet at x.
    m.FlatRect({x - arm * 0.35f, y, arm * 0.35f}, arm, 0.1f, -45, Paint::Accent);
    m.FlatRect({x - arm * 0.35f, y, -arm * 0.35f}, arm, 0.1f, 45, Paint::Accent);
  }
}

// A round-crowned tree: a trunk and two balls of leaves, the variant nudging its shape.
void Tree(ModelMesh& m, Vec3 s, int variant) {
  // The extra + 4 and % 4 bring a negative variant into 0..3, since % keeps the sign in C++: -1
  // becomes 3. k then lies between 0 and 0.18.
  float k = static_cast<float>(((variant % 4) + 4) % 4) * 0.06f;
  m.Cylinder({0, 0, 0}, s.x * 0.08f, s.x * 0.06f, s.y * 0.45f, 6, Paint::Own, Hex(0x7a5230));
  m.Ball({0, s.y * (0.62f + k), 0}, {s.x * 0.5f, s.y * 0.32f, s.z * 0.5f}, 8, 5, Paint::Body);
  m.Ball({s.x * (0.18f - k), s.y * 0.82f, -s.z * 0.12f}, {s.x * 0.32f, s.y * 0.2f, s.z * 0.32f}, 7, 4,
         Paint::Accent);
}

void Placeholder(ModelMesh& m, Vec3 s) {
  m.flat = true;
  float y = s.y;
  m.FlatRect({0, y, 0}, s.x, s.z, 0, Paint::Body);
  m.FlatOutline({0, y, 0}, s.x, s.z, std::min(s.x, s.z) * 0.05f, std::min(s.x, s.z) * 0.15f, Paint::Accent);
  // The plus sign is measured from the shorter side, so both its strokes stay equal on an oblong
  // plot. On 4 by 3, k is 1.05 and the stroke about 0.29 thick.
  float k = std::min(s.x, s.z) * 0.35f, t = k * 0.28f;
  m.FlatRect({0, y, 0}, k, t, 0, Paint::Accent);
  m.FlatRect({0, y, 0}, t, k, 0, Paint::Accent);
}

}  // namespace

WorldModels::CarLook WorldModels::CarLookOf(int variant) {
  // Six body shapes in many colours: every variant differs in shape or colour from every other.
  static const CarLook looks[kCarLooks] = {
      {0, Hex(0xe74c3c), Hex(0xe74c3c)}, {1, Hex(0x3498db), Hex(0x3498db)}, {2, Hex(0x27ae60), Hex(0x27ae60)},
      {3, Hex(0xecf0f1), Hex(0x95a5a6)}, {4, Hex(0xf39c12), Hex(0x2c3e50)}, {1, Hex(0xf4d03f), Hex(0xf4d03f)},
      {5, Hex(0x34495e), Hex(0x34495e)}, {0, Hex(0x9b59b6), Hex(0xecf0f1)}, {2, Hex(0xc0392b), Hex(0xc0392b)},
      {3, Hex(0x16a085), Hex(0xecf0f1)}, {4, Hex(0xe84393), Hex(0x2d3436)}, {5, Hex(0x7f8c8d), Hex(0x7f8c8d)},
      {0, Hex(0x00b894), Hex(0x00b894)}, {1, Hex(0x2d3436), Hex(0x2d3436)}, {2, Hex(0x6c5ce7), Hex(0x6c5ce7)},
      {3, Hex(0xfdcb6e), Hex(0xe17055)}, {1, Hex(0xffeaa7), Hex(0xfab1a0)}, {4, Hex(0x0984e3), Hex(0xdfe6e9)},
      {5, Hex(0xd35400), Hex(0x2d3436)}, {0, Hex(0xfab1a0), Hex(0xfab1a0)}, {3, Hex(0xb71540), Hex(0xb71540)},
      {5, Hex(0x55efc4), Hex(0x2d3436)},
  };
  // Variants count from 1 and the table from 0, and any variant wraps into it: 1 gives entry 0, 22
  // gives 21, 23 gives 0 again and 0 gives 21. Moving an entry changes the look of the cars with
  // that variant.
  int i = ((variant - 1) % kCarLooks + kCarLooks) % kCarLooks;
  return looks[i];
}

// Adds the outline to a mesh the caller owns and marks that whole mesh flat; it leaves Finish to
// the caller. The sizes are fixed: 1.1 by 2.4 in x and z with `alongZ`, otherwise 2.4 by 1.35.
void WorldModels::SpaceMark(ModelMesh& m, Vec3 at, bool alongZ) {
  m.flat = true;
  float across = alongZ ? 1.1f : 1.35f, along = 2.4f;
  m.FlatOutline(at, alongZ ? across : along, alongZ ? along : across, 0.08f, 0, Paint::Own, Hex(0xf5f5f0));
}

std::unique_ptr<ModelMesh> WorldModels::Build(const std::string& model, int variant, Vec3 s) {
  auto m = std::make_unique<ModelMesh>();
  if (model == "ground") {
    Ground(*m, s, variant);
  } else if (model == "road") {
    Road(*m, s);
  } else if (model == "forecourt") {
    Forecourt(*m, s);
  } else if (model == "placeholder") {
    Placeholder(*m, s);
  } else if (model == "lane") {
    Lane(*m, s);
  } else if (model == "tree") {
    Tree(*m, s, variant);
  } else if (model == "pump") {
    Pump(*m, s);
  } else if (model == "building") {
    // Wraps any variant, negative ones too, onto the six buildings: 6 is the cafe again and -1 the
    // ramen shop.
    switch (((variant % 6) + 6) % 6) {
      case 0:
        Cafe(*m, s);
        break;
      case 1:
        CarWash(*m, s);
        break;
      case 2:
        HotDog(*m, s);
        break;
      case 3:
        Service(*m, s);
        break;
      case 4:
        Pizza(*m, s);
        break;
      default:
        Ramen(*m, s);
        break;
    }
  } else if (model == "car") {
    Car(*m, s, variant);
  } else if (model == "cloud") {
    Cloud(*m, s, variant);
  } else if (model == "cylinder") {
    // Takes its radius from s.x alone, so s.z has no effect here, though it is still part of the
    // key in Get.
    m->Cylinder({0, 0, 0}, s.x / 2, s.x / 2, s.y, 16, Paint::Body);
  } else if (model == "sign") {
    // The pole ends at 0.6 s.y and the board's lower edge is at 0.8 s.y; SignBoard's own 0.6 post
    // bridges the space between for heights up to 3. The board reaches 1.2 s.y.
    m->Box({-0.04f * s.x, 0, -0.04f * s.x}, {0.04f * s.x, s.y * 0.6f, 0.04f * s.x}, Paint::Own, kDark);
    SignBoard(*m, {0, s.y, 0}, s.x, s.y * 0.4f, Hex(0xffffff), Hex(0x222222));
  } else if (model == "space_pump") {
    SpaceMark(*m, {}, true);
  } else if (model == "space_building") {
    SpaceMark(*m, {}, false);
  } else {  // "box" and anything unknown
    m->Box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, Paint::Body);
  }
  // Runs once for every model, after its last part has been added.
  m->Finish();
  return m;
}

// The reference stays valid while this object lives, since the map owns each mesh through a
// pointer, so a rehash does not move it, and no method removes one. Calls must not overlap, as
// each rewrites key_ and may add to meshes_.
const ModelMesh& WorldModels::Get(const Visual& v) {
  char buf[96];
  // A car of variant 3 and size 2 by 1.5 by 4 gets the key "car|3|2|1.5|4". %g keeps six
  // significant digits, so sizes that differ less share a mesh. Whatever else Build comes to
  // depend on must join the key, or stale meshes would be returned.
  std::snprintf(buf, sizeof buf, "|%d|%g|%g|%g", v.variant, static_cast<double>(v.size.x),
                static_cast<double>(v.size.y), static_cast<double>(v.size.z));
  key_.assign(v.model);
  key_.append(buf);
  auto it = meshes_.find(key_);
  if (it != meshes_.end()) return *it->second;
  // Build runs before the entry is made, so if it throws, nothing is stored and the next call
  // tries again.
  return *meshes_.emplace(key_, Build(v.model, v.variant, v.size)).first->second;
}

}  // namespace fc
