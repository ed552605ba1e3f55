/*
 * Asks the store for its save problem in each frame and shows, rewrites or hides a label to match.
 */
#include "screens/SaveWarning.h"

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

namespace fc {

void SaveWarning::Describe(TypeBuilder<SaveWarning>& t) {
  t.Field("label", &SaveWarning::label).Field("message", &SaveWarning::message);
}

void SaveWarning::OnCreate() {
  label_ = Object().Find(label);
  // Hidden agrees with the empty shown_, so the first problem reported counts as a change and
  // brings the label up.
  if (label_) label_->SetActive(false);
}

void SaveWarning::OnFrame() {
  KeyValueStore* store = GetEngine().Svc().store;
  if (!label_ || !store) return;
  std::string problem = store->SaveProblem();
  if (problem == shown_) return;
  shown_ = problem;
  if (!problem.empty())
    if (auto* t = label_->Get<Text>()) t->text = message + problem;
  label_->SetActive(!problem.empty());
}

}  // namespace fc
