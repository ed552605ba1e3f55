#pragma once
// Draws the world: every active Visual of the scene as its model, projected through the main camera
// into 32-bit pixels by a depth-buffered rasteriser (DepthRaster). Ground-level models are painted
// first, by layer; everything standing is drawn with depth, so that no face ever shows through a
// nearer one; translucent faces follow, farthest first; the text of signs is laid on their boards.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Visual.h"
#include "render/DepthRaster.h"
#include "render/ModelMesh.h"
#include "render/Projection.h"
#include "render/WorldModels.h"

struct SDL_PixelFormat;

namespace fc {

class Scene;
class FontLibrary;

// Where the world is drawn: 32-bit pixels of a format with its alpha, if any, in the top byte.
struct WorldTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  // bytes
  const SDL_PixelFormat* format = nullptr;
  // Pixels painted over after the world whatever it leaves there: only the ground kept as a picture is
  // drawn into them, so that the picture stays whole.
  DepthRaster::Rect hidden;
};

class WorldRenderer {
 public:
  explicit WorldRenderer(FontLibrary& fonts) : fonts_(fonts) {
    pumpMark_.model = "space_pump";
    buildingMark_.model = "space_building";
  }
  // Draws the scene as the camera sees it over the whole target; with no camera only fills it with
  // `background`.
  void Draw(const Scene& scene, int screenW, int screenH, Color background, const WorldTarget& target);
  std::size_t TrianglesDrawn() const { return trianglesDrawn_; }
  std::uint64_t PixelsTested() const { return raster_.PixelsTested(); }
  WorldModels& Models() { return models_; }

  // The ground layer's picture is kept and copied while nothing it is drawn from changes (on by
  // default; tests draw without it to compare).
  void KeepGround(bool keep) {
    keepGround_ = keep;
    groundKept_ = false;
  }
  // The frames that copied the kept ground instead of painting it.
  std::uint64_t GroundCopies() const { return groundCopies_; }

  // Whether the renderer can draw into pixels of this format.
  static bool CanDrawInto(const SDL_PixelFormat* format);
  // The colour a face of `mesh` shows for `visual` (null for a parking-space mark): its paint, shaded by
  // the light on its normal (turned by `rotation` into the world), with its alpha.
  static Color FaceColor(const ModelMesh& mesh, const MeshTri& t, const Visual* visual, Quat rotation);

 private:
  struct Item {
    const Visual* visual;  // null for a parking-space mark
    const ModelMesh* mesh;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    float height;
    int layer;
    std::uint32_t skip = 0;  // leading triangles already drawn by filling the screen
    std::uint32_t seq = 0;   // the order it was found in
  };
  struct Translucent {
    float depth;
    DepthRaster::Corner a, b, c;
    std::uint32_t color;
    int alpha;
  };
  // The text of a sign as coverage, rendered once for its size.
  struct SignText {
    std::string text;
    int px;
    int w, h;
    std::vector<std::uint8_t> coverage;
    std::uint64_t lastUse;
  };
  bool CoversScreen(const Item& item, const Projection& proj, int w, int h);
  void Collect(const Scene& scene);
  // Whether any of a model is on the screen, and whether its faces all lie under a panel of the UI
  // (what is hidden); where they are drawn, its vertices are projected into screen_ and depth_.
  enum class Seen { No, Hidden, Yes };
  Seen Project(const Item& item, const Projection& proj);
  void DrawItem(const Item& item, const Projection& proj);
  // Its faces, projected.
  void DrawFaces(const Item& item, const Projection& proj);
  void DrawLabel(const Item& item, const MeshLabel& label, const Projection& proj);
  const SignText* TextOf(const std::string& text, int px);
  std::uint32_t Pack(Color c) const;

  FontLibrary& fonts_;
  WorldModels models_;
  DepthRaster raster_;
  const SDL_PixelFormat* format_ = nullptr;
  Visual pumpMark_, buildingMark_;  // the looks of parking-space marks
  std::vector<Item> flats_, solids_;
  std::vector<Vec2> screen_;
  std::vector<float> depth_;
  std::vector<Translucent> translucent_;
  std::vector<SignText> signs_;
  std::uint64_t signClock_ = 0;
  float nearest_ = 0, farthest_ = 0;
  std::size_t trianglesDrawn_ = 0;
  int screenW_ = 0, screenH_ = 0;

  // The ground layer (the screen cleared, then the flat models painted by layer) is the same picture
  // frame after frame while the camera and every flat model stay as they are, and nothing of it
  // depends on what stands on it: flat faces are painted without depth, and the depth buffer holds
  // nothing of this frame yet. So the picture is kept once two frames in a row drew it from the same
  // things, and copied while they stay so.
  struct GroundPart {
    const Visual* visual;
    const ModelMesh* mesh;
    Vec3 position, scale, size;
    Quat rotation;
    float height;
    int layer, variant;
    std::uint32_t skip;
    Color color, accent;
    std::string model, label;
  };
  struct GroundKey {
    Projection proj{{}, {}, 1, 1, 1};
    int w = 0, h = 0;
    std::uint32_t clear = 0;
    const SDL_PixelFormat* format = nullptr;
    std::vector<GroundPart> parts;
  };
  // What this frame's ground is drawn from; false when it cannot be kept (a model among the flat ones
  // drawn with depth).
  bool GroundOf(const Projection& proj, std::uint32_t clear, GroundKey& key) const;
  static bool Same(const GroundKey& a, const GroundKey& b);
  bool keepGround_ = true, groundKept_ = false;
  GroundKey groundNow_, groundLast_, groundKey_;
  std::vector<std::uint32_t> ground_;  // w x h pixels
  std::size_t groundTriangles_ = 0;
  std::uint64_t groundCopies_ = 0;
};

}  // namespace fc
