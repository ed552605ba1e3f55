/*
 * Builds scene objects with their components and field values, either a whole scene from JSON or
 * one copy of a template under a given parent. Building has two phases: objects, their properties
 * and components are made first, and the components' fields are set afterwards, so a field may
 * refer to an object that comes later in the document. A template can also be compiled once into a
 * tree of looked-up types and converted values, from which copies are then made. The two builders
 * are also the context that field readers resolve object paths through. Making the result live is
 * a separate step, done by Scene.
 */
#include "platform/SceneBuilder.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace fc {

namespace {

// A component whose fields wait for the second phase. The `fields` pointer goes into the caller's
// JSON document, which must therefore stay alive and unchanged until SetFields is done; `object`
// serves the error messages.
struct Pending {
  Component* component;
  const nlohmann::json* fields;
  SceneObject* object;
};

// One instance serves one scene or one copy: the pending list and the first object are never
// reset, so a second use would set the earlier fields again.
class Builder final : public ResolveContext {
 public:
  Builder(Engine& engine, Scene& scene, std::string source, SceneObject* copyRoot)
      : engine_(engine),
        scene_(scene),
        source_(std::move(source)),
        copyRoot_(copyRoot),
        text_(engine.Text()) {}

  // With a copy root, paths start below it and the empty path is the root itself, so a copy refers
  // to its own objects. Without one, the path starts with the name of a scene root:
  // "BuildingCanvas/Pumps" finds the root "BuildingCanvas", then searches "Pumps" from there.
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

  // Makes one object and then its subtree, parent before children, and queues the component fields
  // instead of setting them. An exception leaves what was built so far in the scene; cleaning up
  // is up to the caller.
  SceneObject& BuildObject(const nlohmann::json& j, SceneObject* parent) {
    if (!j.is_object()) throw SceneError(source_ + ": an object must be a JSON object, got " + j.dump());
    // The default stands in only for a missing name. A name of another JSON type throws out of
    // here as a JSON exception, which the callers turn into a SceneError.
    std::string name = j.value("name", std::string("Object"));
    SceneObject& o = parent ? parent->CreateChild(name, false) : scene_.CreateRoot(name);
    // Parents are made before their children, so for a copy this is the top of the tree, and
    // discarding it takes everything below along.
    if (!first_) first_ = &o;
    // By default nlohmann::json keeps keys sorted, so properties are applied in the order active,
    // position, rotation, scale, tag, whatever their order in the text.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      try {
        // These three are handled outside the loop. Other unknown keys are refused below, so a
        // misspelt property is reported rather than ignored.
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
        // A number given for "active" ends here: get<bool> throws a type error, and the message
        // gains the object's path and the property's name.
        Fail(&o, "property '" + key + "': " + e.what());
      } catch (const FieldError& e) {
        Fail(&o, "property '" + key + "': " + e.what());
      }
    }
    if (auto c = j.find("components"); c != j.end()) {
      if (!c->is_array()) Fail(&o, "\"components\" must be a list");
      for (const auto& cj : *c) {
        // The order of the tests matters: operator[] on a const JSON object requires the key to
        // exist, so contains must come first.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          Fail(&o, "each component needs a \"type\" text");
        std::string type = cj["type"].get<std::string>();
        Component* comp = nullptr;
        // The object already has its Transform, so this entry only supplies fields for the
        // existing one and adds no component.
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

  // Runs once all objects and components exist. Components are taken in the order they were
  // queued, a parent's before its children's, and the first bad field stops the build.
  void SetFields() {
    for (const Pending& p : pending_) {
      const TypeInfo* info = p.component->Type();
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        if (it.key() == "type") continue;
        // A component without type information counts as having no fields: an entry holding only
        // "type" passes, while one more key fails.
        const FieldAccess* f = info ? info->Field(it.key()) : nullptr;
        if (!f) Fail(p.object, "component " + p.component->TypeName() + " has no field '" + it.key() + "'");
        try {
          f->SetJson(*p.component, it.value(), *this);
        } catch (const FieldError& e) {
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        } catch (const std::exception& e) {
          // Other standard exceptions from a setter get the same wording, so they too leave as a
          // SceneError naming the object, component and field.
          Fail(p.object, p.component->TypeName() + "." + it.key() + ": " + e.what());
        }
      }
    }
  }

  // Must come before SetFields when building a copy; until then Resolve searches from the scene's
  // roots.
  void SetCopyRoot(SceneObject* root) { copyRoot_ = root; }
  // The first object made: the copy's root from the moment it exists, before its building returns.
  SceneObject* First() const { return first_; }

 private:
  Engine& engine_;
  Scene& scene_;
  std::string source_;
  SceneObject* copyRoot_;
  TextContext text_;
  std::vector<Pending> pending_;
  SceneObject* first_ = nullptr;
};

}  // namespace

// A template's JSON with types and fields already looked up and plain values converted. It keeps
// no pointer into the source document, but it does point at type and field entries of the
// registry, which must outlive it. Copies only read it, so one instance can serve many.
class CompiledTemplate {
 public:
  // An object property of the JSON, in the order of its keys.
  struct Property {
    // The kind decides which one member counts: `tag`, `active` or, for the last three, `vector`.
    // The others keep their defaults.
    enum class Kind { kTag, kActive, kPosition, kRotation, kScale };
    Kind kind = Kind::kTag;
    std::string tag;
    bool active = true;
    Vec3 vector;
  };
  // NOLINTNEXTLINE(bugprone-exception-escape): only a failed allocation inside nlohmann::json's destructor
  struct Field {
    const FieldAccess* access = nullptr;
    std::string key;  // for messages
    // Null for a value that must be read for each copy (a reference, a decimal number): from `json`.
    std::unique_ptr<const PreparedValue> value;
    // A copy of the value, so the source document may go away after compiling; it stays null when
    // `value` is set.
    nlohmann::json json;
  };
  struct Part {
    const TypeInfo* make = nullptr;  // null: the object's own Transform, which every object has
    const TypeInfo* type = nullptr;  // the component's type as adding it would find it
    std::vector<Field> fields;
  };
  struct Object {
    std::string name;
    std::vector<Property> properties;
    std::vector<Part> parts;
    std::vector<Object> children;
  };

  Object root;
  // Component entries in the whole tree, "Transform" entries included; it sizes the list of
  // pending fields when a copy is built.
  std::size_t partCount = 0;
};

namespace {

// Converting a plain value looks no object up and reads no locale.
class NoObjects final : public ResolveContext {
 public:
  // While a template is compiled there is no copy yet, so there is no object a path could mean.
  SceneObject* Resolve(std::string_view) override { return nullptr; }
  const TextContext& Text() const override { return text_; }

 private:
  TextContext text_;
};

// Walks the JSON as Builder::BuildObject and SetFields do; false wherever they would fail, so that a
// broken template is still built from its JSON and reported as before.
bool CompileObject(const Registry& registry, const nlohmann::json& j, CompiledTemplate::Object& out,
                   std::size_t& parts) {
  using Kind = CompiledTemplate::Property::Kind;
  NoObjects plain;
  if (!j.is_object()) return false;
  out.name = j.value("name", std::string("Object"));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "name" || key == "components" || key == "children") continue;
    CompiledTemplate::Property p;
    if (key == "tag") {
      p.kind = Kind::kTag;
      // A value of the wrong type does not return false here but throws; Compile turns both
      // outcomes into null.
      p.tag = v.get<std::string>();
    } else if (key == "active") {
      p.kind = Kind::kActive;
      p.active = v.get<bool>();
    } else if (key == "position" || key == "rotation" || key == "scale") {
      p.kind = key == "position" ? Kind::kPosition : key == "rotation" ? Kind::kRotation : Kind::kScale;
      p.vector = FieldTraits<Vec3>::FromJson(v, plain);
    } else {
      return false;
    }
    // Kept in the order of the JSON keys, so a compiled copy calls the setters in the same order
    // as Builder.
    out.properties.push_back(std::move(p));
  }
  if (auto c = j.find("components"); c != j.end()) {
    if (!c->is_array()) return false;
    for (const auto& cj : *c) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) return false;
      const auto& type = cj["type"].get_ref<const std::string&>();
      CompiledTemplate::Part part;
      if (type == "Transform") {
        part.type = registry.FindByType(typeid(Transform));
      } else {
        part.make = registry.Find(type);
        if (!part.make || !part.make->create) return false;
        // What create makes is exactly the registered type.
        part.type = registry.FindByType(part.make->type);
      }
      for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == "type") continue;
        // A type the registry does not find by its type id is accepted as long as the entry has no
        // fields to set.
        const FieldAccess* f = part.type ? part.type->Field(it.key()) : nullptr;
        if (!f) return false;
        CompiledTemplate::Field field;
        field.access = f;
        field.key = it.key();
        // A null result means the value depends on the copy or its text context. Its JSON is then
        // kept and read again in CopyBuilder::SetFields.
        field.value = f->Prepare(it.value(), plain);
        if (!field.value) field.json = it.value();
        part.fields.push_back(std::move(field));
      }
      out.parts.push_back(std::move(part));
      ++parts;
    }
  }
  if (auto ch = j.find("children"); ch != j.end()) {
    if (!ch->is_array()) return false;
    // The reference to the new child stays valid during the recursion, which grows only that
    // child's own lists. A failure leaves a half-filled child in `out`, but Compile then drops the
    // whole tree.
    for (const auto& cj : *ch)
      if (!CompileObject(registry, cj, out.children.emplace_back(), parts)) return false;
  }
  return true;
}

// Builds a copy from a compiled template in the steps and order of Builder: every object with its
// properties and components first, then every field.
class CopyBuilder final : public ResolveContext {
 public:
  CopyBuilder(Engine& engine, Scene& scene, std::string_view source, std::size_t parts)
      : scene_(scene), source_(source), text_(engine.Text()) {
    pending_.reserve(parts);
  }

  // Follows the same rules as Builder::Resolve, so a reference means the same object whichever way
  // the copy is built.
  SceneObject* Resolve(std::string_view path) override {
    if (!root_) return scene_.FindPath(path);
    if (path.empty()) return root_;
    return root_->Find(path);
  }
  const TextContext& Text() const override { return text_; }

  // Unlike Builder::Fail this needs a non-null object, which the pending entries always have.
  [[noreturn]] void Fail(const SceneObject* o, const std::string& what) const {
    throw SceneError("template " + std::string(source_) + ": object '" + o->Path() + "': " + what);
  }

  // Does no checking of keys or types, because CompileObject has already refused templates that
  // would need it. The order of creation is that of Builder::BuildObject.
  SceneObject& BuildObject(const CompiledTemplate::Object& t, SceneObject* parent) {
    using Kind = CompiledTemplate::Property::Kind;
    SceneObject& o = parent ? parent->CreateChild(t.name, false) : scene_.CreateRoot(t.name);
    if (!first_) first_ = &o;
    // Two parts ask for room for 3 components. If one of them is the "Transform" entry, nothing is
    // added for it and one place stays unused.
    o.ReserveComponents(1 + t.parts.size());  // its Transform and the parts: room made once
    for (const CompiledTemplate::Property& p : t.properties) {
      switch (p.kind) {
        case Kind::kTag:
          o.SetTag(p.tag);
          break;
        case Kind::kActive:
          o.SetActive(p.active);
          break;
        case Kind::kPosition:
          o.GetTransform().SetLocalPosition(p.vector);
          break;
        case Kind::kRotation:
          o.GetTransform().SetLocalEuler(p.vector);
          break;
        case Kind::kScale:
          o.GetTransform().SetLocalScale(p.vector);
          break;
      }
    }
    for (const CompiledTemplate::Part& part : t.parts) {
      // The type found while compiling is handed over with the new component; a null `make`
      // selects the Transform the object already has.
      Component* comp = part.make ? &o.AddComponent(part.make->create(), part.type) : &o.GetTransform();
      pending_.push_back({comp, &part, &o});
    }
    for (const CompiledTemplate::Object& child : t.children) BuildObject(child, &o);
    return o;
  }

  // Prepared values go straight onto the component. The rest are read from the kept JSON against
  // this copy's root, so references lead to this copy's own objects.
  void SetFields() {
    for (const Pending& p : pending_) {
      for (const CompiledTemplate::Field& f : p.part->fields) {
        try {
          if (f.value)
            f.value->SetOn(*p.component);
          else
            f.access->SetJson(*p.component, f.json, *this);
        } catch (const FieldError& e) {
          Fail(p.object, p.component->TypeName() + "." + f.key + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
          Fail(p.object, p.component->TypeName() + "." + f.key + ": " + e.what());
        } catch (const std::exception& e) {
          Fail(p.object, p.component->TypeName() + "." + f.key + ": " + e.what());
        }
      }
    }
  }

  void SetCopyRoot(SceneObject* root) { root_ = root; }
  SceneObject* First() const { return first_; }

 private:
  // The counterpart of Builder's list entry, pointing into the compiled template instead of JSON;
  // the template must outlive the builder.
  struct Pending {
    Component* component;
    const CompiledTemplate::Part* part;
    SceneObject* object;
  };
  Scene& scene_;
  // A view, not a copy: the caller's text must last as long as the builder, since Fail reads it.
  std::string_view source_;
  SceneObject* root_ = nullptr;
  TextContext text_;
  std::vector<Pending> pending_;
  SceneObject* first_ = nullptr;
};

}  // namespace

// The scene is owned by a local pointer until it is returned, so an exception destroys everything
// built so far and no Discard is needed. An empty "objects" list gives an empty scene.
std::unique_ptr<Scene> SceneBuilder::BuildScene(Engine& engine, const std::string& name,
                                                const nlohmann::json& doc) {
  std::string source = "scene " + name;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(source + ": the file must hold {\"objects\": [...]}");
  auto scene = std::make_unique<Scene>(engine, name);
  Builder b(engine, *scene, source, nullptr);
  try {
    // All roots are built before the fields are set once for the whole scene, so a field in the
    // first root can name an object under the last.
    for (const auto& o : doc["objects"]) b.BuildObject(o, nullptr);
    b.SetFields();
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong JSON type where the builder reads it ("name": [...]) is a bad file too.
    throw SceneError(source + ": " + e.what());
  }
  return scene;
}

namespace {

// A copy of `from` under `parent`, by a builder of the JSON or of the compiled template. A fault goes
// with everything built so far, also when it is found while the objects are made: no half-built copy
// stays behind in the scene.
template <class B, class From>
SceneObject* BuildCopyWith(B& b, Scene& scene, const From& from, SceneObject* parent,
                           std::string_view source) {
  // Stays null if BuildObject throws, which is why the handlers below ask the builder for its
  // first object instead.
  SceneObject* root = nullptr;
  try {
    root = &b.BuildObject(from, parent);
    // Has to stand between the two phases: without it the fields' paths would be searched from the
    // scene's roots and could miss this copy.
    b.SetCopyRoot(root);
    b.SetFields();
  } catch (const nlohmann::json::exception& e) {
    // There is no first object when the fault came before anything was made, such as a template
    // that is not a JSON object. Discard reads the object's parent, so it must not be given null.
    if (b.First()) scene.Discard(b.First());
    throw SceneError("template " + std::string(source) + ": " + e.what());
  } catch (...) {
    // A SceneError passes through unchanged, since its message already names the template.
    if (b.First()) scene.Discard(b.First());
    throw;
  }
  return root;
}

}  // namespace

// The returned pointer does not own the copy: the parent does, or the scene's list of roots when
// `parent` is null. Failure is reported by an exception, not by null.
SceneObject* SceneBuilder::BuildCopy(Engine& engine, Scene& scene, const nlohmann::json& doc,
                                     SceneObject* parent, std::string_view source) {
  Builder b(engine, scene, "template " + std::string(source), nullptr);
  return BuildCopyWith(b, scene, doc, parent, source);
}

// Null means the template cannot be compiled, without saying why; building it through BuildCopy
// gives the message.
std::shared_ptr<const CompiledTemplate> SceneBuilder::Compile(const Engine& engine,
                                                              const nlohmann::json& doc) {
  auto compiled = std::make_shared<CompiledTemplate>();
  try {
    if (!CompileObject(engine.GetRegistry(), doc, compiled->root, compiled->partCount)) return nullptr;
  } catch (const std::exception&) {
    return nullptr;  // a value of the wrong JSON type, or one that does not convert
  }
  return compiled;
}

// Ownership and failure are as for BuildCopy. The builder lives only for this call, so its view of
// `source` and its pointers into `compiled` do not outlast the arguments.
SceneObject* SceneBuilder::BuildCompiledCopy(Engine& engine, Scene& scene, const CompiledTemplate& compiled,
                                             SceneObject* parent, std::string_view source) {
  CopyBuilder b(engine, scene, source, compiled.partCount);
  return BuildCopyWith(b, scene, compiled.root, parent, source);
}

}  // namespace fc
