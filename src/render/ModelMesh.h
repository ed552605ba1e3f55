#pragma once
// The geometry of one world model, built once and drawn every frame: triangles with a face normal and a
// paint (the Visual's colour, its accent, or a colour of the model's own), and text boards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/UiTypes.h"

namespace fc {

enum class Paint : std::uint8_t { Body, Accent, Own };

struct MeshTri {
  std::uint16_t a, b, c;
  Paint paint;
  Color own;
  Vec3 normal;  // outward, in model space; faces turned away from the camera are not drawn
  float tone;   // multiplies the Visual's colour or accent: a darker or lighter shade of it
};

// A text board: corners top-left, top-right, bottom-right, bottom-left as a reader sees it.
struct MeshLabel {
  Vec3 corners[4];
  Vec3 normal;
  Color ink;
};

class ModelMesh {
 public:
  // Quads and polygons are given in order around their edge; `n` is the outward normal.
  void Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n, Paint paint, Color own = {});
  void Polygon(const std::vector<Vec3>& points, Vec3 n, Paint paint, Color own = {});
  // An axis-aligned box from `lo` to `hi`; the bottom face is left out (nothing sees it).
  void Box(Vec3 lo, Vec3 hi, Paint paint, Color own = {});
  // A box turned by `yawDegrees` about its vertical centre line.
  void TurnedBox(Vec3 centre, Vec3 size, float yawDegrees, Paint paint, Color own = {});
  // An upright cylinder (or cone when the radii differ) from y0 to y1.
  void Cylinder(Vec3 base, float r0, float r1, float height, int segments, Paint paint, Color own = {});
  // A cylinder lying along x.
  void LyingCylinder(Vec3 centre, float radius, float length, int segments, Paint paint, Color own = {});
  // A low-poly ball, shaded per face.
  void Ball(Vec3 centre, Vec3 radii, int segments, int rings, Paint paint, Color own = {});
  // A flat rectangle on the plane y = `y`, turned by `yawDegrees`.
  void FlatRect(Vec3 centre, float w, float d, float yawDegrees, Paint paint, Color own = {});
  // A flat outline of thickness `line`; dashed when `dash` > 0.
  void FlatOutline(Vec3 centre, float w, float d, float line, float dash, Paint paint, Color own = {});
  // Shade of the body and accent paints for the faces added from now on (1 is the colour itself).
  void SetTone(float tone) { tone_ = tone; }
  // A text board with its label facing `n`.
  void Label(Vec3 centre, float w, float h, Vec3 n, Color ink);

  const std::vector<Vec3>& Vertices() const { return verts_; }
  const std::vector<MeshTri>& Triangles() const { return tris_; }
  const std::vector<MeshLabel>& Labels() const { return labels_; }
  // Computes the bounds below; call once the mesh is complete.
  void Finish();
  // The centre of the bounding box, used to order models by depth, and the radius of a ball round it
  // that holds the whole model, used to skip models outside the view.
  Vec3 Centre() const { return centre_; }
  float Radius() const { return radius_; }

  // Flat models lie on the ground and are drawn before everything that stands.
  bool flat = false;

 private:
  std::uint16_t Add(Vec3 p);
  std::vector<Vec3> verts_;
  std::vector<MeshTri> tris_;
  std::vector<MeshLabel> labels_;
  float tone_ = 1;
  Vec3 centre_;
  float radius_ = 0;
};

}  // namespace fc
