#include "app/DriveSession.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/GameSetup.h"
#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/icu/IcuLocale.h"
#include "platform/sqlite/SqliteStore.h"
#include "render/OffscreenFrame.h"

namespace fc {

namespace {

const UtcTime kDefaultClock =
    UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 12 / 22) + std::chrono::hours(10));

bool ParseLong(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::optional<UtcTime> ParseIsoUtc(const std::string& s) {
  int y, mo, d, h, mi, sec;
  char z = 0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &z) < 6) return std::nullopt;
  if (z != 0 && z != 'Z') return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) return std::nullopt;
  return UtcTime(std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) +
                 std::chrono::seconds(sec));
}

bool Compare(int cmp, const std::string& op, bool& ok) {
  if (op == "<")
    ok = cmp < 0;
  else if (op == "<=")
    ok = cmp <= 0;
  else if (op == "=" || op == "==")
    ok = cmp == 0;
  else if (op == ">=")
    ok = cmp >= 0;
  else if (op == ">")
    ok = cmp > 0;
  else
    return false;
  return true;
}

bool ParseBool(const std::string& s, bool& out) {
  if (s == "true" || s == "on")
    out = true;
  else if (s == "false" || s == "off")
    out = false;
  else
    return false;
  return true;
}

Value ArgValue(const DriveWord& w) {
  if (w.quoted) return Value(w.text);
  long l;
  if (ParseLong(w.text, l)) return Value(static_cast<std::int64_t>(l));
  double d;
  if (ParseDouble(w.text, d)) return Value(d);
  return Value(w.text);
}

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

std::string EventText(const AnalyticsEvent& e) {
  std::string s = e.name;
  for (const auto& [k, v] : e.params) {
    s += " " + k + "=";
    if (const auto* i = std::get_if<std::int64_t>(&v))
      s += std::to_string(*i);
    else
      s += QuoteDriveText(std::get<std::string>(v));
  }
  return s;
}

}  // namespace

DriveSession::DriveSession(const DriveOptions& options, std::ostream& out)
    : options_(options),
      out_(out),
      clock_(kDefaultClock),
      device_(std::make_unique<FakeDevice>(MakeIcuLocale("de-DE"), MakeIcuLocale)) {
  RegisterAllTypes(registry_);
  log_ = &memoryLog_;
  if (options_.verbose) {
    echo_ = std::make_unique<StreamLog>(stdout);
    tee_ = std::make_unique<TeeLog>(memoryLog_, *echo_);
    log_ = tee_.get();
  }
  if (options_.assets.empty()) options_.assets = FindAssets();
  // Scripts run with analytics consent unless they say otherwise; the player's setting is the game's.
  settings_.Set("analyticsConsent", true);
  if (options_.store.empty()) {
    char tmpl[] = "/tmp/forecourt-drive-XXXXXX";
    if (char* d = ::mkdtemp(tmpl)) tempDir_ = d;
    storePath_ = tempDir_ / "save.db";
  } else if (options_.store != ":memory:") {
    storePath_ = options_.store;
  }
  OpenStore();
}

DriveSession::~DriveSession() {
  CloseEngine();
  store_.reset();
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

void DriveSession::OpenStore() {
  if (store_) return;
  if (storePath_.empty())
    store_ = std::make_unique<MemoryStore>();
  else
    store_ = SqliteStore::Open(storePath_);
}

void DriveSession::CloseEngine() {
  if (engine_) engine_->onPointer = nullptr;
  pointer_.reset();
  engine_.reset();
}

Engine& DriveSession::RunningEngine() {
  if (!engine_ || !engine_->CurrentScene()) throw Failure{"nothing is running: start a scene first"};
  return *engine_;
}

Scene& DriveSession::RunningScene() {
  return *RunningEngine().CurrentScene();
}

void DriveSession::Start(const std::string& scene) {
  OpenStore();
  if (!engine_) {
    Services s;
    s.log = log_;
    s.clock = &clock_;
    s.device = device_.get();
    s.store = store_.get();
    s.audio = &audio_;
    s.analytics = &analytics_;
    s.random = &random_;
    s.settings = &settings_;
    engine_ = std::make_unique<Engine>(registry_, s, options_.assets);
    for (auto& o : overrides_) engine_->AddSceneSetup(o);
    pointer_ = std::make_unique<UiPointer>(*engine_);
    engine_->onPointer = [p = pointer_.get()] { p->Process(); };
  }
  lastScene_ = scene;
  try {
    engine_->LoadSceneNow(scene);
  } catch (const std::exception& e) {
    throw Failure{std::string("start failed: ") + e.what()};
  }
  engine_->RunFrame(kFixedStepTicks);
}

void DriveSession::Restart() {
  // Killed: no save on the way out. The store is closed and opened again as a new process would.
  CloseEngine();
  if (!storePath_.empty()) store_.reset();
  Start(lastScene_);
}

void DriveSession::Advance(double seconds) {
  Ticks total = SecondsToTicks(seconds);
  if (engine_ && engine_->Paused()) {
    // In the background no frame runs, but time goes on.
    clock_.Move(std::chrono::microseconds(total * 5 / 3));
    return;
  }
  Engine& e = RunningEngine();
  Ticks end = e.Now() + total;
  while (e.Now() < end) e.RunFrame(kFixedStepTicks);
}

void DriveSession::Frames(long n) {
  Engine& e = RunningEngine();
  for (long i = 0; i < n; ++i) e.RunFrame(kFixedStepTicks);
}

// ----- names -----

void DriveSession::SplitField(const std::string& name, std::string& target, std::string& field,
                              std::optional<std::size_t>& index, std::string* rest) {
  // TARGET.field[i]/rest, where TARGET is a type name or PATH:Type.
  std::size_t colon = name.find(':');
  std::size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
  if (dot == std::string::npos) throw Failure{"'" + name + "' names no field (TARGET.field)"};
  target = name.substr(0, dot);
  std::string after = name.substr(dot + 1);
  std::size_t slash = after.find('/');
  if (slash != std::string::npos) {
    if (!rest) throw Failure{"'" + name + "': a field cannot be followed by a path here"};
    *rest = after.substr(slash + 1);
    after = after.substr(0, slash);
  }
  index.reset();
  if (std::size_t br = after.find('['); br != std::string::npos) {
    if (after.back() != ']') throw Failure{"'" + name + "': an index is written [N]"};
    long i;
    if (!ParseLong(after.substr(br + 1, after.size() - br - 2), i) || i < 0)
      throw Failure{"'" + name + "': bad index"};
    index = static_cast<std::size_t>(i);
    after = after.substr(0, br);
  }
  field = after;
}

Component* DriveSession::ResolveTarget(Scene& scene, const std::string& target) {
  if (std::size_t colon = target.find(':'); colon != std::string::npos) {
    std::string path = target.substr(0, colon), type = target.substr(colon + 1);
    SceneObject* o = ResolvePath(scene, path);
    Component* c = o->GetByTypeName(type);
    if (!c) throw Failure{"object '" + path + "' has no " + type};
    return c;
  }
  const TypeInfo* info = registry_.Find(target);
  if (!info) throw Failure{"no component type named " + target};
  const auto& all = scene.ComponentsOf(info->type);
  if (all.empty()) throw Failure{"the scene has no " + target};
  if (all.size() > 1)
    throw Failure{"the scene has " + std::to_string(all.size()) + " components " + target +
                  ": name one as PATH:" + target};
  return all.front();
}

SceneObject* DriveSession::ResolvePath(Scene& scene, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  if (path.find(':') != std::string::npos || first.find('.') != std::string::npos) {
    std::string target, field, rest;
    std::optional<std::size_t> index;
    SplitField(path, target, field, index, &rest);
    Component* c = ResolveTarget(scene, target);
    const FieldAccess* f = c->Type() ? c->Type()->Field(field) : nullptr;
    if (!f) throw Failure{c->TypeName() + " has no field " + field};
    if (!f->IsReference()) throw Failure{c->TypeName() + "." + field + " is not a reference to an object"};
    SceneObject* o = nullptr;
    try {
      o = f->Object(*c, index);
    } catch (const FieldError& e) {
      throw Failure{e.what()};
    }
    if (!o) throw Failure{c->TypeName() + "." + field + " refers to nothing"};
    if (rest.empty()) return o;
    SceneObject* child = o->Find(rest);
    if (!child) throw Failure{"no object '" + rest + "' below " + o->Path()};
    return child;
  }
  SceneObject* o = scene.FindPath(path);
  if (!o) throw Failure{"no object at " + path};
  return o;
}

DriveSession::FieldRef DriveSession::ResolveField(Scene& scene, const std::string& name) {
  std::string target, field;
  std::optional<std::size_t> index;
  SplitField(name, target, field, index, nullptr);
  Component* c = ResolveTarget(scene, target);
  const FieldAccess* f = c->Type() ? c->Type()->Field(field) : nullptr;
  if (!f) throw Failure{c->TypeName() + " has no field " + field};
  return {c, f, index};
}

void DriveSession::SetField(Scene& scene, const std::string& name, const std::string& value) {
  FieldRef r = ResolveField(scene, name);
  SceneResolver ctx(scene, scene.GetEngine().Text());
  try {
    r.field->SetText(*r.component, value, ctx, r.index);
  } catch (const FieldError& e) {
    throw Failure{std::string("cannot set ") + name + ": " + e.what()};
  }
}

std::string DriveSession::FieldText(const std::string& name) {
  FieldRef r = ResolveField(RunningScene(), name);
  try {
    return r.field->Get(*r.component, RunningEngine().Text(), r.index);
  } catch (const FieldError& e) {
    throw Failure{e.what()};
  }
}

void DriveSession::OpenGroup() {
  if (groupOpen_) return;
  groupOpen_ = true;
  winLogStart_ = logMark_;
  winLogEnd_ = memoryLog_.Count();
  winEventStart_ = eventMark_;
  winEventEnd_ = analytics_.Events().size();
  logMark_ = winLogEnd_;
  eventMark_ = winEventEnd_;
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
  for (const DriveLine& line : lines) {
    if (!line.error.empty()) {
      Fail(line, line.error);
      continue;
    }
    try {
      Execute(line);
    } catch (const Failure& f) {
      Fail(line, f.message);
    } catch (const StoreError& e) {
      Fail(line, e.what());
    } catch (const std::exception& e) {
      Fail(line, std::string("error: ") + e.what());
    }
  }
}

void DriveSession::Execute(const DriveLine& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0].text;
  auto need = [&](std::size_t n, const char* form) {
    if (w.size() != n) throw Failure{std::string("expected: ") + form};
  };
  auto word = [&](std::size_t i) -> const std::string& { return w[i].text; };
  auto number = [&](std::size_t i) {
    double d;
    if (!ParseDouble(word(i), d)) throw Failure{"'" + word(i) + "' is not a number"};
    return d;
  };
  auto whole = [&](std::size_t i) {
    long l;
    if (!ParseLong(word(i), l)) throw Failure{"'" + word(i) + "' is not a whole number"};
    return l;
  };
  auto boolean = [&](std::size_t i) {
    bool b;
    if (!ParseBool(word(i), b)) throw Failure{"'" + word(i) + "' is not true or false"};
    return b;
  };
  bool isCheck = cmd == "expect" || cmd == "print";
  if (!isCheck) CloseGroup();

  // ----- device and store -----
  if (cmd == "locale") {
    need(2, "locale TAG");
    device_->SetLocale(MakeIcuLocale(word(1)));
    return;
  }
  if (cmd == "language") {
    need(2, "language NAME");
    device_->SetSystemLanguage(word(1));
    return;
  }
  if (cmd == "clock") {
    need(2, "clock 2026-12-22T10:00:00Z | clock +SECONDS | clock -SECONDS");
    const std::string& a = word(1);
    if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
      double s;
      if (!ParseDouble(a.substr(1), s)) throw Failure{"'" + a + "' is not a number of seconds"};
      auto us = std::chrono::microseconds(static_cast<std::int64_t>(std::llround(s * 1e6)));
      clock_.Move(a[0] == '+' ? us : -us);
    } else {
      auto t = ParseIsoUtc(a);
      if (!t) throw Failure{"'" + a + "' is not a UTC time like 2026-12-22T10:00:00Z"};
      clock_.Set(*t);
    }
    return;
  }
  if (cmd == "network") {
    need(2, "network on|off");
    device_->SetInternetReachable(boolean(1));
    return;
  }
  if (cmd == "consent") {
    need(2, "consent on|off");
    bool on = boolean(1);
    analytics_.SetConsent(on);
    settings_.Set("analyticsConsent", on);
    return;
  }
  if (cmd == "ads") {
    if (w.size() == 2 && (word(1) == "ready" || word(1) == "fail" || word(1) == "unsupported")) return;
    if (w.size() == 3 && word(1) == "ready-after") {
      number(2);
      return;
    }
    throw Failure{"expected: ads ready | ads ready-after SECONDS | ads fail | ads unsupported"};
  }
  if (cmd == "delete") {
    need(2, "delete KEY");
    OpenStore();
    store_->DeleteKey(word(1));
    return;
  }
  if (cmd == "set" && w.size() >= 2 && (word(1) == "int" || word(1) == "text")) {
    need(4, "set int KEY N | set text KEY \"T\"");
    OpenStore();
    if (word(1) == "int") {
      long v = whole(3);
      store_->SetInt(word(2), static_cast<std::int32_t>(v));
    } else {
      store_->SetString(word(2), word(3));
    }
    return;
  }

  // ----- running -----
  if (cmd == "start") {
    if (w.size() > 2) throw Failure{"expected: start [SCENE]"};
    Start(w.size() == 2 ? word(1) : std::string("MainField"));
    return;
  }
  if (cmd == "restart") {
    need(1, "restart");
    Restart();
    return;
  }
  if (cmd == "advance") {
    need(2, "advance SECONDS");
    double s = number(1);
    if (s < 0) throw Failure{"time cannot go back; use clock -SECONDS"};
    Advance(s);
    return;
  }
  if (cmd == "frames") {
    need(2, "frames N");
    Frames(whole(1));
    return;
  }
  if (cmd == "pause" || cmd == "resume") {
    need(1, cmd == "pause" ? "pause" : "resume");
    RunningEngine().SetPaused(cmd == "pause");
    return;
  }

  // ----- acting -----
  if (cmd == "call") {
    if (w.size() < 2) throw Failure{"expected: call TARGET.Operation [ARG...]"};
    std::string target, op;
    std::optional<std::size_t> index;
    SplitField(word(1), target, op, index, nullptr);
    Component* c = ResolveTarget(RunningScene(), target);
    std::vector<Value> args;
    for (std::size_t i = 2; i < w.size(); ++i) args.push_back(ArgValue(w[i]));
    const OpInfo* info = c->Type() ? c->Type()->Op(op, args.size()) : nullptr;
    if (!info) throw Failure{c->TypeName() + " has no operation " + op};
    called_ = true;
    lastResult_.reset();
    lastError_.reset();
    try {
      lastResult_ = info->invoke(*c, args);
    } catch (const FieldError& e) {
      lastError_ = e.what();
      throw Failure{e.what()};
    } catch (const std::exception& e) {
      lastError_ = e.what();  // the operation failed: kept for `expect error`, the run goes on
    }
    return;
  }
  if (cmd == "press") {
    need(2, "press PATH");
    SceneObject* o = ResolvePath(RunningScene(), word(1));
    if (auto* b = o->Get<Button>()) {
      if (!o->ActiveInHierarchy()) throw Failure{"the button " + word(1) + " is not active"};
      if (!b->IsInteractable()) throw Failure{"the button " + word(1) + " is not interactable"};
      b->Press();
      return;
    }
    if (auto* t = o->Get<Toggle>()) {
      if (!o->ActiveInHierarchy()) throw Failure{"the toggle " + word(1) + " is not active"};
      if (!t->IsInteractable()) throw Failure{"the toggle " + word(1) + " is not interactable"};
      t->Press();
      return;
    }
    throw Failure{word(1) + " is not a button"};
  }
  if (cmd == "toggle") {
    need(3, "toggle PATH on|off");
    SceneObject* o = ResolvePath(RunningScene(), word(1));
    auto* t = o->Get<Toggle>();
    if (!t) throw Failure{word(1) + " is not a toggle"};
    if (!o->ActiveInHierarchy()) throw Failure{"the toggle " + word(1) + " is not active"};
    if (!t->IsInteractable()) throw Failure{"the toggle " + word(1) + " is not interactable"};
    t->SetIsOn(boolean(2));
    return;
  }
  if (cmd == "set" && w.size() >= 2 && word(1) == "field") {
    need(4, "set field TARGET.field VALUE");
    std::string name = word(2), value = word(3);
    // The value holds now (when a scene runs) and overrides the scene file's for the starts that
    // follow, so that a value set before a restart is there after it.
    if (engine_ && engine_->CurrentScene()) SetField(RunningScene(), name, value);
    overrides_.push_back([this, name, value](Scene& scene) { SetField(scene, name, value); });
    if (engine_) engine_->AddSceneSetup(overrides_.back());
    return;
  }
  if (cmd == "mouse") {
    Input& in = RunningEngine().GetInput();
    if (w.size() == 4 && word(1) == "down")
      in.PushMouseDown(static_cast<float>(number(2)), static_cast<float>(number(3)));
    else if (w.size() == 4 && word(1) == "move")
      in.PushMouseMove(static_cast<float>(number(2)), static_cast<float>(number(3)));
    else if (w.size() == 2 && word(1) == "up")
      in.PushMouseUp();
    else
      throw Failure{"expected: mouse down X Y | mouse move X Y | mouse up"};
    Frames(1);  // each input command is one frame of the game, as a window delivers it
    return;
  }
  if (cmd == "touch") {
    Input& in = RunningEngine().GetInput();
    if (w.size() == 5 && word(1) == "begin")
      in.PushTouchBegin(static_cast<int>(whole(2)), static_cast<float>(number(3)),
                        static_cast<float>(number(4)));
    else if (w.size() == 5 && word(1) == "move")
      in.PushTouchMove(static_cast<int>(whole(2)), static_cast<float>(number(3)),
                       static_cast<float>(number(4)));
    else if (w.size() == 3 && word(1) == "end")
      in.PushTouchEnd(static_cast<int>(whole(2)));
    else
      throw Failure{"expected: touch begin ID X Y | touch move ID X Y | touch end ID"};
    Frames(1);
    return;
  }

  if (cmd == "screenshot") {
    need(2, "screenshot FILE.png");
    Input& in = RunningEngine().GetInput();
    OffscreenFrame frame(in.ScreenWidth(), in.ScreenHeight());
    frame.Draw(RunningScene());
    std::string error;
    if (!frame.SavePng(word(1), &error)) throw Failure{"cannot write " + word(1) + ": " + error};
    out_ << "  screenshot: " << word(1) << "\n";
    return;
  }

  // ----- checking -----
  if (cmd == "expect") {
    if (w.size() < 2) throw Failure{"expected: expect WHAT ..."};
    const std::string& what = word(1);
    if (what == "text") {
      need(4, "expect text PATH \"T\"");
      SceneObject* o = ResolvePath(RunningScene(), word(2));
      auto* t = o->Get<Text>();
      if (!t) throw Failure{word(2) + " is not a text label"};
      Check(line, t->text == word(3), QuoteDriveText(word(3)), QuoteDriveText(t->text));
      return;
    }
    if (what == "active" || what == "shown") {
      need(4, "expect active|shown PATH true|false");
      bool want = boolean(3);
      SceneObject* o = ResolvePath(RunningScene(), word(2));
      bool got = what == "active" ? o->ActiveInHierarchy() : o->ActiveSelf();
      Check(line, got == want, want ? "true" : "false", got ? "true" : "false");
      return;
    }
    if (what == "interactable") {
      need(4, "expect interactable PATH true|false");
      bool want = boolean(3);
      SceneObject* o = ResolvePath(RunningScene(), word(2));
      bool got;
      if (auto* b = o->Get<Button>())
        got = b->IsInteractable();
      else if (auto* t = o->Get<Toggle>())
        got = t->IsInteractable();
      else if (auto* s = o->Get<Slider>())
        got = s->interactable;
      else
        throw Failure{word(2) + " is not a button, toggle or slider"};
      Check(line, got == want, want ? "true" : "false", got ? "true" : "false");
      return;
    }
    if (what == "key" || what == "int" || what == "nokey") {
      OpenStore();
      auto kind = store_->KindOf(word(2));
      auto describe = [&]() -> std::string {
        switch (kind) {
          case KeyValueStore::Kind::None:
            return "no key";
          case KeyValueStore::Kind::Int:
            return "int " + std::to_string(store_->GetInt(word(2), 0));
          default:
            return "text " + QuoteDriveText(store_->GetString(word(2), ""));
        }
      };
      if (what == "nokey") {
        need(3, "expect nokey KEY");
        Check(line, kind == KeyValueStore::Kind::None, "no key", describe());
      } else if (what == "key") {
        need(4, "expect key KEY \"T\"");
        Check(line, kind == KeyValueStore::Kind::Text && store_->GetString(word(2), "") == word(3),
              "text " + QuoteDriveText(word(3)), describe());
      } else {
        need(4, "expect int KEY N");
        long v = whole(3);
        Check(line, kind == KeyValueStore::Kind::Int && store_->GetInt(word(2), 0) == v,
              "int " + std::to_string(v), describe());
      }
      return;
    }
    if (what == "field") {
      need(4, "expect field TARGET.field \"T\"");
      std::string got = FieldText(word(2));
      Check(line, got == word(3), QuoteDriveText(word(3)), QuoteDriveText(got));
      return;
    }
    if (what == "amount" || what == "number") {
      need(5, what == "amount" ? "expect amount TARGET.field OP \"A\"" : "expect number TARGET.field OP N");
      std::string got = FieldText(word(2));
      const NumberSymbols& sym = device_->CurrentLocale().Numbers();
      int cmp = 0;
      try {
        if (what == "amount") {
          cmp = amount::CompareValue(got, word(4), sym);
        } else {
          double a, b;
          if (!ParseDouble(got, a)) {
            auto d = DecimalNumber::TryParse(got, sym);
            if (!d) throw Failure{"the field holds " + QuoteDriveText(got) + ", not a number"};
            a = d->ToDouble();
          }
          b = number(4);
          cmp = a < b ? -1 : a > b ? 1 : 0;
        }
      } catch (const Failure&) {
        throw;
      } catch (const std::exception& e) {
        throw Failure{std::string("cannot compare: ") + e.what()};
      }
      bool ok;
      if (!Compare(cmp, word(3), ok)) throw Failure{"'" + word(3) + "' is not one of < <= = >= >"};
      Check(line, ok, word(3) + " " + QuoteDriveText(word(4)), QuoteDriveText(got));
      return;
    }
    if (what == "scene") {
      need(3, "expect scene NAME");
      std::string got =
          engine_ && engine_->CurrentScene() ? engine_->CurrentScene()->Name() : std::string("(none)");
      Check(line, got == word(2), word(2), got);
      return;
    }
    if (what == "result") {
      need(3, "expect result \"T\"");
      if (!called_) throw Failure{"no call has been made"};
      if (lastError_) {
        Fail(line, "the last call failed: " + *lastError_);
        return;
      }
      Check(line, lastResult_ && *lastResult_ == word(2), QuoteDriveText(word(2)),
            QuoteDriveText(lastResult_.value_or("")));
      return;
    }
    if (what == "error") {
      if (w.size() > 3) throw Failure{"expected: expect error [\"T\"]"};
      if (!called_) throw Failure{"no call has been made"};
      if (!lastError_) {
        Fail(line, "expected an error, the last call succeeded");
        return;
      }
      if (w.size() == 3)
        Check(line, lastError_->find(word(2)) != std::string::npos,
              "an error containing " + QuoteDriveText(word(2)), QuoteDriveText(*lastError_));
      else
        Ok(line);
      return;
    }
    if (what == "log" || what == "nolog") {
      need(3, "expect log|nolog \"T\"");
      OpenGroup();
      // Only the lines of this group's window count.
      auto lines = memoryLog_.Lines();
      bool found = false;
      for (std::size_t i = winLogStart_; i < winLogEnd_ && i < lines.size(); ++i)
        if (lines[i].find(word(2)) != std::string::npos) found = true;
      if (what == "log")
        Check(line, found, "a log line containing " + QuoteDriveText(word(2)), "none");
      else
        Check(line, !found, "no log line containing " + QuoteDriveText(word(2)), "one");
      return;
    }
    if (what == "event" || what == "noevent") {
      if (w.size() < 3) throw Failure{"expected: expect event NAME [param=value...]"};
      OpenGroup();
      AnalyticsParams want;
      for (std::size_t i = 3; i < w.size(); ++i) {
        std::size_t eq = word(i).find('=');
        if (eq == std::string::npos) throw Failure{"'" + word(i) + "' is not param=value"};
        std::string k = word(i).substr(0, eq), v = word(i).substr(eq + 1);
        long n;
        if (ParseLong(v, n))
          want[k] = static_cast<std::int64_t>(n);
        else
          want[k] = v;
      }
      auto events = analytics_.Events();
      bool found = false;
      std::string seen;
      for (std::size_t i = winEventStart_; i < winEventEnd_ && i < events.size(); ++i) {
        const auto& e = events[i];
        if (!seen.empty()) seen += "; ";
        seen += EventText(e);
        if (e.name != word(2)) continue;
        bool match = true;
        for (const auto& [k, v] : want) {
          auto it = e.params.find(k);
          if (it == e.params.end()) {
            match = false;
            break;
          }
          bool same = it->second == v;
          if (!same) {
            // a value written as digits matches a text param of the same digits, and the reverse
            auto text = [](const AnalyticsValue& x) {
              return std::holds_alternative<std::int64_t>(x) ? std::to_string(std::get<std::int64_t>(x))
                                                             : std::get<std::string>(x);
            };
            same = text(it->second) == text(v);
          }
          if (!same) match = false;
        }
        if (match) found = true;
      }
      if (what == "event")
        Check(line, found, "an event " + word(2), seen.empty() ? "no events" : seen);
      else
        Check(line, !found, "no event " + word(2), seen);
      return;
    }
    throw Failure{"unknown check '" + what + "'"};
  }
  if (cmd == "print") {
    if (w.size() < 2)
      throw Failure{"expected: print text PATH | print field TARGET.field | print key KEY | print log"};
    const std::string& what = word(1);
    if (what == "log") {
      for (const auto& l : memoryLog_.Lines()) out_ << "  log: " << l << "\n";
      return;
    }
    need(3, "print text PATH | print field TARGET.field | print key KEY");
    if (what == "text") {
      SceneObject* o = ResolvePath(RunningScene(), word(2));
      auto* t = o->Get<Text>();
      if (!t) throw Failure{word(2) + " is not a text label"};
      out_ << "  " << word(2) << ": " << QuoteDriveText(t->text) << "\n";
    } else if (what == "field") {
      out_ << "  " << word(2) << ": " << QuoteDriveText(FieldText(word(2))) << "\n";
    } else if (what == "key") {
      OpenStore();
      auto kind = store_->KindOf(word(2));
      out_ << "  " << word(2) << ": "
           << (kind == KeyValueStore::Kind::None  ? std::string("(no key)")
               : kind == KeyValueStore::Kind::Int ? "int " + std::to_string(store_->GetInt(word(2), 0))
                                                  : "text " + QuoteDriveText(store_->GetString(word(2), "")))
           << "\n";
    } else {
      throw Failure{"unknown print '" + what + "'"};
    }
    return;
  }
  throw Failure{"unknown command '" + cmd + "'"};
}

}  // namespace fc
