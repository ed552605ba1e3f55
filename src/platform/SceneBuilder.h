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

// A template worked out once for its many copies (the road spawns several cars a second): the objects to
// make, their component types and fields found in the registry, and every value that its JSON alone
// decides already converted. Copies built from it are the copies built from the JSON, made in the same
// order with the same values.
class CompiledTemplate;

class SceneBuilder {
 public:
  // A whole scene from {"objects": [...]}; nothing is live yet. Throws SceneError.
  static std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name,
                                           const nlohmann::json& doc);
  // A copy of a template object under `parent` (a root when null); not live yet. Throws SceneError.
  static SceneObject* BuildCopy(Engine& engine, Scene& scene, const nlohmann::json& doc, SceneObject* parent,
                                std::string_view source);

  // The template worked out, or null when the JSON has a fault that building it would report (copies of
  // it are then built from the JSON, which says what is wrong). Needs the engine's registry to stay
  // unchanged from now on; keeps nothing of `doc`.
  static std::shared_ptr<const CompiledTemplate> Compile(const Engine& engine, const nlohmann::json& doc);
  // The same copy as BuildCopy from the JSON the template was worked out of, errors included.
  static SceneObject* BuildCompiledCopy(Engine& engine, Scene& scene, const CompiledTemplate& compiled,
                                        SceneObject* parent, std::string_view source);
};

}  // namespace fc
