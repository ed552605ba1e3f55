/*
 * Turns one parsed script line into an action on the session or a check of it. Execute looks the
 * line's leading words up in the table of DriveCommands, compares its word count with the row's
 * shape, and calls the member function the row points to. The handlers read their arguments
 * through DriveCall, whose converters throw DriveFailure on a word they cannot read. Checks hand
 * their outcome to Check, Ok or Fail instead. Handlers share state: Call leaves its result or
 * error for later `expect result` and `expect error` lines, and consecutive checks look at one
 * window of log lines and events until another command closes it.
 */
#include "app/DriveCommands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/DriveSession.h"
#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/icu/IcuLocale.h"
#include "render/OffscreenFrame.h"

namespace fc {

// The span points at a function-local static, so it and the pointers FindDriveCommand returns into
// it stay valid after the call.
std::span<const DriveCommand> DriveCommands() {
  using S = DriveSession;
  // A row holds its section, the words that select it, its shape, a description and its handler.
  // Two columns are parsed as well as shown: a bar without blanks in the words separates
  // alternatives, and " | " with blanks in the shape separates whole forms. The section text
  // "Checking" also matters, since IsCheck compares with it.
  static const DriveCommand kCommands[] = {
      {"Device and store", "locale", "locale TAG",
       "device locale for numbers and dates (`de-DE`, `en-US`, `fr-FR`)", &S::Locale},
      {"Device and store", "language", "language NAME",
       "system language by English name (`German`, `Korean`)", &S::Language},
      {"Device and store", "clock", "clock 2026-12-22T10:00:00Z | clock +SECONDS | clock -SECONDS",
       "set or move the UTC clock", &S::ClockCommand},
      {"Device and store", "network", "network on|off", "whether the internet is reachable", &S::Network},
      {"Device and store", "ads", "ads ready | ads ready-after SECONDS | ads fail | ads unsupported",
       "how the advertising service starts: ready at the next frame, once the clock has run SECONDS, with a "
       "failure, or not at all on a device that does not support it; default `ready`",
       &S::Ads},
      {"Device and store", "consent", "consent on|off", "analytics consent", &S::Consent},
      {"Device and store", "random next", "random next N [N...]",
       "the next random generator the game makes draws these whole numbers first, each brought into the "
       "range of its draw (its remainder), then goes on seeded; so a script chooses the next reward offer "
       "(`random next 2 1`: the income offer, variant 1) before pressing the present",
       &S::RandomNext},
      {"Device and store", "set int|text", "set int KEY N | set text KEY \"T\"",
       "write an int or a text under KEY in the store", &S::SetKey},
      {"Device and store", "delete", "delete KEY", "remove KEY from the store", &S::DeleteKey},

      {"Running", "start", "start [SCENE]",
       "open the store and load SCENE (default `MainField`) through its first frame; a store that is refused "
       "(damaged, in use, not a save) fails the start with its message",
       &S::StartCommand},
      {"Running", "advance", "advance SECONDS",
       "run frames at the fixed 1/60 s step until that much game time has passed; while paused, only the "
       "clock moves (time in the background); SECONDS is finite and not below 0",
       &S::AdvanceCommand},
      {"Running", "frames", "frames N", "run N frames, N not below 0", &S::FramesCommand},
      {"Running", "pause", "pause", "the app goes to the background", &S::PauseOrResume},
      {"Running", "resume", "resume", "the app comes back", &S::PauseOrResume},
      {"Running", "restart", "restart",
       "the app is killed (no save on the way out) and opened again on the same store, then starts the last "
       "scene",
       &S::RestartCommand},

      {"Acting", "call", "call TARGET.Operation [ARG...]",
       "run an operation; quoted arguments are texts, others numbers; the result is kept for `expect "
       "result`, an error for `expect error`",
       &S::Call},
      {"Acting", "press", "press PATH",
       "press the button (or toggle) at PATH; fails if it is not active or not interactable", &S::Press},
      {"Acting", "toggle", "toggle PATH on|off", "switch a toggle", &S::ToggleCommand},
      {"Acting", "set field", "set field TARGET.field VALUE",
       "set a field (list elements as `Field[i]`) in the running scene, and for every start and restart "
       "that follows (a scene the game loads by itself takes it where it has TARGET)",
       &S::SetFieldCommand},
      {"Acting", "mouse", "mouse down X Y | mouse move X Y | mouse up",
       "the primary mouse button, window pixels from the top left; each is delivered as one frame",
       &S::Mouse},
      {"Acting", "touch", "touch begin ID X Y | touch move ID X Y | touch end ID", "fingers, the same way",
       &S::Touch},
      {"Acting", "screenshot", "screenshot FILE.png", "write what the window would show now", &S::Screenshot},

      {"Checking", "expect text", "expect text PATH \"T\"", "the text label at PATH shows exactly T",
       &S::ExpectText},
      {"Checking", "expect active|shown", "expect active|shown PATH true|false",
       "`active`: the object and all its parents are (not) active; `shown`: the object's own active flag "
       "is (not) set",
       &S::ExpectActive},
      {"Checking", "expect interactable", "expect interactable PATH true|false",
       "the button, toggle or slider is (not) interactable", &S::ExpectInteractable},
      {"Checking", "expect key", "expect key KEY \"T\"", "the store holds the text T under KEY",
       &S::ExpectKey},
      {"Checking", "expect int", "expect int KEY N", "the store holds the int N under KEY", &S::ExpectInt},
      {"Checking", "expect nokey", "expect nokey KEY", "the store holds nothing under KEY", &S::ExpectNoKey},
      {"Checking", "expect field", "expect field TARGET.field \"T\"", "the field, printed as text, equals T",
       &S::ExpectField},
      {"Checking", "expect amount", "expect amount TARGET.field OP \"A\"",
       "the amount text in the field compares so with A by value (OP one of `<` `<=` `=` `>=` `>`)",
       &S::ExpectCompare},
      {"Checking", "expect number", "expect number TARGET.field OP N", "the same for a numeric field",
       &S::ExpectCompare},
      {"Checking", "expect scene", "expect scene NAME", "the scene now loaded is NAME", &S::ExpectScene},
      {"Checking", "expect result", "expect result \"T\"", "the last `call` returned T", &S::ExpectResult},
      {"Checking", "expect error", "expect error [\"T\"]",
       "the last `call` failed (with a message containing T)", &S::ExpectError},
      {"Checking", "expect log|nolog", "expect log|nolog \"T\"", "a log line containing T was (not) written",
       &S::ExpectLog},
      {"Checking", "expect event", "expect event NAME [param=value...]",
       "an analytics event NAME with those parameters was recorded", &S::ExpectEvent},
      {"Checking", "expect noevent", "expect noevent NAME [param=value...]",
       "no analytics event NAME with those parameters was recorded", &S::ExpectEvent},
      {"Checking", "print text|field|key", "print text PATH | print field TARGET.field | print key KEY",
       "print, for a person reading the run", &S::PrintValue},
      {"Checking", "print log", "print log",
       "print the log lines written since the previous group of checks (its window, as `expect log` sees it)",
       &S::PrintLog},
  };
  return kCommands;
}

namespace {

// The word at `index` of a command's words ("expect key" has two), or empty past the end.
std::string_view WordOf(std::string_view words, std::size_t index) {
  // With "expect key" and index 1, the first pass drops "expect " and the second returns "key".
  for (std::size_t i = 0;; ++i) {
    std::size_t blank = words.find(' ');
    // Tested before the end of the text is, so that the last word, which has no blank after it, is
    // still returned; substr with npos takes the whole rest.
    if (i == index) return words.substr(0, blank);
    if (blank == std::string_view::npos) return {};
    words.remove_prefix(blank + 1);
  }
}

// Counts blanks and adds one, so the words of a table row must be separated by single blanks.
// "expect active|shown" counts as 2, because a bar does not start a new word.
std::size_t WordCount(std::string_view words) {
  std::size_t n = 1;
  for (char c : words) n += c == ' ';
  return n;
}

// Whether `word` is one of the alternatives "a|b" of a command word.
bool OneOf(std::string_view alternatives, std::string_view word) {
  // Compares whole alternatives: for "log|nolog" and the word "nolog", "log" fails, its four
  // characters with the bar are dropped, and the rest matches.
  while (true) {
    std::size_t bar = alternatives.find('|');
    if (alternatives.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    alternatives.remove_prefix(bar + 1);
  }
}

// Words that open a family of commands chosen by their second word, and how a line naming none of the
// family is answered; an empty usage lists the family's forms.
struct Family {
  // `word` is the first word of the family, `usage` answers a line with nothing after it, and
  // `unknown` goes before the second word that was not recognised.
  std::string_view word, usage, unknown;
};
// Other first words shared by several rows, such as `set`, are not listed here, so `set colour` is
// answered with "unknown command 'set'".
constexpr Family kFamilies[] = {
    {"expect", "expect WHAT ...", "unknown check"},
    {"print", "", "unknown print"},
};

// Expects a line of at least one word that FindDriveCommand did not match.
std::string UnknownLine(const std::vector<DriveWord>& w) {
  const std::string& first = w[0].text;
  for (const Family& f : kFamilies) {
    if (f.word != first) continue;
    // `expect colour x` gives "unknown check 'colour'".
    if (w.size() >= 2) return std::string(f.unknown) + " '" + w[1].text + "'";
    std::string usage(f.usage);
    // Builds the list from the table, so a new `print` row appears in it by itself: a bare `print`
    // is answered with "print text PATH | print field TARGET.field | ..." in table order.
    if (usage.empty())
      for (const DriveCommand& c : DriveCommands())
        if (WordOf(c.words, 0) == first) usage += (usage.empty() ? "" : " | ") + std::string(c.shape);
    return "expected: " + usage;
  }
  return "unknown command '" + first + "'";
}

// Checks look at the log and events of their group; any other command closes the group.
bool IsCheck(const std::string& first) {
  // Only the first word is looked at, so `expect` with an unknown second word still counts as a
  // check, and so do the `print` commands.
  for (const DriveCommand& c : DriveCommands())
    if (c.section == "Checking" && OneOf(WordOf(c.words, 0), first)) return true;
  return false;
}

std::optional<UtcTime> ParseIsoUtc(const std::string& s) {
  int y, mo, d, h, mi, sec;
  char z = 0;
  // sscanf returns 7 when a character follows the seconds and 6 when the text ends there, so the
  // closing Z may be left out.
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &sec, &z) < 6) return std::nullopt;
  // z keeps its initial 0 when nothing was read into it; another letter than Z is refused, as the
  // time is taken as UTC.
  if (z != 0 && z != 'Z') return std::nullopt;
  // year_month_day takes impossible dates without complaint; ok() on the next line is what refuses
  // 2026-02-30.
  std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                  std::chrono::day{static_cast<unsigned>(d)}};
  // The limit of 60 lets a leap second through; the sum below turns 10:00:60 into 10:01:00.
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) return std::nullopt;
  return UtcTime(std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) +
                 std::chrono::seconds(sec));
}

// Only the sign of `cmp` counts. The return value says whether `op` is a known operator and the
// outcome goes to `ok`, which is left untouched for an unknown one, so callers must test the
// return value first.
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

// Takes both pairs of words, so `on` also works where a shape says true|false. `out` is not
// written when the word is refused.
bool ParseBool(const std::string& s, bool& out) {
  if (s == "true" || s == "on")
    out = true;
  else if (s == "false" || s == "off")
    out = false;
  else
    return false;
  return true;
}

// Chooses the type of an argument of `call` from how it is written: 3 becomes an integer, 2.5 a
// double, and "3" in quotes stays a text.
Value ArgValue(const DriveWord& w) {
  if (w.quoted) return Value(w.text);
  long l;
  // Tried before the general number, which would otherwise turn whole numbers into doubles.
  if (ParseDriveWhole(w.text, l)) return Value(static_cast<std::int64_t>(l));
  double d;
  if (ParseDriveNumber(w.text, d)) return Value(d);
  // A bare word that is no number is passed on as text rather than refused.
  return Value(w.text);
}

// Integers are written bare and texts quoted, so that a=3 and a="3" can be told apart in a failure
// message.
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

const char* BoolText(bool b) {
  return b ? "true" : "false";
}

}  // namespace

// An empty line is not a check; the test also guards words[0].
bool IsDriveCheck(const std::vector<DriveWord>& words) {
  return !words.empty() && IsCheck(words[0].text);
}

// Matches the leading words only and takes the first row that fits, so of two rows that could
// match the same line the earlier one wins. The number of arguments is left to FitsDriveShape.
const DriveCommand* FindDriveCommand(const std::vector<DriveWord>& words) {
  for (const DriveCommand& c : DriveCommands()) {
    std::size_t n = WordCount(c.words);
    // Also keeps words[i] below within the line.
    if (words.size() < n) continue;
    bool match = true;
    for (std::size_t i = 0; i < n && match; ++i) match = OneOf(WordOf(c.words, i), words[i].text);
    if (match) return &c;
  }
  return nullptr;
}

// Here `count` includes the command's own words. "start [SCENE]" has one required and one optional
// word, so 1 and 2 fit; "expect event NAME [param=value...]" takes 3 or more. Only the number is
// tested: `mouse up 1 2` passes because another form of the shape has four words, and the handler
// has to refuse it.
bool FitsDriveShape(std::string_view shape, std::size_t count) {
  while (true) {
    std::size_t bar = shape.find(" | ");
    std::string_view form = shape.substr(0, bar);
    std::size_t required = 0, optional = 0;
    bool unbounded = false;
    for (std::size_t i = 0; !form.empty(); ++i) {
      std::string_view word = form.substr(0, form.find(' '));
      if (word.starts_with('[') && word.ends_with("...]"))
        unbounded = true;
      else if (word.starts_with('['))
        ++optional;
      else
        ++required;
      // The last word has no blank after it, so its size plus one would run past the end of the
      // form, and remove_prefix must not be given more than there is.
      form.remove_prefix(std::min(form.size(), word.size() + 1));
    }
    // One fitting form is enough; the remaining ones are not looked at.
    if (count >= required && (unbounded || count <= required + optional)) return true;
    if (bar == std::string_view::npos) return false;
    // Skips the three characters of " | ". The bar in a word such as on|off has no blanks around
    // it and never splits a form.
    shape.remove_prefix(bar + 3);
  }
}

// Throws with the word quoted instead of returning a fallback, so a handler that reads its
// arguments first has changed nothing when one is bad.
double DriveCall::Number(std::size_t i) const {
  double d;
  if (!ParseDriveNumber(Word(i), d)) throw DriveFailure{"'" + Word(i) + "' is not a number"};
  return d;
}

// Gives a long; a handler with a narrower range has to test it itself, as RandomNext does.
long DriveCall::Whole(std::size_t i) const {
  long l;
  if (!ParseDriveWhole(Word(i), l)) throw DriveFailure{"'" + Word(i) + "' is not a whole number"};
  return l;
}

bool DriveCall::Boolean(std::size_t i) const {
  bool b;
  if (!ParseBool(Word(i), b)) throw DriveFailure{"'" + Word(i) + "' is not true or false"};
  return b;
}

// Always throws. Handlers rely on that in their last else branch, where nothing after the call may
// run.
void DriveCall::Malformed() const {
  throw DriveFailure{"expected: " + std::string(command.shape)};
}

// Reads the first word without a test, so the line must have at least one. Failures leave by
// exception, for the caller to report.
void DriveSession::Execute(const DriveLine& line) {
  const auto& w = line.words;
  // Comes before the lookup, so even an unknown command ends the current group of checks.
  if (!IsCheck(w[0].text)) CloseGroup();
  const DriveCommand* command = FindDriveCommand(w);
  // The lookup ignores the word count beyond the command words, so a known command with missing
  // arguments gets past here and is answered with its shape below, not as unknown.
  if (!command) throw DriveFailure{UnknownLine(w)};
  DriveCall call{line, *command};
  if (!FitsDriveShape(command->shape, w.size())) call.Malformed();
  (this->*command->run)(call);
}

// ----- device and store -----

void DriveSession::Locale(const DriveCall& c) {
  // Takes effect on later comparisons too: ExpectCompare reads the number symbols of the locale
  // the device has at that moment.
  device_->SetLocale(MakeIcuLocale(c.Word(1)));
}

void DriveSession::Language(const DriveCall& c) {
  device_->SetSystemLanguage(c.Word(1));
}

void DriveSession::ClockCommand(const DriveCall& c) {
  const std::string& a = c.Word(1);
  // A sign makes the move relative; without one the word must be a full UTC time.
  if (!a.empty() && (a[0] == '+' || a[0] == '-')) {
    double s;
    // The sign is cut off before parsing and applied again in the Move below.
    if (!ParseDriveNumber(std::string_view(a).substr(1), s))
      throw DriveFailure{"'" + a + "' is not a number of seconds"};
    // Rounds to the nearest microsecond instead of cutting off, so `clock +1.5` moves by exactly
    // 1500000 and a product just below a whole number is not one short.
    auto us = std::chrono::microseconds(static_cast<std::int64_t>(std::llround(s * 1e6)));
    clock_.Move(a[0] == '+' ? us : -us);
  } else {
    auto t = ParseIsoUtc(a);
    if (!t) throw DriveFailure{"'" + a + "' is not a UTC time like 2026-12-22T10:00:00Z"};
    clock_.Set(*t);
  }
}

void DriveSession::Network(const DriveCall& c) {
  device_->SetInternetReachable(c.Boolean(1));
}

void DriveSession::Ads(const DriveCall& c) {
  const std::string& how = c.Word(1);
  // The sizes are tested again because the shape admits both 2 and 3 words: `ads ready 5` fits it
  // by count and ends in Malformed.
  if (c.Size() == 2 && how == "ready")
    ads_.SetMode(ScriptedAds::Mode::Ready);
  else if (c.Size() == 2 && how == "fail")
    ads_.SetMode(ScriptedAds::Mode::Fail);
  else if (c.Size() == 2 && how == "unsupported")
    ads_.SetMode(ScriptedAds::Mode::Unsupported);
  else if (c.Size() == 3 && how == "ready-after")
    ads_.SetMode(ScriptedAds::Mode::ReadyAfter, c.Number(2));
  else
    c.Malformed();
}

void DriveSession::Consent(const DriveCall& c) {
  // Read before either change, so a bad word leaves the service and the setting in step with each
  // other.
  bool on = c.Boolean(1);
  analytics_.SetConsent(on);
  settings_.Set("analyticsConsent", on);
}

void DriveSession::RandomNext(const DriveCall& c) {
  std::vector<int> draws;
  // Words 0 and 1 are `random next`; the draws start at 2.
  for (std::size_t i = 2; i < c.Size(); ++i) {
    long v = c.Whole(i);
    // Tested while the value is still a long, since narrowing it first would hide the overflow;
    // 3000000000 is refused where long has 64 bits.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw DriveFailure{"'" + c.Word(i) + "' is too large for a draw"};
    draws.push_back(static_cast<int>(v));
  }
  // Handed over in one piece after the last word was read, so a line with one bad number sets no
  // draws.
  random_.ChooseNextDraws(std::move(draws));
}

void DriveSession::SetKey(const DriveCall& c) {
  // The key commands and checks call OpenStore before they touch Store(), so a script can prepare
  // keys ahead of its first `start`.
  OpenStore();
  if (c.Word(1) == "int") {
    long v = c.Whole(3);
    Store().SetInt(c.Word(2), static_cast<std::int32_t>(v));
  } else {
    Store().SetString(c.Word(2), c.Word(3));
  }
}

void DriveSession::DeleteKey(const DriveCall& c) {
  OpenStore();
  Store().DeleteKey(c.Word(1));
}

// ----- running -----

void DriveSession::StartCommand(const DriveCall& c) {
  Start(c.Size() == 2 ? c.Word(1) : std::string("MainField"));
}

void DriveSession::AdvanceCommand(const DriveCall& c) {
  double s = c.Number(1);
  // Must be tested separately: comparisons with NaN are false, so it would slip past both range
  // tests below.
  if (std::isnan(s) || std::isinf(s))
    throw DriveFailure{"'" + c.Word(1) + "' is not a finite number of seconds"};
  if (s < 0) throw DriveFailure{"time cannot go back; use clock -SECONDS"};
  // Beyond this the count of ticks (and of the clock's microseconds) would overflow.
  if (s > 1e12) throw DriveFailure{"'" + c.Word(1) + "' seconds is more game time than can be counted"};
  Advance(s);
}

void DriveSession::FramesCommand(const DriveCall& c) {
  const long n = c.Whole(1);
  // Zero is allowed and passed on like other counts.
  if (n < 0) throw DriveFailure{"frames cannot go back: " + c.Word(1)};
  Frames(n);
}

void DriveSession::PauseOrResume(const DriveCall& c) {
  // Serves both table rows; the first word tells which one was written.
  RunningEngine().SetPaused(c.Word(0) == "pause");
}

void DriveSession::RestartCommand(const DriveCall&) {
  Restart();
}

// ----- acting -----

void DriveSession::Call(const DriveCall& c) {
  std::string target, op;
  std::optional<std::size_t> index;
  // Splits TARGET.Operation the way TARGET.field is split, with the operation's name in place of
  // the field's.
  SplitField(c.Word(1), target, op, index, nullptr);
  Component* component = ResolveTarget(RunningScene(), target);
  std::vector<Value> args;
  for (std::size_t i = 2; i < c.Size(); ++i) args.push_back(ArgValue(c.line.words[i]));
  // The operation is looked up by name and number of arguments, so a known name with the wrong
  // number of arguments also ends as "has no operation".
  const OpInfo* info = component->Type() ? component->Type()->Op(op, args.size()) : nullptr;
  if (!info) throw DriveFailure{component->TypeName() + " has no operation " + op};
  // Set only once the operation is found. A line that fails before this leaves the previous call's
  // result or error in place for the checks that follow.
  called_ = true;
  // Both are cleared before the call, so that a check after it never sees the outcome of an
  // earlier one.
  lastResult_.reset();
  lastError_.reset();
  try {
    lastResult_ = info->invoke(*component, args);
  } catch (const FieldError& e) {
    // Kept for `expect error` like other errors, but this one also fails the `call` line itself.
    lastError_ = e.what();
    throw DriveFailure{e.what()};
  } catch (const std::exception& e) {
    lastError_ = e.what();  // the operation failed: kept for `expect error`, the run goes on
  }
}

// Refuses what a player could not press: the object must be active with its parents, and the
// control interactable. A Button is looked for first, so on an object with both kinds the toggle
// is not reached.
void DriveSession::Press(const DriveCall& c) {
  const std::string& path = c.Word(1);
  SceneObject* o = ResolvePath(RunningScene(), path);
  if (auto* b = o->Get<Button>()) {
    if (!o->ActiveInHierarchy()) throw DriveFailure{"the button " + path + " is not active"};
    if (!b->IsInteractable()) throw DriveFailure{"the button " + path + " is not interactable"};
    b->Press();
    return;
  }
  if (auto* t = o->Get<Toggle>()) {
    if (!o->ActiveInHierarchy()) throw DriveFailure{"the toggle " + path + " is not active"};
    if (!t->IsInteractable()) throw DriveFailure{"the toggle " + path + " is not interactable"};
    t->Press();
    return;
  }
  throw DriveFailure{path + " is not a button"};
}

void DriveSession::ToggleCommand(const DriveCall& c) {
  const std::string& path = c.Word(1);
  SceneObject* o = ResolvePath(RunningScene(), path);
  auto* t = o->Get<Toggle>();
  if (!t) throw DriveFailure{path + " is not a toggle"};
  if (!o->ActiveInHierarchy()) throw DriveFailure{"the toggle " + path + " is not active"};
  if (!t->IsInteractable()) throw DriveFailure{"the toggle " + path + " is not interactable"};
  // Sets the wanted state rather than flipping it, so `toggle PATH on` asks for the same state
  // whatever it was before. The word is read last, after the tests of the object.
  t->SetIsOn(c.Boolean(2));
}

void DriveSession::SetFieldCommand(const DriveCall& c) {
  const std::string& name = c.Word(2);
  const std::string& value = c.Word(3);
  // The value holds now (when a scene runs) and overrides the scene file's for the starts that
  // follow, so that a value set before a restart is there after it.
  // The scene a start opens must have the target; a scene the game loads by itself (the loading
  // screen after the splash) takes the value only where it has it.
  auto set = [this, name, value](Scene& scene) {
    // A scene other than the last started one is probed first and left alone when the target
    // cannot be resolved. For the started scene the probe is skipped, so a wrong name fails in
    // SetField instead of being passed over.
    if (scene.Name() != lastScene_) {
      try {
        // Called only to see whether it throws; the result is dropped.
        ResolveField(scene, name);
      } catch (const DriveFailure&) {
        return;
      }
    }
    SetField(scene, name, value);
  };
  // Runs before the value is remembered: if it throws, the override is not added and cannot spoil
  // later starts. With no scene running, the name is first tried when a scene is set up.
  if (engine_ && engine_->CurrentScene()) set(RunningScene());
  overrides_.push_back(set);
  // An engine that already exists has to be told of the new override directly, so that scenes it
  // loads from now on get it.
  if (engine_) engine_->AddSceneSetup(overrides_.back());
}

void DriveSession::Mouse(const DriveCall& c) {
  Input& in = RunningEngine().GetInput();
  const std::string& what = c.Word(1);
  // The shape admits 2 or 4 words whichever action is named, so the pairing is tested here. A
  // mismatch throws in Malformed and no frame is run.
  if (c.Size() == 4 && what == "down")
    in.PushMouseDown(static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)));
  else if (c.Size() == 4 && what == "move")
    in.PushMouseMove(static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)));
  else if (c.Size() == 2 && what == "up")
    in.PushMouseUp();
  else
    c.Malformed();
  Frames(1);  // each input command is one frame of the game, as a window delivers it
}

void DriveSession::Touch(const DriveCall& c) {
  Input& in = RunningEngine().GetInput();
  const std::string& what = c.Word(1);
  // The finger's ID must be a whole number, while the coordinates may have fractions. `touch end 1
  // 5 5` fits the shape by count and is refused here.
  if (c.Size() == 5 && what == "begin")
    in.PushTouchBegin(static_cast<int>(c.Whole(2)), static_cast<float>(c.Number(3)),
                      static_cast<float>(c.Number(4)));
  else if (c.Size() == 5 && what == "move")
    in.PushTouchMove(static_cast<int>(c.Whole(2)), static_cast<float>(c.Number(3)),
                     static_cast<float>(c.Number(4)));
  else if (c.Size() == 3 && what == "end")
    in.PushTouchEnd(static_cast<int>(c.Whole(2)));
  else
    c.Malformed();
  // Run after the event is queued, so a begin and an end on successive lines fall into different
  // frames.
  Frames(1);
}

void DriveSession::Screenshot(const DriveCall& c) {
  const std::string& file = c.Word(1);
  Input& in = RunningEngine().GetInput();
  // Takes the size from the input's screen, the one the mouse and touch coordinates refer to.
  OffscreenFrame frame(in.ScreenWidth(), in.ScreenHeight());
  // Draws the scene as it stands; no frame is run for it, so taking a screenshot does not advance
  // the game.
  frame.Draw(RunningScene());
  std::string error;
  if (!frame.SavePng(file, &error)) throw DriveFailure{"cannot write " + file + ": " + error};
  out_ << "  screenshot: " << file << "\n";
}

// ----- checking -----

void DriveSession::ExpectText(const DriveCall& c) {
  SceneObject* o = ResolvePath(RunningScene(), c.Word(2));
  auto* t = o->Get<Text>();
  if (!t) throw DriveFailure{c.Word(2) + " is not a text label"};
  // The comparison is exact, blanks included; both texts are quoted in the message so that such
  // differences show.
  Check(c.line, t->text == c.Word(3), QuoteDriveText(c.Word(3)), QuoteDriveText(t->text));
}

void DriveSession::ExpectActive(const DriveCall& c) {
  bool want = c.Boolean(3);
  SceneObject* o = ResolvePath(RunningScene(), c.Word(2));
  // An object whose own flag is set below an inactive parent gives false for `active` and true for
  // `shown`.
  bool got = c.Word(1) == "active" ? o->ActiveInHierarchy() : o->ActiveSelf();
  Check(c.line, got == want, BoolText(want), BoolText(got));
}

void DriveSession::ExpectInteractable(const DriveCall& c) {
  bool want = c.Boolean(3);
  SceneObject* o = ResolvePath(RunningScene(), c.Word(2));
  // Set in each branch that does not throw. The first control found in the order button, toggle,
  // slider answers for the object.
  bool got;
  if (auto* b = o->Get<Button>())
    got = b->IsInteractable();
  else if (auto* t = o->Get<Toggle>())
    got = t->IsInteractable();
  else if (auto* s = o->Get<Slider>())
    got = s->interactable;
  else
    throw DriveFailure{c.Word(2) + " is not a button, toggle or slider"};
  Check(c.line, got == want, BoolText(want), BoolText(got));
}

void DriveSession::ExpectKey(const DriveCall& c) {
  OpenStore();
  const std::string& key = c.Word(2);
  // The kind is tested as well as the text: the fallback "" would otherwise make a missing key
  // pass for `expect key KEY ""`.
  bool ok = Store().KindOf(key) == KeyValueStore::Kind::Text && Store().GetString(key, "") == c.Word(3);
  Check(c.line, ok, "text " + QuoteDriveText(c.Word(3)), DescribeKey(key));
}

void DriveSession::ExpectInt(const DriveCall& c) {
  OpenStore();
  const std::string& key = c.Word(2);
  KeyValueStore::Kind kind = Store().KindOf(key);
  long v = c.Whole(3);
  // Without the test of the kind, a missing key would pass for `expect int KEY 0` through the
  // fallback 0. The comparison is made as long, so an expected number beyond the stored range
  // simply does not match.
  Check(c.line, kind == KeyValueStore::Kind::Int && Store().GetInt(key, 0) == v, "int " + std::to_string(v),
        DescribeKey(key));
}

void DriveSession::ExpectNoKey(const DriveCall& c) {
  OpenStore();
  const std::string& key = c.Word(2);
  Check(c.line, Store().KindOf(key) == KeyValueStore::Kind::None, "no key", DescribeKey(key));
}

void DriveSession::ExpectField(const DriveCall& c) {
  std::string got = FieldText(c.Word(2));
  Check(c.line, got == c.Word(3), QuoteDriveText(c.Word(3)), QuoteDriveText(got));
}

// Serves `expect amount` and `expect number`. Both reduce the two values to a sign, which Compare
// then judges with the operator: a field of 1.5 against 2 gives -1, so `<` and `<=` pass.
void DriveSession::ExpectCompare(const DriveCall& c) {
  std::string got = FieldText(c.Word(2));
  // Amounts and numbers in fields may be written for the device's locale, so its separators are
  // needed to read them back.
  const NumberSymbols& sym = device_->CurrentLocale().Numbers();
  int cmp = 0;
  try {
    if (c.Word(1) == "amount") {
      cmp = amount::CompareValue(got, c.Word(4), sym);
    } else {
      double a, b;
      // The plain script form is tried first and the locale's form only when that fails, as for a
      // label text such as "1,5" under de-DE.
      if (!ParseDriveNumber(got, a)) {
        auto d = DecimalNumber::TryParse(got, sym);
        if (!d) throw DriveFailure{"the field holds " + QuoteDriveText(got) + ", not a number"};
        a = d->ToDouble();
      }
      b = c.Number(4);
      cmp = a < b ? -1 : a > b ? 1 : 0;
    }
  } catch (const DriveFailure&) {
    // Passed on unchanged, so its message is not wrapped in "cannot compare" below.
    throw;
  } catch (const std::exception& e) {
    throw DriveFailure{std::string("cannot compare: ") + e.what()};
  }
  bool ok;
  // `ok` has no value until Compare has returned true, hence the throw before it is used.
  if (!Compare(cmp, c.Word(3), ok)) throw DriveFailure{"'" + c.Word(3) + "' is not one of < <= = >= >"};
  Check(c.line, ok, c.Word(3) + " " + QuoteDriveText(c.Word(4)), QuoteDriveText(got));
}

void DriveSession::ExpectScene(const DriveCall& c) {
  // With no scene loaded this is an ordinary failed check that shows "(none)", not an error about
  // a missing engine.
  std::string got =
      engine_ && engine_->CurrentScene() ? engine_->CurrentScene()->Name() : std::string("(none)");
  Check(c.line, got == c.Word(2), c.Word(2), got);
}

void DriveSession::ExpectResult(const DriveCall& c) {
  // Tells "never called" apart from a call that has left its result; without it a script that
  // forgot its `call` would get a misleading answer.
  if (!called_) throw DriveFailure{"no call has been made"};
  // A failed call has no result to compare, so its error is reported in place of a mismatch.
  if (lastError_) {
    Fail(c.line, "the last call failed: " + *lastError_);
    return;
  }
  Check(c.line, lastResult_ && *lastResult_ == c.Word(2), QuoteDriveText(c.Word(2)),
        QuoteDriveText(lastResult_.value_or("")));
}

void DriveSession::ExpectError(const DriveCall& c) {
  if (!called_) throw DriveFailure{"no call has been made"};
  if (!lastError_) {
    Fail(c.line, "expected an error, the last call succeeded");
    return;
  }
  // Three words mean a text was given, and the error need only contain it; without one, whatever
  // error was kept is enough.
  if (c.Size() == 3)
    Check(c.line, lastError_->find(c.Word(2)) != std::string::npos,
          "an error containing " + QuoteDriveText(c.Word(2)), QuoteDriveText(*lastError_));
  else
    Ok(c.line);
}

void DriveSession::ExpectLog(const DriveCall& c) {
  // Must come before the window is read: it belongs to the group of checks this line is part of.
  OpenGroup();
  // Only the lines of this group's window count; the window kept whether one held this text.
  const bool found = logWindow_.seen.contains(c.Word(2));
  if (c.Word(1) == "log")
    Check(c.line, found, "a log line containing " + QuoteDriveText(c.Word(2)), "none");
  else
    Check(c.line, !found, "no log line containing " + QuoteDriveText(c.Word(2)), "one");
}

void DriveSession::ExpectEvent(const DriveCall& c) {
  OpenGroup();
  AnalyticsParams want;
  for (std::size_t i = 3; i < c.Size(); ++i) {
    const std::string& pair = c.Word(i);
    std::size_t eq = pair.find('=');
    if (eq == std::string::npos) throw DriveFailure{"'" + pair + "' is not param=value"};
    // Splits at the first equals sign, so a value may contain more of them: `a=b=c` asks for the
    // value "b=c" under a. A name given twice keeps its last value.
    std::string k = pair.substr(0, eq), v = pair.substr(eq + 1);
    long n;
    if (ParseDriveWhole(v, n))
      want[k] = static_cast<std::int64_t>(n);
    else
      want[k] = v;
  }
  const std::string& name = c.Word(2);
  auto events = analytics_.Events();
  bool found = false;
  std::string seen;
  // The window is half open, from its start up to but not including its end. The size is tested as
  // well, so an end beyond the recorded events cannot be followed.
  for (std::size_t i = winEventStart_; i < winEventEnd_ && i < events.size(); ++i) {
    const auto& e = events[i];
    if (!seen.empty()) seen += "; ";
    // Collected before the name is compared, so a failed `expect event` lists the whole window's
    // events and a misspelt name is easy to spot.
    seen += EventText(e);
    if (e.name != name) continue;
    bool match = true;
    // Only the parameters named in the script are compared; others that the event carries do not
    // prevent a match.
    for (const auto& [k, v] : want) {
      auto it = e.params.find(k);
      if (it == e.params.end()) {
        match = false;
        break;
      }
      // Values of different types are unequal here even when they read alike: the integer 5 is not
      // the text "5". The comparison as text below makes them match.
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
    // The loop goes on after a match, so that `seen` covers the rest of the window for the message
    // of `expect noevent`.
    if (match) found = true;
  }
  if (c.Word(1) == "event")
    Check(c.line, found, "an event " + name, seen.empty() ? "no events" : seen);
  else
    Check(c.line, !found, "no event " + name, seen);
}

// Writes to the session's output without calling Check, Ok or Fail, though a name that cannot be
// resolved still fails the line.
void DriveSession::PrintValue(const DriveCall& c) {
  const std::string& what = c.Word(1);
  const std::string& name = c.Word(2);
  if (what == "text") {
    SceneObject* o = ResolvePath(RunningScene(), name);
    auto* t = o->Get<Text>();
    if (!t) throw DriveFailure{name + " is not a text label"};
    out_ << "  " << name << ": " << QuoteDriveText(t->text) << "\n";
  } else if (what == "field") {
    out_ << "  " << name << ": " << QuoteDriveText(FieldText(name)) << "\n";
  } else {
    OpenStore();
    out_ << "  " << name << ": " << DescribeKey(name, "(no key)") << "\n";
  }
}

void DriveSession::PrintLog(const DriveCall&) {
  // `print log` belongs to the group like a check, so a following `expect log` still looks at the
  // same lines.
  OpenGroup();
  for (const auto& l : logWindow_.lines) out_ << "  log: " << l << "\n";
}

}  // namespace fc
