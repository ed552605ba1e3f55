#include "platform/SceneBuilder.h"

#include <vector>

#include "platform/Engine.h"

namespace fc {

namespace {

struct Pending {
  Component* component;
  const nlohmann::json* fields;
  SceneObject* object;
};

class Builder final : public ResolveContext {
 public:
  Builder(Engine& engine, Scene& scene, std::string source, SceneObject* copyRoot)
      : engine_(engine),
        scene_(scene),
        source_(std::move(source)),
        copyRoot_(copyRoot),
        text_(engine.Text()) {}

  SceneObject* Resolve(std::string_view path) override {
    if (copyRoot_) {
      if (path.empty()) return copyRoot_;
      return copyRoot_->Find(path);
    }
    return scene_.FindPath(path);
  }
  const TextContext& Text() const override { return text_; }

  [[noreturn]] void Fail(const SceneObject* o, const std::string& what) const {
    throw SceneError(source_ + ": object '" + (o ? o->Path() : std::string("?")) + "': " + what);
  }

  SceneObject& BuildObject(const nlohmann::json& j, SceneObject* parent) {
    if (!j.is_object()) throw SceneError(source_ + ": an object must be a JSON object, got " + j.dump());
    std::string name = j.value("name", std::string("Object"));
    SceneObject& o = parent ? parent->CreateChild(name, false) : scene_.CreateRoot(name);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      try {
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "tag") {
          o.SetTag(v.get<std::string>());
        } else if (key == "active") {
          o.SetActive(v.get<bool>());
        } else if (key == "position") {
          o.GetTransform().SetLocalPosition(FieldTraits<Vec3>::FromJson(v, *this));
        } else if (key == "rotation") {
          o.GetTransform().SetLocalEuler(FieldTraits<Vec3>::FromJson(v, *this));
        } else if (key == "scale") {
          o.GetTransform().SetLocalScale(FieldTraits<Vec3>::FromJson(v, *this));
        } else {
          Fail(&o, "unknown object property '" + key + "'");
        }
      } catch (const nlohmann::json::exception& e) {
        Fail(&o, "property '" + key + "': " + e.what());
      } catch (const FieldError& e) {
        Fail(&o, "property '" + key + "': " + e.what());
      }
    }
    if (auto c = j.find("components"); c != j.end()) {
      if (!c->is_array()) Fail(&o, "\"components\" must be a list");
      for (const auto& cj : *c) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          Fail(&o, "each component needs a \"type\" text");
        std::string type = cj["type"].get<std::string>();
        Component* comp = nullptr;
        if (type == "Transform") {
          comp = &o.GetTransform();
        } else {
          const TypeInfo* info = engine_.GetRegistry().Find(type);
          if (!info) Fail(&o, "unknown component type '" + type + "'");
          if (!info->create) Fail(&o, "component type '" + type + "' cannot be placed in a scene");
          comp = &o.AddComponent(info->create());
        }
        pending_.push_back({comp, &cj, &o});
      }
    }
    if (auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) Fail(&o, "\"children\" must be a list");
      for (const auto& cj : *ch) BuildObject(cj, &o);
    }
    return o;
  }

  void SetFields() {
    for (const Pending& p : pending_) {
      const TypeInfo* info = p.component->Type();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == "type") continue;
        const FieldAccess* f = info ? info->Field(it.key()) : nullptr;
        if (!f) Fail(p.object, "component " + p.component->TypeName() + " has no field '" + it.key() + "'");
        try {
          f->SetJson(*p.component, it.value(), *this);
        } catch (const FieldError& e) {
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        } catch (const std::exception& e) {
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        }
      }
    }
  }

  void SetCopyRoot(SceneObject* root) { copyRoot_ = root; }

 private:
  Engine& engine_;
  Scene& scene_;
  std::string source_;
  SceneObject* copyRoot_;
  TextContext text_;
  std::vector<Pending> pending_;
};

}  // namespace

std::unique_ptr<Scene> SceneBuilder::BuildScene(Engine& engine, const std::string& name,
                                                const nlohmann::json& doc) {
  std::string source = "scene " + name;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(source + ": the file must hold {\"objects\": [...]}");
  auto scene = std::make_unique<Scene>(engine, name);
  Builder b(engine, *scene, source, nullptr);
  try {
    for (const auto& o : doc["objects"]) b.BuildObject(o, nullptr);
    b.SetFields();
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong JSON type where the builder reads it ("name": [...]) is a bad file too.
    throw SceneError(source + ": " + e.what());
  }
  return scene;
}

SceneObject* SceneBuilder::BuildCopy(Engine& engine, Scene& scene, const nlohmann::json& doc,
                                     SceneObject* parent, std::string_view source) {
  Builder b(engine, scene, "template " + std::string(source), nullptr);
  SceneObject* root = nullptr;
  try {
    root = &b.BuildObject(doc, parent);
    b.SetCopyRoot(root);
    b.SetFields();
  } catch (const nlohmann::json::exception& e) {
    if (root) scene.Discard(root);
    throw SceneError("template " + std::string(source) + ": " + e.what());
  } catch (...) {
    if (root) scene.Discard(root);
    throw;
  }
  return root;
}

}  // namespace fc
