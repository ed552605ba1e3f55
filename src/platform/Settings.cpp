/*
 * Loads the game's settings from a JSON file over built-in defaults and hands them out by name and
 * type. The constructor fills the map from the catalogue, so it holds exactly the catalogue's
 * names, and Load replaces only values whose JSON type fits. Faults in the file become lines in
 * `problems` and leave defaults in place, while a wrong name or type in the calling code throws.
 * Load and Set both keep each value's variant type equal to its default's, which the typed getters
 * rely on.
 */
#include "platform/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace fc {

// The type of a default also fixes the type its setting accepts, both in the file and in Set. The
// list is built once, so pointers into it stay valid.
const std::vector<SettingInfo>& Settings::Catalogue() {
  static const std::vector<SettingInfo> catalogue = {
      {"storePageUrl", std::string("https://forecourt.invalid/store"),
       "address of the game's store page, opened from the rating prompt"},
      {"analyticsCollector", std::string(""),
       "http or https address that analytics events are sent to; empty sends nothing"},
      {"analyticsConsent", false, "the player agreed to analytics events being recorded"},
      {"adsGameId", std::string("forecourt-desktop"), "the game's identifier at the advertising service"},
      {"adsTestMode", true, "start the advertising service in test mode"},
      {"maxFps", std::int64_t{60}, "frames the window draws a second at most: 30 or 60"},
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
  // A variable set to an empty text counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME the
  // result is /home/u/.config/forecourt; without HOME either, the current folder takes its place.
  if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "forecourt";
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
  return base / fallbackUnderHome / "forecourt";
}

const char* TypeName(const SettingValue& v) {
  // The cases follow the order of the alternatives in SettingValue: bool, integer, text.
  // Reordering the variant would break this switch and the one in Load.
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

namespace {

// The whole file, opened so that nothing but a regular file is read: a FIFO would block the start
// until someone writes to it, and a folder cannot be read at all.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::string& problem) {
  // O_NONBLOCK lets the open of a FIFO return at once, so that its kind can be checked below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  // The check is made on the open descriptor, not the path, so it concerns the very file that is
  // then read.
  if (::fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
  } else {
    text.emplace();
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        // Zero bytes mean the end of the file; an empty file therefore gives an empty text, not a
        // failure.
        break;
      } else if (errno != EINTR) {
        problem = std::strerror(errno);
        // Drops what was read so far, so that a half-read file is reported as unreadable and not
        // parsed as if whole.
        text.reset();
        break;
      }
    }
  }
  ::close(fd);
  return text;
}

// nlohmann's message ends with the text it last read, which may be a setting's value (an address with
// its password); the position and the reason are enough.
std::string WithoutLastRead(std::string message) {
  // "syntax error; last read: 'abc'" becomes "syntax error"; a message without the marker passes
  // unchanged.
  if (std::size_t cut = message.find("; last read:"); cut != std::string::npos) message.erase(cut);
  return message;
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
  Settings settings;
  // With an error code `exists` does not throw. When the check itself fails, loading goes on, and
  // opening the file then supplies the reason to report.
  std::error_code ec;
  // Not there at all (a dangling link included): the defaults, without a word.
  if (!std::filesystem::exists(file, ec) && !ec) return settings;
  std::string problem;
  const std::optional<std::string> text = ReadRegularFile(file, problem);
  if (!text) {
    problems.push_back("settings file " + file.string() + " cannot be read (" + problem +
                       "); the defaults are used");
    return settings;
  }
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // Not only a parse error: a number too large for a double ("1E8888") is an out_of_range.
    problems.push_back("settings file " + file.string() + " is not valid JSON: " + WithoutLastRead(e.what()) +
                       "; the defaults are used");
    return settings;
  }
  if (!doc.is_object()) {
    problems.push_back("settings file " + file.string() +
                       " must hold one JSON object; the defaults are used");
    return settings;
  }
  for (const auto& [name, value] : doc.items()) {
    const SettingInfo* info = Find(name);
    if (!info) {
      problems.push_back("unknown setting \"" + name + "\" in " + file.string());
      continue;
    }
    bool ok = false;
    // The default's type picks the check. The assignment inside each condition records whether the
    // value fitted, and a misfit leaves the map untouched.
    switch (info->defaultValue.index()) {
      case 0:
        if ((ok = value.is_boolean())) settings.values_[name] = value.get<bool>();
        break;
      case 1:
        // A number written with a fraction is refused even when it is whole: 60 is taken, 60.0
        // keeps the default.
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
  // Names come from the code here, not from the player, so an unknown one is a programming error
  // and throws. Asking for the wrong type throws too, from std::get.
  if (it == values_.end()) throw std::logic_error("no setting named " + std::string(name));
  return it->second;
}

bool Settings::GetBool(std::string_view name) const {
  return std::get<bool>(Get(name));
}
std::int64_t Settings::GetInt(std::string_view name) const {
  return std::get<std::int64_t>(Get(name));
}
// The reference points into the map, so a later Set of the same name changes the text it shows.
const std::string& Settings::GetString(std::string_view name) const {
  return std::get<std::string>(Get(name));
}

void Settings::Set(std::string_view name, SettingValue value) {
  auto it = values_.find(name);
  if (it == values_.end()) throw std::logic_error("no setting named " + std::string(name));
  // Refuses a change of type, which would otherwise surface only later, as a throw in a getter.
  if (it->second.index() != value.index())
    throw std::logic_error("setting " + std::string(name) + " must be " + TypeName(it->second));
  it->second = std::move(value);
}

}  // namespace fc
