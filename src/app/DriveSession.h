#pragma once
// Runs `forecourt drive` scripts against a headless game: a settable clock, a device set up by the
// script, a recorded log, sound and analytics, and a store that is a fresh temporary file unless given.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DriveCommands.h"
#include "app/DriveLog.h"
#include "app/DriveScript.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "platform/UiPointer.h"
#include "platform/gettext/GettextPoReader.h"

namespace fc {

// Asked for from a signal handler (SIGINT, SIGTERM, SIGHUP): the running script stops at the next line
// or frame by throwing DriveInterrupted, so that the session is destroyed and cleans up after itself.
void RequestDriveStop(int signal);
// The signal that asked for the stop, or 0.
int DriveStopSignal();
struct DriveInterrupted {
  int signal;
};

struct DriveOptions {
  std::string store;             // empty: a fresh temporary file; ":memory:" for none; else a path
  std::filesystem::path assets;  // empty: found as the program finds it
  bool verbose = false;          // echo the game's log as it is written
};

class DriveSession {
 public:
  DriveSession(const DriveOptions& options, std::ostream& out);
  ~DriveSession();

  void Run(const std::vector<DriveLine>& lines);
  int Passed() const { return passed_; }
  int Failed() const { return failed_; }

 private:
  friend std::span<const DriveCommand> DriveCommands();

  void Execute(const DriveLine& line);
  void Ok(const DriveLine& line);
  void Fail(const DriveLine& line, const std::string& why);
  void Check(const DriveLine& line, bool ok, const std::string& expected, const std::string& got);

  // the commands of the table in DriveCommands.cpp, in its order
  void Locale(const DriveCall& c);
  void Language(const DriveCall& c);
  void ClockCommand(const DriveCall& c);
  void Network(const DriveCall& c);
  void Ads(const DriveCall& c);
  void Consent(const DriveCall& c);
  void RandomNext(const DriveCall& c);
  void SetKey(const DriveCall& c);
  void DeleteKey(const DriveCall& c);
  void StartCommand(const DriveCall& c);
  void AdvanceCommand(const DriveCall& c);
  void FramesCommand(const DriveCall& c);
  void PauseOrResume(const DriveCall& c);
  void RestartCommand(const DriveCall& c);
  void Call(const DriveCall& c);
  void Press(const DriveCall& c);
  void ToggleCommand(const DriveCall& c);
  void SetFieldCommand(const DriveCall& c);
  void Mouse(const DriveCall& c);
  void Touch(const DriveCall& c);
  void Screenshot(const DriveCall& c);
  void ExpectText(const DriveCall& c);
  void ExpectActive(const DriveCall& c);
  void ExpectInteractable(const DriveCall& c);
  void ExpectKey(const DriveCall& c);
  void ExpectInt(const DriveCall& c);
  void ExpectNoKey(const DriveCall& c);
  void ExpectField(const DriveCall& c);
  void ExpectCompare(const DriveCall& c);
  void ExpectScene(const DriveCall& c);
  void ExpectResult(const DriveCall& c);
  void ExpectError(const DriveCall& c);
  void ExpectLog(const DriveCall& c);
  void ExpectEvent(const DriveCall& c);
  void PrintValue(const DriveCall& c);
  void PrintLog(const DriveCall& c);

  // what the commands do
  void Start(const std::string& scene);
  void Restart();
  void Advance(double seconds);
  void Frames(long n);
  void OpenStore();
  KeyValueStore& Store();  // opened if it is not; throws StoreError when it cannot be
  void CloseEngine();
  Engine& RunningEngine();
  Scene& RunningScene();

  // names
  SceneObject* ResolvePath(Scene& scene, const std::string& path);
  Component* ResolveTarget(Scene& scene, const std::string& target);
  struct FieldRef {
    Component* component;
    const FieldAccess* field;
    std::optional<std::size_t> index;
  };
  FieldRef ResolveField(Scene& scene, const std::string& name);
  void SetField(Scene& scene, const std::string& name, const std::string& value);
  static void SplitField(const std::string& name, std::string& target, std::string& field,
                         std::optional<std::size_t>& index, std::string* rest);
  std::string FieldText(const std::string& name);
  // "no key", "int N" or "text \"T\"": what the store holds under a key, as checks and prints show it.
  std::string DescribeKey(const std::string& key, std::string_view none = "no key");

  // log and event windows: checks with no game-running command between them see the same lines
  void OpenGroup();
  void CloseGroup() { groupOpen_ = false; }
  // What the log keeps for the next group of checks at or after line `from` (past the group `from` is
  // in, when `inGroup`): the texts its log checks look for, and whether it prints the log.
  void PlanLogFor(std::size_t from, bool inGroup);

  DriveOptions options_;
  std::ostream& out_;
  Registry registry_;
  DriveLog driveLog_;
  std::unique_ptr<StreamLog> stream_;
  std::unique_ptr<RepeatFoldingLog> echo_;
  std::unique_ptr<TeeLog> tee_;
  Log* log_ = nullptr;
  // A folder of our own in $TMPDIR (else /tmp) for the fresh store, removed with the session, also when
  // the session cannot be made.
  struct TempDir {
    std::filesystem::path path;
    ~TempDir();
  } tempDir_;
  std::filesystem::path storePath_;
  std::unique_ptr<KeyValueStore> store_;
  SettableClock clock_;
  ScriptedAds ads_{clock_};  // a restart is a new process: it starts again
  std::unique_ptr<FakeDevice> device_;
  RecordingAudio audio_;
  RecordingAnalytics analytics_;
  SeededRandom random_;
  Settings settings_;
  GettextPoReader poReader_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiPointer> pointer_;
  std::string lastScene_ = "MainField";
  std::vector<std::function<void(Scene&)>> overrides_;
  std::optional<std::string> lastResult_;
  std::optional<std::string> lastError_;
  bool called_ = false;

  bool groupOpen_ = false;
  const std::vector<DriveLine>* script_ = nullptr;
  std::size_t at_ = 0;  // the line being run
  DriveLog::Window logWindow_;
  std::size_t eventMark_ = 0;
  std::size_t winEventStart_ = 0, winEventEnd_ = 0;

  int passed_ = 0, failed_ = 0;
};

}  // namespace fc
