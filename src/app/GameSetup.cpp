#include "app/GameSetup.h"

#include <unistd.h>

#include <cstdlib>

#include "boosts/InitializeAD.h"
#include "game/GameTypes.h"
#include "game/MainField.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DesktopAds.h"
#include "platform/Device.h"
#include "platform/EngineTypes.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/gettext/GettextPoReader.h"
#include "platform/icu/SystemDevice.h"
#include "platform/net/OutboxAnalytics.h"
#include "platform/sqlite/SqliteStore.h"

namespace fc {

void RegisterAllTypes(Registry& registry) {
  RegisterEngineTypes(registry);
  RegisterGameTypes(registry);
}

std::filesystem::path FindAssets() {
  if (const char* env = std::getenv("FORECOURT_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (std::filesystem::exists(dir / "assets" / "scenes", ec)) return dir / "assets";
    }
  }
  return std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets";
}

std::filesystem::path DefaultStorePath() {
  return Settings::DataDir() / "save.db";
}

Game::Game(const GameOptions& options) {
  log_ = options.log;
  registry_ = std::make_unique<Registry>();
  RegisterAllTypes(*registry_);
  if (options.store == ":memory:")
    store_ = std::make_unique<MemoryStore>();
  else
    store_ =
        SqliteStore::Open(options.store.empty() ? DefaultStorePath() : std::filesystem::path(options.store));
  device_ = MakeSystemDevice(options.locale);
  clock_ = std::make_unique<SystemClock>();
  if (options.seed)
    random_ = std::make_unique<SeededRandom>(*options.seed);
  else
    random_ = std::make_unique<SystemRandom>();
  poReader_ = std::make_unique<GettextPoReader>();
  settings_ = std::make_unique<Settings>(Settings::Load(Settings::DefaultFile(), settingProblems_));
  // Events go to an outbox in the game's data folder, and to the collector only when one is set; both
  // only with the player's consent.
  analytics_ = std::make_shared<OutboxAnalytics>(OutboxAnalytics::DefaultFile(),
                                                 settings_->GetString("analyticsCollector"),
                                                 settings_->GetBool("analyticsConsent"), *options.log);
  Audio* audio = options.audio;
  if (!audio) {
    recordedAudio_ = std::make_unique<RecordingAudio>();
    audio = recordedAudio_.get();
  }
  ads_ = std::make_unique<DesktopAds>();
  Services s;
  s.log = options.log;
  s.clock = clock_.get();
  s.device = device_.get();
  s.store = store_.get();
  s.audio = audio;
  s.analytics = analytics_.get();
  s.ads = ads_.get();
  s.random = random_.get();
  s.settings = settings_.get();
  s.poReader = poReader_.get();
  engine_ = std::make_unique<Engine>(*registry_, s, options.assets.empty() ? FindAssets() : options.assets);
  // The advertising start-up of this installation: the game id and test mode come from the settings,
  // in place of the scene's.
  engine_->AddSceneSetup([settings = settings_.get()](Scene& scene) {
    for (InitializeAD* ad : scene.FindComponents<InitializeAD>(true)) {
      ad->_androidGameId = settings->GetString("adsGameId");
      ad->_testMode = settings->GetBool("adsTestMode");
    }
  });
}

bool Game::SaveOnExit() {
  if (Scene* scene = engine_->CurrentScene()) {
    // Before its start-up has run, the manager holds nothing that is not in the store already.
    MainField* m = scene->FindComponent<MainField>();
    if (m && m->startProcessFinished) {
      try {
        m->SavePlayerData();
      } catch (const std::exception& e) {
        log_->Write(std::string("Player data not saved: ") + e.what());
      }
    }
  }
  return store_->FlushAndWait();
}

Game::~Game() {
  engine_.reset();  // the scene goes before the services it uses
}

}  // namespace fc
