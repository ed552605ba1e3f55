#pragma once
// Player and installation settings: $XDG_CONFIG_HOME/forecourt/settings.json (default
// ~/.config/forecourt/settings.json). Every setting has a default, so the file may be absent.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fc {

using SettingValue = std::variant<bool, std::int64_t, std::string>;

struct SettingInfo {
  std::string name;
  SettingValue defaultValue;
  std::string meaning;
};

class Settings {
 public:
  // The catalogue of every setting the game knows, with its default.
  static const std::vector<SettingInfo>& Catalogue();

  // Settings at their defaults.
  Settings();

  // Reads a settings file. A missing file gives the defaults. Each unknown setting, ill-typed value or
  // unreadable file adds a line to `problems` naming it; the rest of the file still applies.
  static Settings Load(const std::filesystem::path& file, std::vector<std::string>& problems);

  static std::filesystem::path DefaultFile();
  // Where the game keeps its data: $XDG_DATA_HOME/forecourt (default ~/.local/share/forecourt).
  static std::filesystem::path DataDir();

  bool GetBool(std::string_view name) const;
  std::int64_t GetInt(std::string_view name) const;
  const std::string& GetString(std::string_view name) const;
  // For tests and command-line overrides; the value must have the setting's type.
  void Set(std::string_view name, SettingValue value);

 private:
  const SettingValue& Get(std::string_view name) const;
  std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace fc
