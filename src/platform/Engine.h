#pragma once
// The engine: services, the loaded scene, the frame loop, scene loading, copies of templates.
//
// Order of a frame: input, start steps of newly active components, per-frame steps, routine resumption,
// animation, drawing, end of frame (routines waiting for it, removals, a requested scene load).
#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace fc {

class Log;
class Clock;
class Device;
class KeyValueStore;
class Audio;
class Analytics;
class Ads;
class RandomSource;
class Settings;
class PoReader;
struct AnimController;
class CompiledTemplate;

// A scene or template that cannot be loaded: unknown name, malformed file (with line and reason),
// unknown component type or field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Services {
  Log* log = nullptr;
  Clock* clock = nullptr;
  Device* device = nullptr;
  KeyValueStore* store = nullptr;
  Audio* audio = nullptr;
  Analytics* analytics = nullptr;
  Ads* ads = nullptr;
  RandomSource* random = nullptr;
  const Settings* settings = nullptr;
  const PoReader* poReader = nullptr;  // the translation files
};

// A scene being loaded in the background: its file is read and parsed on a thread of its own, and the
// scene is built and made live on the main thread between two frames. Done once the scene has replaced
// the old one; failed, with the reason, when the file is missing or malformed or the scene cannot be
// built (the old scene then stays). Read on the main thread only.
// NOLINTNEXTLINE(bugprone-exception-escape): only a failed allocation inside nlohmann::json's destructor
class SceneLoad {
 public:
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const std::string& SceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
  // Written by the worker before it sets `parsed_`; read by the main thread after.
  std::atomic<bool> parsed_{false};
  nlohmann::json doc_;
  std::string parseError_;
  std::thread worker_;
};

class Engine {
 public:
  Engine(const Registry& registry, Services services, std::filesystem::path assetsDir);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const Registry& GetRegistry() const { return registry_; }
  Services& Svc() { return services_; }
  const Services& Svc() const { return services_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Input& GetInput() { return input_; }
  const std::filesystem::path& AssetsDir() const { return assets_; }
  TextContext Text() const;

  Scene* CurrentScene() const { return scene_.get(); }

  // Replaces the scene with `name` at the end of the frame (at the start of the next one when called
  // between frames). A scene that fails to load is logged and the old one kept.
  void LoadScene(std::string name);
  // The scene LoadScene asked for that has not replaced the current one yet, or "". While the app is
  // paused no frame runs, so only this shows what the next frame will load.
  const std::string& PendingSceneLoad() const { return pendingLoad_; }
  // Loads in the background; the returned load reports done once the scene has replaced the old one,
  // or failed. Never throws: an unknown name is a failed load.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // With true, the end of a frame waits for the files of background loads to be parsed, so that a load
  // asked for in a frame replaces the scene at the end of that same frame. Runs at the fixed step
  // (scripts, screenshots, `run`) use it to play the same way every time; the window does not wait.
  void SetWaitForBackgroundLoads(bool wait) { waitForLoads_ = wait; }
  // Loads now, replacing the scene; throws SceneError. For the program and scripts, between frames.
  void LoadSceneNow(const std::string& name);
  // Runs for every scene built from now on, after its fields are set and before it becomes live
  // (scripts use it to override scene values).
  void AddSceneSetup(std::function<void(Scene&)> setup) { setups_.push_back(std::move(setup)); }
  void ClearSceneSetups() { setups_.clear(); }

  // One frame of `dt` game time. Does nothing while the app is paused.
  void RunFrame(Ticks dt);
  Ticks Now() const { return now_; }
  float DeltaTime() const { return deltaSeconds_; }
  std::int64_t FrameCount() const { return frames_; }
  bool InFrame() const { return inFrame_; }

  // The app goes to the background (true) or comes back (false).
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // A copy of the template assets/prefabs/NAME.json as a child of `parent` (or a root); its creation
  // steps run at once. Throws SceneError when there is no such template.
  SceneObject* Instantiate(std::string_view templateName, SceneObject* parent);
  bool HasTemplate(std::string_view templateName);
  void Remove(SceneObject* object);

  // An animation controller by name: made by a registered factory or read from assets/animations.
  std::shared_ptr<const AnimController> Controller(std::string_view name);

  // Called once a frame between animation and the end of the frame; the window draws here.
  std::function<void()> onDraw;
  // Called at the start of each frame after input: the UI turns pointer events into presses here.
  std::function<void()> onPointer;

  // Runs `f`; an error it throws is written to the log instead of ending the program.
  template <class F>
  void Guard(Component* c, const char* phase, F&& f) {
    try {
      f();
    } catch (...) {
      ReportError(c, phase, std::current_exception());
    }
  }
  void ReportError(const Component* c, std::string_view phase, std::exception_ptr e);

  // Reads and caches a JSON asset (assets/<folder>/<name>.json); throws SceneError with line and reason.
  const nlohmann::json& Asset(std::string_view folder, std::string_view name);
  static nlohmann::json ParseJsonFile(const std::filesystem::path& file);

 private:
  void ReplaceScene(const std::string& name, const nlohmann::json& doc);
  void FinishPendingLoads();
  void FinishBackgroundLoad(SceneLoad& load);
  static bool IsAssetName(std::string_view name);

  const Registry& registry_;
  Services services_;
  std::filesystem::path assets_;
  Scheduler scheduler_;
  Input input_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::function<void(Scene&)>> setups_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  std::unordered_map<std::string, nlohmann::json> assetCache_;
  // Names looked up as they are given, without making a string of them each time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  // Every template copied so far, worked out once (null for one that cannot be, which is built from its
  // JSON each time). It never goes stale: a template's JSON is read once and kept (Asset), and the
  // registry it was worked out with does not change while the engine runs.
  std::unordered_map<std::string, std::shared_ptr<const CompiledTemplate>, NameHash, std::equal_to<>>
      templates_;
  std::unordered_map<std::string, std::shared_ptr<const AnimController>> controllers_;
  Ticks now_ = 0;
  // The frame's time in seconds, worked out once a frame: every car asks for it.
  float deltaSeconds_ = 0;
  std::int64_t frames_ = 0;
  bool inFrame_ = false;
  bool paused_ = false;
  bool waitForLoads_ = false;
};

}  // namespace fc
