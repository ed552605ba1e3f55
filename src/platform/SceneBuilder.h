#pragma once
// Builds scene objects from the JSON of a scene file or a template.
//
//   { "name": "GameManager", "tag": "", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],   (local; rotation in degrees)
//     "components": [ { "type": "MainField", "CoinsField": "HUD/Coins", "PumpsBuldPrices": ["10 ", ...] } ],
//     "children": [ ... ] }
//
// A reference field takes an object path: from a root of the scene in scene files, from the template's
// own root in templates ("" is the root itself). Every field is set after every object of the file
// exists, so a reference may point forwards.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fc {

class Engine;
class Scene;
class SceneObject;

class SceneBuilder {
 public:
  // A whole scene from {"objects": [...]}; nothing is live yet. Throws SceneError.
  static std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name,
                                           const nlohmann::json& doc);
  // A copy of a template object under `parent` (a root when null); not live yet. Throws SceneError.
  static SceneObject* BuildCopy(Engine& engine, Scene& scene, const nlohmann::json& doc, SceneObject* parent,
                                std::string_view source);
};

}  // namespace fc
