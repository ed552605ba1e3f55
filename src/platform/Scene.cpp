#include "platform/Scene.h"

#include <algorithm>
#include <iterator>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace fc {

namespace {
// Every list holds an entry once. It is looked for from the back: what goes is mostly a car, made
// long after the hundreds of objects of the scene itself.
template <class V, class T>
void EraseOne(V& v, T* p) {
  auto it = std::find(v.rbegin(), v.rend(), p);
  if (it != v.rend()) v.erase(std::next(it).base());
}
const std::vector<Component*> kNoComponents;
}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Children before parents within a root; roots in reverse order of creation.
  while (!roots_.empty()) {
    std::unique_ptr<SceneObject> r = std::move(roots_.back());
    roots_.pop_back();
    Destroy(std::move(r));
  }
}

SceneObject& Scene::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(*this, nullptr, std::move(name), false));
  return *roots_.back();
}

void Scene::Index(SceneObject* o) {
  ++tagsOrActivity_;
  byName_[o->name_].push_back(o);
  if (!o->tag_.empty()) byTag_[o->tag_].push_back(o);
  byId_[o->id_] = o;
}

void Scene::Unindex(SceneObject* o) {
  ++tagsOrActivity_;
  auto n = byName_.find(o->name_);
  if (n != byName_.end()) {
    EraseOne(n->second, o);
    if (n->second.empty()) byName_.erase(n);
  }
  if (!o->tag_.empty()) {
    auto t = byTag_.find(o->tag_);
    if (t != byTag_.end()) {
      EraseOne(t->second, o);
      if (t->second.empty()) byTag_.erase(t);
    }
  }
  byId_.erase(o->id_);
}

std::vector<Component*>* Scene::TypeList(Component* c, bool make) {
  const std::type_info& type = typeid(*c);
  // A registered type's info stands for its type id (the registry finds the one by the other).
  const TypeInfo* info = c->type_ && c->type_->type == type ? c->type_ : nullptr;
  if (info)
    if (auto known = listOf_.find(info); known != listOf_.end()) return known->second;
  std::vector<Component*>* list = nullptr;
  if (make) {
    list = &byType_[type];
  } else if (auto it = byType_.find(type); it != byType_.end()) {
    list = &it->second;
  }
  if (info && list) listOf_.emplace(info, list);
  return list;
}

void Scene::IndexComponent(Component* c) {
  const std::type_info& type = typeid(*c);
  TypeList(c, true)->push_back(c);
  if (c->wantsFrames_) frameList_.push_back(c);
  if (c->wantsAnimation_)
    animationList_.push_back({c, type == typeid(Animator) ? static_cast<Animator*>(c) : nullptr});
}

void Scene::UnindexComponent(Component* c) {
  if (std::vector<Component*>* list = TypeList(c, false)) EraseOne(*list, c);
  RemoveFromLists(c);
}

void Scene::RemoveFromLists(Component* c) {
  if (c->wantsFrames_) EraseOne(frameList_, c);
  if (c->wantsAnimation_) {
    auto it = std::find_if(animationList_.rbegin(), animationList_.rend(),
                           [c](const Animated& a) { return a.component == c; });
    if (it != animationList_.rend()) animationList_.erase(std::next(it).base());
  }
  if (c->pendingStart_) EraseOne(pendingStarts_, c);
}

const std::vector<Component*>& Scene::ComponentsOf(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? kNoComponents : it->second;
}

SceneObject* Scene::FindActive(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    SceneObject* o = FindPath(name);
    return o && o->ActiveInHierarchy() ? o : nullptr;
  }
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->ActiveInHierarchy() && o->live_) return o;
  return nullptr;
}

SceneObject* Scene::FindAny(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
}

SceneObject* Scene::FindPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name_ != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<SceneObject*> out;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (SceneObject* o : it->second)
    if (includeInactive || o->ActiveInHierarchy()) out.push_back(o);
  return out;
}

bool Scene::AnyActiveWithTag(std::string_view tag) const {
  // (Looks start at 0 and the count at 1 once any object exists, so an unused look never answers.)
  for (const TagLook& look : tagLooks_)
    if (look.at == tagsOrActivity_ && look.tag == tag) return look.any;
  auto it = byTag_.find(std::string(tag));
  bool any = it != byTag_.end() && std::any_of(it->second.begin(), it->second.end(),
                                               [](SceneObject* o) { return o->ActiveInHierarchy(); });
  TagLook& look = tagLooks_[nextTagLook_];
  nextTagLook_ = (nextTagLook_ + 1) % std::size(tagLooks_);
  look.tag = tag;
  look.at = tagsOrActivity_;
  look.any = any;
  return any;
}

void Scene::MakeLive(SceneObject& root) {
  MakeLive(std::vector<SceneObject*>{&root});
}

void Scene::MakeAllLive() {
  std::vector<SceneObject*> roots;
  for (auto& r : roots_) roots.push_back(r.get());
  MakeLive(roots);
}

void Scene::MakeLive(const std::vector<SceneObject*>& roots) {
  // Everything becomes live first, so that a creation step that shows another object of the same tree
  // runs that object's creation at once, as it would in a running scene.
  std::vector<SceneObject*> order;
  auto collect = [&](auto& self, SceneObject* o) -> void {
    o->live_ = true;
    order.push_back(o);
    for (auto& c : o->children_) self(self, c.get());
  };
  for (SceneObject* r : roots) collect(collect, r);
  for (SceneObject* o : order)
    if (o->activeInHierarchy_ && !o->removed_) o->Activate();
}

void Scene::ScheduleStart(Component* c) {
  c->pendingStart_ = true;
  pendingStarts_.push_back(c);
  startsMayRun_ = true;
}

void Scene::RunPendingStarts() {
  // Starts that schedule further starts (by showing objects) run in the same pass, before any frame step.
  // The lists keep their room from frame to frame, so a frame allocates nothing here.
  if (!startsMayRun_) return;
  startsMayRun_ = false;
  std::vector<Component*>& waiting = startsWaiting_;
  waiting.clear();
  for (int pass = 0; pass < 16 && !pendingStarts_.empty(); ++pass) {
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      if (!c->object_->ActiveInHierarchy()) {
        waiting.push_back(c);
        continue;
      }
      c->pendingStart_ = false;
      c->started_ = true;
      engine_.Guard(c, "start step", [c] { c->OnStart(); });
    }
  }
  pendingStarts_.insert(pendingStarts_.end(), waiting.begin(), waiting.end());
}

void Scene::RunFrameSteps() {
  // A component's steps asleep were found to have nothing to do at this frame's length of time; a frame
  // of another length wakes them all.
  const float dt = engine_.DeltaTime();
  if (!SameBits(dt, sleptDt_)) {
    for (Component* c : frameList_) c->WakeUp();
    sleptDt_ = dt;
  }
  const std::int64_t frame = engine_.FrameCount();
  for (std::size_t i = 0; i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (c->sleepUntil_ > frame) {
      if (*c->sleepWatch_ == c->sleepValue_) continue;
      c->WakeUp();
    }
    if (c->started_ && c->object_->ActiveInHierarchy()) engine_.Guard(c, "frame step", [c] { c->OnFrame(); });
  }
}

void Scene::RunAnimation(float deltaSeconds) {
  for (std::size_t i = 0; i < animationList_.size(); ++i) {
    Component* c = animationList_[i].component;
    Animator* animator = animationList_[i].animator;
    if (!c->created_ || !c->object_->ActiveInHierarchy()) continue;
    if (animator) {
      // What OnAnimate does, without the call: a quiet frame throws nothing and changes no list, and
      // needs no guard until its hooks are told.
      float prev = 0;
      Animator::Quiet quiet = animator->QuietFrame(deltaSeconds, prev);
      if (quiet == Animator::Quiet::Done) continue;
      if (quiet == Animator::Quiet::Hooks) {
        engine_.Guard(c, "animation", [animator, prev] { animator->QuietFrameWithHooks(prev); });
        continue;
      }
    }
    engine_.Guard(c, "animation", [c, deltaSeconds] { c->OnAnimate(deltaSeconds); });
  }
}

void Scene::BroadcastPause(bool paused) {
  std::vector<Component*> all;
  for (auto& [type, list] : byType_)
    for (Component* c : list)
      if (c->created_ && c->IsActive()) all.push_back(c);
  // A stable order: by object creation, then component order.
  std::stable_sort(all.begin(), all.end(),
                   [](Component* a, Component* b) { return a->Object().Id() < b->Object().Id(); });
  for (Component* c : all) engine_.Guard(c, "pause handler", [c, paused] { c->OnAppPause(paused); });
}

void Scene::Remove(SceneObject* object) {
  if (!object || object->removed_) return;
  auto mark = [](auto& self, SceneObject* o) -> void {
    o->removed_ = true;
    for (auto& c : o->children_) self(self, c.get());
  };
  mark(mark, object);
  removals_.push_back(object->id_);
}

void Scene::Discard(SceneObject* o) {
  auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
  if (it == siblings.end()) return;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  siblings.erase(it);
  Destroy(std::move(owned));
}

void Scene::ProcessRemovals() {
  while (!removals_.empty()) {
    std::vector<std::uint64_t> batch;
    batch.swap(removals_);
    for (std::uint64_t id : batch) {
      SceneObject* o = ById(id);
      if (!o) continue;  // went with an ancestor already
      std::unique_ptr<SceneObject> owned;
      auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
      if (it == siblings.end()) continue;
      owned = std::move(*it);
      siblings.erase(it);
      Destroy(std::move(owned));
    }
  }
}

RayWorld& Scene::Rays() const {
  if (!rays_) rays_ = std::make_unique<RayWorld>();
  return *rays_;
}

void Scene::Destroy(std::unique_ptr<SceneObject> o) {
  NoteChange();
  // Children go first, so a component's removal step still sees its parent.
  while (!o->children_.empty()) {
    std::unique_ptr<SceneObject> c = std::move(o->children_.back());
    o->children_.pop_back();
    Destroy(std::move(c));
  }
  for (auto& c : o->components_) {
    Component* comp = c.get();
    if (comp->enabledNow_) {
      comp->enabledNow_ = false;
      engine_.Guard(comp, "deactivation", [comp] { comp->OnDeactivate(); });
    }
    if (comp->created_) engine_.Guard(comp, "removal", [comp] { comp->OnRemove(); });
    engine_.GetScheduler().KillOwnedBy(comp);
    UnindexComponent(comp);
  }
  Unindex(o.get());
  // Components are freed before the object, in reverse order, with nothing left pointing at them.
  while (!o->components_.empty()) o->components_.pop_back();
}

}  // namespace fc
