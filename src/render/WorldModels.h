#pragma once
// The catalogue of world models: what each Visual.model looks like. Meshes are built the first time a
// model, variant and size are seen and kept for every later frame.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Visual.h"
#include "render/ModelMesh.h"

namespace fc {

class WorldModels {
 public:
  const ModelMesh& Get(const Visual& v);
  std::size_t CachedCount() const { return meshes_.size(); }

  // The look of car `variant` (1..22): its body shape and its colour.
  struct CarLook {
    int shape;
    Color body;
    Color trim;
  };
  static CarLook CarLookOf(int variant);
  static constexpr int kCarLooks = 22;
  // The mark of a parking space: its size across and along the car, as the parent model parks it.
  static void SpaceMark(ModelMesh& m, Vec3 at, bool alongZ);

  static std::unique_ptr<ModelMesh> Build(const std::string& model, int variant, Vec3 size);

 private:
  std::unordered_map<std::string, std::unique_ptr<ModelMesh>> meshes_;
  std::string key_;  // reused to look meshes up without allocating
};

}  // namespace fc
