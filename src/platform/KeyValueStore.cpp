/*
 * Keeps integers and texts in memory under string keys, each value remembering its kind. Getters
 * do not convert: one that finds the other kind answers with the default, while setters replace
 * value and kind alike.
 */
#include "platform/KeyValueStore.h"

#include <algorithm>

namespace fc {

KeyValueStore::Kind MemoryStore::KindOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Kind::None;
  return std::holds_alternative<std::int32_t>(it->second) ? Kind::Int : Kind::Text;
}

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A key holding the text "5" gives defaultValue here, not 5.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::string(value));
  else if (auto* text = std::get_if<std::string>(&it->second))
    text->assign(value);  // in its own room: the money's keys are set with every payment
  else
    it->second = std::string(value);
}

void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key does nothing.
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> MemoryStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  // Sorted so that callers get the same order however the map iterates.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Writes nothing, only counts successful calls. While problem_ holds a text the flush fails and
// the count stays as it was.
bool MemoryStore::Flush() {
  if (!problem_.empty()) return false;
  ++flushes_;
  return true;
}

}  // namespace fc
