#pragma once
// A loaded scene: its root objects, the lookups of the game, and the lifecycle lists the frame loop runs.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/SceneObject.h"

namespace fc {

class Animator;
class RayWorld;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  SceneObject& CreateRoot(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

  // The first object of that name that is active in the hierarchy; a name with "/" is a path from a root.
  SceneObject* FindActive(std::string_view name) const;
  // The first object of that name, active or not.
  SceneObject* FindAny(std::string_view name) const;
  // A path of names from a root ("BuildingCanvas/Pumps/Row_1"), inactive objects included.
  SceneObject* FindPath(std::string_view path) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag, bool includeInactive) const;
  bool AnyActiveWithTag(std::string_view tag) const;

  // Components of exactly type T, in creation order.
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (Component* c : ComponentsOf(typeid(T)))
      if (includeInactive || c->IsActive()) return static_cast<T*>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : ComponentsOf(typeid(T)))
      if (includeInactive || c->IsActive()) out.push_back(static_cast<T*>(c));
    return out;
  }
  const std::vector<Component*>& ComponentsOf(std::type_index type) const;

  // Marks the object (and everything below it) for removal at the end of the frame.
  void Remove(SceneObject* object);
  // Removes at once an object that never became live (a copy whose building failed).
  void Discard(SceneObject* object);
  std::size_t ObjectCount() const { return byId_.size(); }

  // Grows with every change that can move an object or take it into or out of the world: a transform
  // set, an object shown or hidden, a component added, an object removed. Caches of world positions
  // (the ray casts') hold while it stands still.
  std::uint64_t Changes() const { return changes_; }
  std::uint64_t NoteChange() { return ++changes_; }
  // The colliders as the ray casts see them, made on first use.
  RayWorld& Rays() const;
  SceneObject* ById(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }

  // ----- for the engine and the loader -----
  // Makes a freshly built tree live: creation steps for every active object in it.
  void MakeLive(SceneObject& root);
  void MakeAllLive();
  void RunPendingStarts();
  void RunFrameSteps();
  void RunAnimation(float deltaSeconds);
  void ProcessRemovals();
  void BroadcastPause(bool paused);
  void ScheduleStart(Component* c);

 private:
  friend class SceneObject;
  void Index(SceneObject* o);
  void Unindex(SceneObject* o);
  // byType_'s list for the component's type (made when `make`, else null when there is none).
  std::vector<Component*>* TypeList(Component* c, bool make);
  void IndexComponent(Component* c);
  void UnindexComponent(Component* c);
  void Destroy(std::unique_ptr<SceneObject> o);
  void RemoveFromLists(Component* c);
  void MakeLive(const std::vector<SceneObject*>& roots);

  Engine& engine_;
  std::string name_;
  std::uint64_t changes_ = 0;
  mutable std::unique_ptr<RayWorld> rays_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::unordered_map<std::string, std::vector<SceneObject*>> byName_;
  std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;
  std::unordered_map<std::type_index, std::vector<Component*>> byType_;
  // byType_'s lists by registered type, as found the first time: hashing a type id reads the type's whole
  // name, and every car adds and later removes five components. The lists stay where they are (a map's
  // elements never move) and none is erased while the scene lives.
  std::unordered_map<const TypeInfo*, std::vector<Component*>*> listOf_;
  std::vector<Component*> frameList_;
  float sleptDt_ = 0;  // the frames' length of time the sleeping frame steps were put to sleep in
  // What animates, in creation order; an animator beside it where the component is one, for the loop
  // to take its quiet frames inline.
  struct Animated {
    Component* component;
    Animator* animator;
  };
  std::vector<Animated> animationList_;
  std::vector<Component*> pendingStarts_, startBatch_, startsWaiting_;
  // Whether a start was scheduled or an object became active since the last look at the waiting
  // starts: those of hidden objects (closed canvases) wait frame after frame, and only that can let
  // one of them run.
  bool startsMayRun_ = true;
  // Counts every change of which objects carry a tag or are active: the camera and the taps ask every
  // frame whether a canvas covers the world, and the answer stands until the next change.
  std::uint64_t tagsOrActivity_ = 0;
  struct TagLook {
    std::string tag;
    std::uint64_t at = 0;
    bool any = false;
  };
  mutable TagLook tagLooks_[2];
  mutable std::size_t nextTagLook_ = 0;
  std::vector<std::uint64_t> removals_;
  std::unordered_map<std::uint64_t, SceneObject*> byId_;
  bool tearingDown_ = false;
};

}  // namespace fc
