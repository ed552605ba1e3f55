#pragma once
// Draws the world: every active Visual of the scene as its model, projected through the main camera,
// ground-level models first (by layer), then everything standing, back to front.
#include <SDL.h>

#include <vector>

#include "platform/Visual.h"
#include "render/ModelMesh.h"
#include "render/Projection.h"
#include "render/ShapeBatch.h"
#include "render/WorldModels.h"

namespace fc {

class Scene;
class FontLibrary;

class WorldRenderer {
 public:
  WorldRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
      : renderer_(renderer), fonts_(fonts), batch_(renderer) {
    pumpMark_.model = "space_pump";
    buildingMark_.model = "space_building";
  }
  // Clears the screen and draws the scene as the camera sees it; with no camera only clears it to
  // `background`.
  void Draw(const Scene& scene, int screenW, int screenH, Color background);
  std::size_t TrianglesDrawn() const { return trianglesDrawn_; }
  WorldModels& Models() { return models_; }

 private:
  struct Item {
    const Visual* visual;  // null for a parking-space mark
    const ModelMesh* mesh;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    float depth;
    float height;
    int layer;
    std::uint32_t skip = 0;  // leading triangles already drawn by clearing the screen
  };
  bool CoversScreen(const Item& item, const Projection& proj, int w, int h);
  void Collect(const Scene& scene, const Projection& proj);
  void DrawItem(const Item& item, const Projection& proj);
  void DrawLabel(const Item& item, const MeshLabel& label, const Projection& proj);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  ShapeBatch batch_;
  WorldModels models_;
  Visual pumpMark_, buildingMark_;  // the looks of parking-space marks
  std::vector<Item> flats_, solids_;
  std::vector<Vec2> screen_;
  std::vector<float> depth_;
  struct Face {
    float depth;
    std::uint32_t tri;
    SDL_Color color;
  };
  std::vector<Face> faces_;
  std::size_t trianglesDrawn_ = 0;
  int screenW_ = 0, screenH_ = 0;
};

}  // namespace fc
