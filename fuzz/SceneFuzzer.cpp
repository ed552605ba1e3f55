// The scene and template loader: any text as a scene file of the game, with every component type of
// the game registered, loaded, made live and run for a few frames; and the same text as a template.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneBuilder.h"
#include "platform/Settings.h"
#include "platform/icu/IcuLocale.h"

namespace fs = std::filesystem;

namespace {

struct World {
  fc::Registry registry;
  fs::path assets;
  World() {
    fc::RegisterEngineTypes(registry);
    fc::RegisterGameTypes(registry);
    // The game's templates and animations beside the scene under test.
    // In memory where there is a tmpfs for it: the scene is written and read once a run.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    assets = base / ("scene-fuzzer-" + std::to_string(::getpid()));
    fs::create_directories(assets / "scenes");
    const fs::path real = fs::path(FORECOURT_SOURCE_DIR) / "assets";
    for (const char* folder : {"prefabs", "animations", "sprites"}) {
      if (fs::exists(real / folder)) fs::create_directory_symlink(real / folder, assets / folder, ec);
    }
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(assets, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(world.assets / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc) << text;

  fc::NullLog log;
  fc::SettableClock clock(fc::UtcTime(std::chrono::seconds(1797933600)));
  static fc::FakeDevice device(fc::MakeIcuLocale("de-DE"));  // ICU's formats are slow to make
  fc::MemoryStore store;
  fc::RecordingAudio audio;
  fc::RecordingAnalytics analytics;
  fc::SeededRandom random;
  fc::Settings settings;
  fc::Services s;
  s.log = &log;
  s.clock = &clock;
  s.device = &device;
  s.store = &store;
  s.audio = &audio;
  s.analytics = &analytics;
  s.random = &random;
  s.settings = &settings;
  fc::Engine engine(world.registry, s, world.assets);
  // A SceneError is the loader's answer to a bad file, and all that its callers catch; anything else
  // escaping would end the game. Errors of the components' steps are the engine's to log.
  try {
    engine.LoadSceneNow("Fuzz");
  } catch (const fc::SceneError&) {
    return 0;
  }
  for (int i = 0; i < 3; ++i) engine.RunFrame(fc::kFixedStepTicks);
  // The same text as a template copied into the scene.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_discarded() && engine.CurrentScene()) {
    try {
      fc::SceneBuilder::BuildCopy(engine, *engine.CurrentScene(), doc, nullptr, "fuzz");
    } catch (const fc::SceneError&) {
    }
  }
  return 0;
}
