#pragma once
// The codes of the nine languages of the UI, as the catalogue, the stored choice and the languages
// screen's toggles write them.
#include <string_view>

namespace fc {

class ApplicationLocale {
 public:
  static constexpr std::string_view EN = "en";
  static constexpr std::string_view FR = "fr";
  static constexpr std::string_view DE = "de";
  static constexpr std::string_view JA = "ja";
  static constexpr std::string_view RU = "ru";
  static constexpr std::string_view ZH = "zh";
  static constexpr std::string_view KO = "ko";
  static constexpr std::string_view PT = "pt";
  static constexpr std::string_view ES = "es";
};

}  // namespace fc
