/*
 * Reads one .po file per language into a map from English key to text and answers lookups from
 * these maps. Build takes the languages in list order, filters the messages and hands over each
 * result through Put. Translate goes through both Find functions and falls back to the key.
 */
#include "localization/TranslationCatalogue.h"

#include "platform/Log.h"
#include "platform/PoReader.h"

namespace fc {

bool TranslationCatalogue::Language::Add(std::string&& key, std::string&& text) {
  auto [it, added] = texts_.try_emplace(std::move(key), std::move(text));
  // Points at the key inside texts_, which keeps file order without a second copy; entries must
  // therefore stay in place.
  if (added) order_.push_back(&it->first);
  return added;
}

const std::string* TranslationCatalogue::Language::Find(std::string_view key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? nullptr : &it->second;
}

// The views refer to the stored keys and must not outlive this Language.
std::vector<std::string_view> TranslationCatalogue::Language::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(order_.size());
  for (const std::string* k : order_) keys.emplace_back(*k);
  return keys;
}

TranslationCatalogue TranslationCatalogue::Build(const PoReader& reader, const std::filesystem::path& folder,
                                                 Log& log) {
  TranslationCatalogue catalogue;
  for (std::string_view code : kLanguageOrder) {
    const std::filesystem::path path = folder / (std::string(code) + ".po");
    PoFile file = reader.Read(path);
    for (const std::string& problem : file.problems) log.Write(problem);
    Language map;
    if (!file.opened || file.hasErrors) {
      // Half a file could pair texts with the wrong keys; the keys at least say what is meant.
      log.Write(path.string() + " is not used: the texts in \"" + std::string(code) +
                "\" are their English keys");
    } else {
      for (PoMessage& m : file.messages) {
        // What gettext itself would not show: the header, entries an editor keeps as obsolete or marks
        // for review, untranslated ones, and the forms this game has no use for.
        if (m.msgid.empty() || m.obsolete || m.fuzzy || m.msgstr.empty() || m.msgctxt || m.plural) continue;
        // The message can still print msgid after the move: Add takes references, and try_emplace
        // leaves its arguments untouched when the key exists.
        if (!map.Add(std::move(m.msgid), std::move(m.msgstr)))
          log.Write(path.string() + ": the key \"" + m.msgid + "\" is given twice; the first text is kept");
      }
    }
    // An unusable file still yields an entry, an empty one.
    catalogue.Put(std::string(code), std::move(map));
  }
  return catalogue;
}

const TranslationCatalogue::Language* TranslationCatalogue::Find(std::string_view languageCode) const {
  for (const auto& [code, map] : languages_)
    if (code == languageCode) return &map;
  return nullptr;
}

// Replaces a language already present, so a code occurs once.
void TranslationCatalogue::Put(std::string languageCode, Language map) {
  for (auto& [code, existing] : languages_) {
    if (code == languageCode) {
      existing = std::move(map);
      return;
    }
  }
  languages_.emplace_back(std::move(languageCode), std::move(map));
}

std::string TranslationCatalogue::Translate(std::string_view languageCode, std::string_view key) const {
  if (const Language* map = Find(languageCode))
    if (const std::string* text = map->Find(key)) return *text;
  return std::string(key);
}

}  // namespace fc
