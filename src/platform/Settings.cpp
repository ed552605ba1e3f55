#include "platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace fc {

const std::vector<SettingInfo>& Settings::Catalogue() {
  static const std::vector<SettingInfo> catalogue = {
      {"storePageUrl", std::string("https://forecourt.invalid/store"),
       "address of the game's store page, opened from the rating prompt"},
      {"analyticsCollector", std::string(""),
       "http or https address that analytics events are sent to; empty sends nothing"},
      {"analyticsConsent", false, "the player agreed to analytics events being recorded"},
      {"adsGameId", std::string("forecourt-desktop"), "the game's identifier at the advertising service"},
      {"adsTestMode", true, "start the advertising service in test mode"},
  };
  return catalogue;
}

namespace {

const SettingInfo* Find(std::string_view name) {
  for (const auto& s : Settings::Catalogue())
    if (s.name == name) return &s;
  return nullptr;
}

std::filesystem::path XdgDir(const char* var, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "forecourt";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / fallbackUnderHome / "forecourt";
}

const char* TypeName(const SettingValue& v) {
  switch (v.index()) {
    case 0:
      return "true or false";
    case 1:
      return "a whole number";
    default:
      return "a text";
  }
}

}  // namespace

Settings::Settings() {
  for (const auto& s : Catalogue()) values_.emplace(s.name, s.defaultValue);
}

std::filesystem::path Settings::DefaultFile() {
  return XdgDir("XDG_CONFIG_HOME", ".config") / "settings.json";
}

std::filesystem::path Settings::DataDir() {
  return XdgDir("XDG_DATA_HOME", ".local/share");
}

Settings Settings::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
  Settings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  std::ifstream in(file);
  if (!in) {
    problems.push_back("settings file " + file.string() + " cannot be read");
    return settings;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    problems.push_back("settings file " + file.string() + " is not valid JSON: " + e.what());
    return settings;
  }
  if (!doc.is_object()) {
    problems.push_back("settings file " + file.string() + " must hold one JSON object");
    return settings;
  }
  for (const auto& [name, value] : doc.items()) {
    const SettingInfo* info = Find(name);
    if (!info) {
      problems.push_back("unknown setting \"" + name + "\" in " + file.string());
      continue;
    }
    bool ok = false;
    switch (info->defaultValue.index()) {
      case 0:
        if ((ok = value.is_boolean())) settings.values_[name] = value.get<bool>();
        break;
      case 1:
        if ((ok = value.is_number_integer())) settings.values_[name] = value.get<std::int64_t>();
        break;
      default:
        if ((ok = value.is_string())) settings.values_[name] = value.get<std::string>();
        break;
    }
    if (!ok)
      problems.push_back("setting \"" + name + "\" in " + file.string() + " must be " +
                         TypeName(info->defaultValue) + "; its default is kept");
  }
  return settings;
}

const SettingValue& Settings::Get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) throw std::logic_error("no setting named " + std::string(name));
  return it->second;
}

bool Settings::GetBool(std::string_view name) const {
  return std::get<bool>(Get(name));
}
std::int64_t Settings::GetInt(std::string_view name) const {
  return std::get<std::int64_t>(Get(name));
}
const std::string& Settings::GetString(std::string_view name) const {
  return std::get<std::string>(Get(name));
}

void Settings::Set(std::string_view name, SettingValue value) {
  auto it = values_.find(name);
  if (it == values_.end()) throw std::logic_error("no setting named " + std::string(name));
  if (it->second.index() != value.index())
    throw std::logic_error("setting " + std::string(name) + " must be " + TypeName(it->second));
  it->second = std::move(value);
}

}  // namespace fc
