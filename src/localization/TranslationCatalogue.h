#pragma once
// The translation catalogue: for each of the nine languages, a map from the English wording of a text
// (the key) to the text shown in that language. Read from the PO files assets/locale/<code>.po.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fc {

class Log;
class PoReader;

class TranslationCatalogue {
 public:
  // The order the language maps are built in.
  static constexpr std::array<std::string_view, 9> kLanguageOrder{"en", "fr", "zh", "ja", "ru",
                                                                  "de", "es", "ko", "pt"};

  // One language: key -> text, remembering the order the keys were added in.
  class Language {
   public:
    Language() = default;
    // Moving keeps the map's nodes, which the order points into; a copy would not.
    Language(Language&&) = default;
    Language& operator=(Language&&) = default;
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // False, and nothing changes (the arguments are not moved from), when the key is there already.
    bool Add(std::string&& key, std::string&& text);
    const std::string* Find(std::string_view key) const;
    std::size_t Size() const { return order_.size(); }
    // The keys in the order they were added.
    std::vector<std::string_view> Keys() const;

   private:
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    std::vector<const std::string*> order_;  // keys of texts_, whose nodes never move
  };

  // Reads folder/<code>.po for each language in kLanguageOrder. A file that is missing or has errors is
  // reported to `log` (file and line) and leaves its language empty, so that its labels show the keys.
  static TranslationCatalogue Build(const PoReader& reader, const std::filesystem::path& folder, Log& log);

  // The text of `key` in `languageCode`; the key itself for a language or key the catalogue lacks.
  std::string Translate(std::string_view languageCode, std::string_view key) const;
  const Language* Find(std::string_view languageCode) const;
  // Puts `map` under `languageCode`, replacing a map already there.
  void Put(std::string languageCode, Language map);
  std::size_t LanguageCount() const { return languages_.size(); }

 private:
  std::vector<std::pair<std::string, Language>> languages_;  // nine: a scan beats hashing
};

}  // namespace fc
