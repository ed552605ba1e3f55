#pragma once
// Puts the game together: the registry of types, the real services and the engine over the assets.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace fc {

class Audio;
class Clock;
class Device;
class KeyValueStore;
class Log;
class RandomSource;
class Settings;
class Analytics;
class Ads;
class PoReader;

struct GameOptions {
  // The save file: empty for the default ($XDG_DATA_HOME/forecourt/save.db), ":memory:" for none.
  std::string store;
  std::optional<std::string> locale;  // BCP 47 tag; the environment's when not given
  std::filesystem::path assets;       // found beside the program or in the source tree when empty
  Audio* audio = nullptr;             // the front end's sound device; sounds are only recorded when null
  Log* log = nullptr;                 // required
  // The first seed of the random draws (cars, offers), so that a run repeats; the system's draws when
  // not given.
  std::optional<std::uint64_t> seed;
};

class Game {
 public:
  // Opens the store (throws StoreError) and makes the engine; no scene is loaded yet.
  explicit Game(const GameOptions& options);
  ~Game();

  Engine& engine() { return *engine_; }
  KeyValueStore& store() { return *store_; }
  Device& device() { return *device_; }
  Settings& settings() { return *settings_; }
  // The way out of play and run, however asked for (the window closed, SIGINT, SIGTERM, the time up):
  // the game saves as its save cycle does, with a fresh "LastActive", and waits until the disk has it.
  // False when the store could not write everything.
  bool SaveOnExit();
  // Problems found in the settings file, each naming the setting.
  const std::vector<std::string>& SettingProblems() const { return settingProblems_; }

 private:
  Log* log_ = nullptr;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<RandomSource> random_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<PoReader> poReader_;
  std::unique_ptr<Audio> recordedAudio_;
  std::shared_ptr<Analytics> analytics_;  // shared: its type is only known where it is made
  std::unique_ptr<Ads> ads_;
  std::vector<std::string> settingProblems_;
  std::unique_ptr<Engine> engine_;
};

// Registers the engine's and the game's component types.
void RegisterAllTypes(Registry& registry);
// The assets folder: $FORECOURT_ASSETS, else assets/ beside or above the program, else the source tree's.
std::filesystem::path FindAssets();
std::filesystem::path DefaultStorePath();

}  // namespace fc
