#pragma once
// The scene's translation catalogue, built in full when the component is created and read-only after.
#include <string>
#include <string_view>

#include "localization/TranslationCatalogue.h"
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;

class LocalizationManager final : public Component {
 public:
  static void Describe(TypeBuilder<LocalizationManager>& t);

  // The text of `key` in `languageCode`, or the key itself when the catalogue lacks either.
  std::string Translate(std::string_view languageCode, std::string_view key) const {
    return translations.Translate(languageCode, key);
  }

  TranslationCatalogue translations;

 protected:
  // Before any start step of the scene, so the first text refresh finds the catalogue complete.
  void OnCreate() override;
};

}  // namespace fc
