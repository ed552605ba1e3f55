/*
 * Plays a parsed script against an Engine that Start builds over services this session owns, such
 * as the store, clock, device and log. Run takes the lines in order, hands each to Execute and
 * turns exceptions into FAIL output, so a bad line does not end the script. Names in a line go
 * through SplitField, ResolveTarget and ResolvePath to a component and its field. OpenGroup closes
 * the window of log lines and events that checks look at, and PlanLogFor reads ahead to choose
 * what the log keeps for the next one. The engine holds raw pointers into the session, so it is
 * closed before the store.
 */
#include "app/DriveSession.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "app/GameSetup.h"
#include "platform/icu/IcuLocale.h"
#include "platform/sqlite/SqliteStore.h"

namespace fc {

namespace {

const UtcTime kDefaultClock =
    UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 12 / 22) + std::chrono::hours(10));

// Resolves object paths given in a script from the roots of a scene.
class SceneResolver final : public ResolveContext {
 public:
  SceneResolver(Scene& scene, TextContext text) : scene_(scene), text_(text) {}
  SceneObject* Resolve(std::string_view path) override { return scene_.FindPath(path); }
  const TextContext& Text() const override { return text_; }

 private:
  Scene& scene_;
  TextContext text_;
};

}  // namespace

DriveSession::DriveSession(const DriveOptions& options, std::ostream& out)
    : options_(options),
      out_(out),
      clock_(kDefaultClock),
      device_(std::make_unique<FakeDevice>(MakeIcuLocale("de-DE"), MakeIcuLocale)) {
  RegisterAllTypes(registry_);
  log_ = &driveLog_;
  if (options_.verbose) {
    // The checks see every line; the terminal sees a line repeated frame after frame once.
    stream_ = std::make_unique<StreamLog>(stdout);
    echo_ = std::make_unique<RepeatFoldingLog>(*stream_);
    tee_ = std::make_unique<TeeLog>(driveLog_, *echo_);
    log_ = tee_.get();
  }
  if (options_.assets.empty()) options_.assets = FindAssets();
  // Scripts run with analytics consent unless they say otherwise; the player's setting is the game's.
  settings_.Set("analyticsConsent", true);
  if (options_.store.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp overwrites the X characters in place, so pattern holds the real folder name
    // afterwards and must be a writable string.
    std::string pattern = (base / "forecourt-drive-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder in " + base.string() + ": " +
                               std::strerror(errno));
    tempDir_.path = pattern;
    storePath_ = tempDir_.path / "save.db";
  } else if (options_.store != ":memory:") {
    storePath_ = options_.store;
  }
  try {
    OpenStore();
  } catch (const StoreError&) {
    // Reported by the first line that needs the store, `start` as a failed start.
  }
}

DriveSession::~DriveSession() {
  CloseEngine();
  store_.reset();  // before its folder goes
}

// An empty path means no folder was made, as when the options name a store. The error_code form
// keeps a failed removal from throwing out of the destructor.
DriveSession::TempDir::~TempDir() {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

namespace {
// Zero means no stop was asked for. StopIfAsked does not clear the value, so later calls throw
// again.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void StopIfAsked() {
  if (const int signal = stopSignal.load()) throw DriveInterrupted{signal};
}
}  // namespace

void RequestDriveStop(int signal) {
  stopSignal.store(signal);
}

int DriveStopSignal() {
  return stopSignal.load();
}

// An empty storePath_ stands for the :memory: option. If opening throws, store_ stays null and the
// next call tries again, which is how an error swallowed in the constructor comes up later.
void DriveSession::OpenStore() {
  if (store_) return;
  if (storePath_.empty())
    store_ = std::make_unique<MemoryStore>();
  else
    store_ = SqliteStore::Open(storePath_);
}

KeyValueStore& DriveSession::Store() {
  OpenStore();
  return *store_;
}

void DriveSession::CloseEngine() {
  // The callback holds a raw pointer to pointer_, and pointer_ was built on the engine, so they
  // are taken down in that order.
  if (engine_) engine_->onPointer = nullptr;
  pointer_.reset();
  engine_.reset();
}

Engine& DriveSession::RunningEngine() {
  if (!engine_ || !engine_->CurrentScene()) throw DriveFailure{"nothing is running: start a scene first"};
  return *engine_;
}

Scene& DriveSession::RunningScene() {
  return *RunningEngine().CurrentScene();
}

// The engine is built on the first start and reused by later ones until CloseEngine. The store has
// to be open before that, because Services takes its raw pointer once. One frame runs after the
// load, so the next line finds a scene that has already stepped.
void DriveSession::Start(const std::string& scene) {
  try {
    OpenStore();
  } catch (const StoreError& e) {
    throw DriveFailure{std::string("start failed: ") + e.what()};
  }
  if (!engine_) {
    Services s;
    s.log = log_;
    s.clock = &clock_;
    s.device = device_.get();
    s.store = store_.get();
    s.audio = &audio_;
    s.analytics = &analytics_;
    s.ads = &ads_;
    s.random = &random_;
    s.settings = &settings_;
    s.poReader = &poReader_;
    engine_ = std::make_unique<Engine>(registry_, s, options_.assets);
    engine_->SetWaitForBackgroundLoads(true);  // a script plays the same way every time
    for (auto& o : overrides_) engine_->AddSceneSetup(o);
    pointer_ = std::make_unique<UiPointer>(*engine_);
    engine_->onPointer = [p = pointer_.get()] { p->Process(); };
  }
  // Set before the load, so after a failed start Restart tries the same scene again.
  lastScene_ = scene;
  try {
    engine_->LoadSceneNow(scene);
  } catch (const std::exception& e) {
    throw DriveFailure{std::string("start failed: ") + e.what()};
  }
  engine_->RunFrame(kFixedStepTicks);
}

void DriveSession::Restart() {
  // Killed: no save on the way out. The store is closed and opened again as a new process would.
  CloseEngine();
  // A memory store has no path and is kept: dropping it would lose the data that a restart is
  // meant to find again.
  if (!storePath_.empty()) store_.reset();
  ads_.Reset();
  Start(lastScene_);
}

void DriveSession::Advance(double seconds) {
  Ticks total = SecondsToTicks(seconds);
  // Three ticks are five microseconds, so 600,000 ticks move the clock by 600,000 * 5 / 3 =
  // 1,000,000, one second. Multiplying first matters, since 5 / 3 alone would be cut to 1.
  if (engine_ && engine_->Paused()) {
    // In the background no frame runs, but time goes on.
    clock_.Move(std::chrono::microseconds(total * 5 / 3));
    return;
  }
  Engine& e = RunningEngine();
  // Only whole fixed steps run, so when total is not a multiple of the step the last frame passes
  // end. Zero seconds run no frame.
  Ticks end = e.Now() + total;
  while (e.Now() < end) {
    StopIfAsked();
    e.RunFrame(kFixedStepTicks);
  }
}

void DriveSession::Frames(long n) {
  // Needs a running scene even when n is zero or less and no frame follows.
  Engine& e = RunningEngine();
  for (long i = 0; i < n; ++i) {
    StopIfAsked();
    e.RunFrame(kFixedStepTicks);
  }
}

// ----- names -----

void DriveSession::SplitField(const std::string& name, std::string& target, std::string& field,
                              std::optional<std::size_t>& index, std::string* rest) {
  // TARGET.field[i]/rest, where TARGET is a type name or PATH:Type.
  std::size_t colon = name.find(':');
  // With a colon the search starts there, so dots in the object path do not cut it.
  // A.b/C:Type.field[2]/D gives target A.b/C:Type, field "field", index 2 and rest D.
  std::size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
  if (dot == std::string::npos) throw DriveFailure{"'" + name + "' names no field (TARGET.field)"};
  target = name.substr(0, dot);
  std::string after = name.substr(dot + 1);
  std::size_t slash = after.find('/');
  // The path is cut off before the index is read, because the closing bracket must then be the
  // last character. Without a slash, rest is left as the caller set it.
  if (slash != std::string::npos) {
    if (!rest) throw DriveFailure{"'" + name + "': a field cannot be followed by a path here"};
    *rest = after.substr(slash + 1);
    after = after.substr(0, slash);
  }
  index.reset();
  if (std::size_t br = after.find('['); br != std::string::npos) {
    if (after.back() != ']') throw DriveFailure{"'" + name + "': an index is written [N]"};
    long i;
    // Takes what stands between the brackets: for f[2], br is 1 and the size 4, so one character
    // from position 2. An empty f[] fails to parse and is a bad index.
    if (!ParseDriveWhole(after.substr(br + 1, after.size() - br - 2), i) || i < 0)
      throw DriveFailure{"'" + name + "': bad index"};
    index = static_cast<std::size_t>(i);
    after = after.substr(0, br);
  }
  field = after;
}

// PATH:Type names one object's component; a bare type name works only when the scene has exactly
// one, so a script cannot pick one of several by accident. PATH may itself be a reference field,
// as in Type.field:Other. The recursion through ResolvePath ends because the part before the first
// colon holds no colon.
Component* DriveSession::ResolveTarget(Scene& scene, const std::string& target) {
  if (std::size_t colon = target.find(':'); colon != std::string::npos) {
    std::string path = target.substr(0, colon), type = target.substr(colon + 1);
    SceneObject* o = ResolvePath(scene, path);
    Component* c = o->GetByTypeName(type);
    if (!c) throw DriveFailure{"object '" + path + "' has no " + type};
    return c;
  }
  const TypeInfo* info = registry_.Find(target);
  if (!info) throw DriveFailure{"no component type named " + target};
  const auto& all = scene.ComponentsOf(info->type);
  if (all.empty()) throw DriveFailure{"the scene has no " + target};
  if (all.size() > 1)
    throw DriveFailure{"the scene has " + std::to_string(all.size()) + " components " + target +
                       ": name one as PATH:" + target};
  return all.front();
}

SceneObject* DriveSession::ResolvePath(Scene& scene, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  // A colon anywhere, or a dot in the first segment, marks a reference field to follow, with an
  // optional path below the object it refers to. Dots in later segments are plain parts of object
  // names, so Yard/Pump.2 goes to FindPath.
  if (path.find(':') != std::string::npos || first.find('.') != std::string::npos) {
    std::string target, field, rest;
    std::optional<std::size_t> index;
    SplitField(path, target, field, index, &rest);
    Component* c = ResolveTarget(scene, target);
    const FieldAccess* f = c->Type() ? c->Type()->Field(field) : nullptr;
    if (!f) throw DriveFailure{c->TypeName() + " has no field " + field};
    if (!f->IsReference())
      throw DriveFailure{c->TypeName() + "." + field + " is not a reference to an object"};
    SceneObject* o = nullptr;
    try {
      o = f->Object(*c, index);
    } catch (const FieldError& e) {
      throw DriveFailure{e.what()};
    }
    if (!o) throw DriveFailure{c->TypeName() + "." + field + " refers to nothing"};
    if (rest.empty()) return o;
    SceneObject* child = o->Find(rest);
    if (!child) throw DriveFailure{"no object '" + rest + "' below " + o->Path()};
    return child;
  }
  SceneObject* o = scene.FindPath(path);
  if (!o) throw DriveFailure{"no object at " + path};
  return o;
}

DriveSession::FieldRef DriveSession::ResolveField(Scene& scene, const std::string& name) {
  std::string target, field;
  std::optional<std::size_t> index;
  // Passing no rest makes SplitField refuse a path after the field, since the result here is a
  // field and not an object.
  SplitField(name, target, field, index, nullptr);
  Component* c = ResolveTarget(scene, target);
  const FieldAccess* f = c->Type() ? c->Type()->Field(field) : nullptr;
  if (!f) throw DriveFailure{c->TypeName() + " has no field " + field};
  return {c, f, index};
}

// Works on the scene it is given, not the running one. The resolver lets a value that names an
// object be looked up from that scene's roots.
void DriveSession::SetField(Scene& scene, const std::string& name, const std::string& value) {
  FieldRef r = ResolveField(scene, name);
  SceneResolver ctx(scene, scene.GetEngine().Text());
  try {
    r.component->WakeUp();  // its frame steps see the new value
    r.field->SetText(*r.component, value, ctx, r.index);
  } catch (const FieldError& e) {
    throw DriveFailure{std::string("cannot set ") + name + ": " + e.what()};
  }
}

std::string DriveSession::FieldText(const std::string& name) {
  FieldRef r = ResolveField(RunningScene(), name);
  try {
    return r.field->Get(*r.component, RunningEngine().Text(), r.index);
  } catch (const FieldError& e) {
    throw DriveFailure{e.what()};
  }
}

// The kind is part of the answer, so the number 5 reads int 5 and the text 5 reads text "5". The
// caller chooses the wording for a missing key.
std::string DriveSession::DescribeKey(const std::string& key, std::string_view none) {
  switch (Store().KindOf(key)) {
    case KeyValueStore::Kind::None:
      return std::string(none);
    case KeyValueStore::Kind::Int:
      return "int " + std::to_string(Store().GetInt(key, 0));
    default:
      return "text " + QuoteDriveText(Store().GetString(key, ""));
  }
}

// Only the first call in a group does the work; while groupOpen_ holds, later checks share the
// same window. PlanLogFor both fetches the lines kept so far and sets what to keep for the next
// group.
void DriveSession::OpenGroup() {
  if (groupOpen_) return;
  groupOpen_ = true;
  PlanLogFor(at_, true);
  // The window is the half-open range from the old mark to the current count. With the mark at 4
  // and 7 events recorded it covers events 4 to 6, and the next one starts at 7.
  winEventStart_ = eventMark_;
  winEventEnd_ = analytics_.Events().size();
  eventMark_ = winEventEnd_;
}

// Kinds are 1 for a check, 0 for an unreadable line and -1 for a command that ends a group. With
// kinds 1, 0, 1, -1, 1 and from 0 inside a group, the scan skips to index 3 and plans for the
// check at 4. Either way out calls Next once, which ends the current stretch and fills logWindow_.
void DriveSession::PlanLogFor(std::size_t from, bool inGroup) {
  const std::vector<DriveLine>& lines = *script_;
  // A line that cannot be read runs nothing, so it neither opens nor ends a group.
  auto kind = [&](std::size_t i) {
    return !lines[i].error.empty() ? 0 : IsDriveCheck(lines[i].words) ? 1 : -1;
  };
  std::size_t i = from;
  if (inGroup)
    while (i < lines.size() && kind(i) >= 0) ++i;  // the rest of the group `from` is in
  // The next group that looks at the log or the events: a group of other checks opens no window.
  while (i < lines.size()) {
    while (i < lines.size() && kind(i) <= 0) ++i;
    std::vector<std::string> texts;
    bool printsLog = false, opens = false;
    for (; i < lines.size() && kind(i) >= 0; ++i) {
      const std::vector<DriveWord>& w = lines[i].words;
      if (kind(i) == 0 || w.size() < 2) continue;
      const bool expect = w[0].text == "expect";
      if (expect && (w[1].text == "log" || w[1].text == "nolog")) {
        opens = true;
        if (w.size() == 3) texts.push_back(w[2].text);
      } else if (expect && (w[1].text == "event" || w[1].text == "noevent")) {
        // Event checks add no texts but still count, because their group also ends the log
        // stretch. Passing over it would ask for the texts of a later group too early.
        opens = true;
      } else if (w[0].text == "print" && w[1].text == "log") {
        opens = printsLog = true;
      }
    }
    if (opens) {
      logWindow_ = driveLog_.Next(std::move(texts), printsLog);
      return;
    }
  }
  logWindow_ = driveLog_.Next({}, false);  // no group is left to look
}

// ----- running -----

void DriveSession::Ok(const DriveLine& line) {
  ++passed_;
  out_ << "ok " << line.number << "\n";
}

void DriveSession::Fail(const DriveLine& line, const std::string& why) {
  ++failed_;
  out_ << "FAIL " << line.number << ": " << why << "\n    " << line.source << "\n";
}

void DriveSession::Check(const DriveLine& line, bool ok, const std::string& expected,
                         const std::string& got) {
  if (ok)
    Ok(line);
  else
    Fail(line, "expected " + expected + " got " + got);
}

void DriveSession::Run(const std::vector<DriveLine>& lines) {
  // Only the address is kept, so lines must outlive the run. PlanLogFor reads script_, and
  // OpenGroup reads at_ while a line executes, which is why both are members.
  script_ = &lines;
  PlanLogFor(0, false);
  for (at_ = 0; at_ < lines.size(); ++at_) {
    const DriveLine& line = lines[at_];
    StopIfAsked();
    if (!line.error.empty()) {
      Fail(line, line.error);
      continue;
    }
    // A DriveFailure or StoreError message is printed as it stands; other standard exceptions get
    // the prefix "error: ". Nothing is counted as passed here, as that happens in Ok.
    try {
      Execute(line);
    } catch (const DriveFailure& f) {
      Fail(line, f.message);
    } catch (const StoreError& e) {
      Fail(line, e.what());
    } catch (const std::exception& e) {
      Fail(line, std::string("error: ") + e.what());
    }
  }
}

}  // namespace fc
