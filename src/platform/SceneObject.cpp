/*
 * Keeps the tree of scene objects, in which a parent owns its children and an object owns its
 * components, and runs component hooks as objects become active or inactive. SetActive changes one
 * flag, UpdateHierarchy carries the effect down the tree, and Activate or Deactivate calls the
 * hooks through Engine::Guard, on live objects only. Names, tags and components are kept in step
 * with the scene's indexes. Transforms store local values, and world values are worked out through
 * the parents on each call.
 */
#include "platform/SceneObject.h"

#include <atomic>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

SceneObject::SceneObject(Scene& scene, SceneObject* parent, std::string name, bool live)
    : scene_(&scene), parent_(parent), name_(std::move(name)), id_(nextId++) {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // A root has no parent to be live under, so it starts not live even when `live` is true.
  live_ = live && parent_ && parent_->live_;
  scene_->Index(this);
  // The transform's change counter, type and pointer are set before AddComponent, which may
  // already run hooks on it.
  auto t = std::make_unique<Transform>();
  t->sceneChanges_ = &scene.changes_;
  t->type_ = GetEngine().GetRegistry().TransformType();
  transform_ = t.get();
  AddComponent(std::move(t));
}

SceneObject::~SceneObject() = default;

Engine& SceneObject::GetEngine() const {
  return scene_->GetEngine();
}

void SceneObject::SetName(std::string name) {
  // The object leaves the index under its old name and returns under the new one, so the
  // assignment has to stay between the two calls.
  scene_->Unindex(this);
  name_ = std::move(name);
  scene_->Index(this);
}

void SceneObject::SetTag(std::string tag) {
  scene_->Unindex(this);
  tag_ = std::move(tag);
  scene_->Index(this);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->NoteChange();
  UpdateHierarchy(!parent_ || parent_->activeInHierarchy_);
}

void SceneObject::UpdateHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // A child whose own flag is off stays inactive whatever its parent does, so no hook runs for it.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) scene_->startsMayRun_ = true;
    ++scene_->tagsOrActivity_;
    if (live_) {
      if (now)
        Activate();
      else
        Deactivate();
    }
  }
  // A hook above may have changed this object's state again; children follow what it is now.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateHierarchy(activeInHierarchy_);
}

void SceneObject::Activate() {
  Engine& engine = GetEngine();
  // Indexing and rereading the size keep the loop valid when a hook adds components; it stops once
  // a hook deactivates the object.
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->enabledNow_) continue;
    // Both flags are set before their hooks run, so a nested Activate, as when a hook adds a
    // component, skips this one.
    c->enabledNow_ = true;
    if (!c->created_) {
      c->created_ = true;
      engine.Guard(c, "creation step", [c] { c->OnCreate(); });
    }
    // OnCreate may have deactivated the object, which clears enabledNow_; activation is then left
    // out.
    if (c->enabledNow_) engine.Guard(c, "activation", [c] { c->OnActivate(); });
    if (!c->started_ && !c->pendingStart_) scene_->ScheduleStart(c);
  }
}

void SceneObject::Deactivate() {
  Engine& engine = GetEngine();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->enabledNow_) continue;
    c->enabledNow_ = false;
    engine.Guard(c, "deactivation", [c] { c->OnDeactivate(); });
  }
}

// Takes one name per round: "HUD/Coins" finds child HUD, then Coins below it. The first child wins
// among equal names, and an empty path gives this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* SceneObject::GetByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  c->engine_ = &scene_->GetEngine();
  // Dereferencing gives typeid the component's dynamic type; a type set beforehand spares the
  // lookup.
  if (!c->type_) c->type_ = GetEngine().GetRegistry().FindByType(typeid(*c));
  components_.push_back(std::move(component));
  scene_->NoteChange();
  scene_->IndexComponent(c);
  if (live_ && activeInHierarchy_) Activate();
  return *c;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  component->type_ = type;
  return AddComponent(std::move(component));
}

SceneObject& SceneObject::CreateChild(std::string name, bool live) {
  children_.push_back(std::make_unique<SceneObject>(*scene_, this, std::move(name), live));
  return *children_.back();
}

// ----- Transform -----

Vec3 Transform::Position() const {
  SceneObject* p = Object().Parent();
  return p ? p->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  SceneObject* p = Object().Parent();
  if (!p) {
    localPosition_ = world;
    Changed();
    return;
  }
  const Transform& pt = p->GetTransform();
  // Undoes the parent's transform in reverse order: with an unrotated parent at x = 10 and scale
  // 2, world x = 14 gives 4, then local 2. An axis of zero scale gets 0 instead of a division by
  // zero.
  Vec3 rel = pt.Rotation().Inverse().Rotate(world - pt.Position());
  Vec3 s = pt.LossyScale();
  localPosition_ = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
  Changed();
}

Quat Transform::Rotation() const {
  SceneObject* p = Object().Parent();
  return p ? p->GetTransform().Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  SceneObject* p = Object().Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = p ? p->GetTransform().Rotation().Inverse() * world : world;
  Changed();
}

Vec3 Transform::LossyScale() const {
  SceneObject* p = Object().Parent();
  if (!p) return localScale_;
  Vec3 s = p->GetTransform().LossyScale();
  return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 s{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 mine = localRotation_.Rotate(s) + localPosition_;
  SceneObject* p = Object().Parent();
  return p ? p->GetTransform().TransformPoint(mine) : mine;
}

}  // namespace fc
