#pragma once
// A scene object: name, tag, active flag, parent and children, a transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

class Transform;

class SceneObject {
 public:
  SceneObject(Scene& scene, SceneObject* parent, std::string name, bool live);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  std::uint64_t Id() const { return id_; }

  // The object's own flag ("shown"), and whether it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating an object runs the creation steps of every component that becomes active for the
  // first time, at once, before this returns.
  void SetActive(bool active);
  bool Removed() const { return removed_; }

  SceneObject* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  // A path of direct-child names joined by "/" ("Popup/Result"); inactive children included.
  SceneObject* Find(std::string_view path) const;
  // Names from the scene root down to this object, joined by "/".
  std::string Path() const;

  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;
  Transform& GetTransform() const { return *transform_; }

  // The first component of exactly type T, or null.
  template <class T>
  T* Get() const {
    for (const auto& c : components_) {
      // A final type has no subclasses: the component is one exactly when its dynamic type is T, which
      // a comparison of type ids tells at a fraction of a dynamic_cast's cost (the game asks for its
      // places' components at every payment).
      if constexpr (std::is_final_v<T>) {
        const Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  // Components of type T on this object and every object below it (this object first, depth first).
  template <class T>
  std::vector<T*> GetInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  Component* GetByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Adds a component. On an object already active it runs its creation step at once.
  Component& AddComponent(std::unique_ptr<Component> component);
  // The same, for a builder that knows the component's registered type already (null: none).
  Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type);
  void ReserveComponents(std::size_t count) { components_.reserve(count); }
  template <class T, class... A>
  T& Add(A&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }

  // Creates a child (its own active flag set, like any new object). A live child of a live object runs
  // the lifecycle of each component added to it; the scene builder makes children that are not live
  // yet, so that their fields are set before anything runs.
  SceneObject& CreateChild(std::string name, bool live = true);

 private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->template CollectInChildren<T>(out, includeInactive);
  }
  void UpdateHierarchy(bool parentActive);
  void Activate();
  void Deactivate();

  Scene* scene_;
  SceneObject* parent_;
  std::string name_;
  std::string tag_;
  std::uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool live_ = false;  // part of a running scene (lifecycle runs); false while a scene or copy is built
  bool removed_ = false;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
};

// Every object's position, rotation and scale, relative to its parent.
class Transform final : public Component {
 public:
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    bool moved = !SameBits(p, localPosition_);
    localPosition_ = p;
    if (moved) Changed();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    bool turned = !SameBits(q, localRotation_);
    localRotation_ = q;
    if (turned) Changed();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    bool grown = !SameBits(s, localScale_);
    localScale_ = s;
    if (grown) Changed();
  }
  // The scene's change count at this transform's last change (setting the value it has, bit for bit, is
  // none): caches of world positions compare it
  // (with their parents') to tell whether the object has moved since.
  std::uint64_t Version() const { return version_; }

  // World position and rotation.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;
  Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
  // World point of a point given in this object's space.
  Vec3 TransformPoint(Vec3 local) const;

  // Shows (true) or hides (false) this object; for bindings in scene files.
  void SetObjectActive(bool active) { Object().SetActive(active); }

  // Euler angles of the local rotation, for scene files and scripts.
  Vec3 LocalEuler() const { return localRotation_.ToEuler(); }
  void SetLocalEuler(Vec3 e) {
    localRotation_ = Quat::Euler(e.x, e.y, e.z);
    Changed();
  }

 private:
  friend class SceneObject;
  // Moves the scene's change count on (Scene::NoteChange) and keeps it as this transform's version;
  // inline, for the animators set a car's position every frame.
  void Changed() { version_ = ++*sceneChanges_; }
  std::uint64_t* sceneChanges_ = nullptr;  // the scene's, set as the object is made
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
};

}  // namespace fc
