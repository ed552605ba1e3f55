/*
 * Offers two named operations: one passes a signal on to the main field and does nothing when none
 * is set, the other switches off the object itself.
 */
#include "station/CloudSprite.h"

#include "game/MainField.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace fc {

void CloudSprite::SetBuildingProcessTrue() {
  if (mainField) mainField->SetBuildingProcessTrue();
}

void CloudSprite::DestroyCloud() {
  // Deactivated rather than destroyed, so the same object can be activated again.
  Object().SetActive(false);
}

void CloudSprite::Describe(TypeBuilder<CloudSprite>& t) {
  t.Field("mainField", &CloudSprite::mainField)
      .Op("SetBuildingProcessTrue", &CloudSprite::SetBuildingProcessTrue)
      .Op("DestroyCloud", &CloudSprite::DestroyCloud);
}

}  // namespace fc
