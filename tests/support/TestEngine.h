#pragma once
// A headless engine for tests: in-memory store, recorded log and sound, a settable clock, a seeded
// random source and a fixed locale, over the test assets in tests/assets (or another folder).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/gettext/GettextPoReader.h"

namespace fc::test {

// Number symbols set by hand and an ISO-like date form: enough for engine tests without ICU.
class SimpleLocale final : public Locale {
 public:
  SimpleLocale(std::string tag, NumberSymbols n) : tag_(std::move(tag)), numbers_(std::move(n)) {}
  const std::string& Tag() const override { return tag_; }
  const NumberSymbols& Numbers() const override { return numbers_; }
  std::string FormatDateTime(UtcTime t) const override;
  std::optional<UtcTime> ParseDateTime(std::string_view text) const override;
  std::string FormatFloat(float v) const override;

  static std::unique_ptr<Locale> German() {
    return std::make_unique<SimpleLocale>("de-DE", NumberSymbols{",", ".", "-"});
  }
  static std::unique_ptr<Locale> English() {
    return std::make_unique<SimpleLocale>("en-US", NumberSymbols{".", ",", "-"});
  }

 private:
  std::string tag_;
  NumberSymbols numbers_;
};

// The tests' own small scenes and templates (tests/assets).
std::filesystem::path TestAssets();
// The game's assets in the source tree, for tests that play the real scenes.
std::filesystem::path GameAssets();

class TestEngine {
 public:
  // `registerTypes` adds the test's own component types after the engine's. Without `keepLog` the engine
  // writes to a log that keeps nothing, as `forecourt simulate` does (log() stays empty).
  explicit TestEngine(const std::function<void(Registry&)>& registerTypes = {},
                      std::filesystem::path assets = TestAssets(), bool keepLog = true);

  Engine& engine() { return *engine_; }
  Scene& scene() { return *engine_->CurrentScene(); }
  MemoryLog& log() { return log_; }
  MemoryStore& store() { return store_; }
  SettableClock& clock() { return clock_; }
  FakeDevice& device() { return device_; }
  RecordingAudio& audio() { return audio_; }
  Registry& registry() { return registry_; }
  SeededRandom& random() { return random_; }

  void Load(const std::string& scene) { engine_->LoadSceneNow(scene); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFixedStepTicks);
  }
  void Seconds(double s) {
    Ticks end = engine_->Now() + SecondsToTicks(s);
    while (engine_->Now() < end) engine_->RunFrame(kFixedStepTicks);
  }

 private:
  Registry registry_;
  MemoryLog log_;
  NullLog dropped_;
  MemoryStore store_;
  SettableClock clock_;
  FakeDevice device_;
  RecordingAudio audio_;
  SeededRandom random_;
  Settings settings_;
  GettextPoReader poReader_;  // the real one: reading a file is deterministic
  std::unique_ptr<Engine> engine_;
};

}  // namespace fc::test
