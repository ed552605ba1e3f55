/*
 * Fills the translation catalogue at creation from the engine's reader and the locale folder, and
 * exposes Translate by name.
 */
#include "localization/LocalizationManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PoReader.h"
#include "platform/Registry.h"

namespace fc {

void LocalizationManager::Describe(TypeBuilder<LocalizationManager>& t) {
  t.Op("Translate", &LocalizationManager::Translate);
}

void LocalizationManager::OnCreate() {
  const PoReader* reader = GetEngine().Svc().poReader;
  // Returning early leaves the catalogue empty, so Translate gives back its key.
  if (!reader) {
    GetLog().Write("No reader of translation files: every text is its English key");
    return;
  }
  translations = TranslationCatalogue::Build(*reader, GetEngine().AssetsDir() / "locale", GetLog());
}

}  // namespace fc
