#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace fc {

Component::~Component() = default;

Scene& Component::GetScene() const {
  return object_->GetScene();
}
Log& Component::GetLog() const {
  return *GetEngine().Svc().log;
}

const std::string& Component::TypeName() const {
  static const std::string unnamed = "Component";
  return type_ ? type_->name : unnamed;
}

bool Component::IsActive() const {
  return object_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetEngine().GetScheduler().Start(this, std::move(routine));
}

}  // namespace fc
