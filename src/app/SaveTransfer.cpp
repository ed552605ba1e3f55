/*
 * Turns the values of a save into JSON text and back, refusing text the game could misread. ToJson
 * writes one value a line. FromJson feeds the text through nlohmann's event parser: LineCounter
 * notes how far it has read, and Reader uses that to give each key its line and collects the
 * entries in file order. Reader checks the outer layout; FromJson then checks keys and types
 * against the table from KnownKeys and, in a second pass, the texts that depend on the locale. A
 * refusal is an ImportError with a line.
 */
#include "app/SaveTransfer.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "game/SaveLocale.h"
#include "platform/Locale.h"
#include "platform/icu/IcuLocale.h"

namespace fc::save_transfer {

namespace {

// Read back by exact comparison, so changing a letter here makes earlier exports unreadable.
constexpr const char* kFormat = "Forecourt saved game";
constexpr int kVersion = 1;

// Every key the game reads or writes whose text does not follow the locale; those that do are listed
// with the locale's conversion (save_locale::LocaleTexts), so that a key added there is known here.
// "#" stands for a pump number (0-3), "@" for a building number (0-5).
struct KeyRule {
  const char* pattern;
  KeyKind kind;
};
constexpr KeyRule kKeys[] = {
    {"DiamondsCount", KeyKind::Int},
    {"MaxOfflineMinutes", KeyKind::Int},
    {"SoundStatus", KeyKind::Flag},
    {"FirstBuildIsActive", KeyKind::Flag},
    {"SecondBuildIsActive", KeyKind::Flag},
    {"rateUsShowed", KeyKind::Flag},
    {"tutorialStarted", KeyKind::Flag},
    {"step1Passed", KeyKind::Flag},
    {"step2Passed", KeyKind::Flag},
    {"step3Passed", KeyKind::Flag},
    {"step4Passed", KeyKind::Flag},
    {"step5Passed", KeyKind::Flag},
    {"step6Passed", KeyKind::Flag},
    {"tutorialPassed", KeyKind::Flag},
    {"LanguageCode", KeyKind::Text},
    {"SpeedBonusTimerX2RemainingTime", KeyKind::Int},
    {"SpeedBonusTimerX5RemainingTime", KeyKind::Int},
    {"IncomeBonusTimerX2RemainingTime", KeyKind::Int},
    {"IncomeBonusTimerX5RemainingTime", KeyKind::Int},
    {"AccelerationRemainingTime", KeyKind::Int},
    {"AccelerationRemainingMultiplier", KeyKind::Int},
    {"ImproveRemainingTime", KeyKind::Int},
    {"ImproveRemainingMultiplier", KeyKind::Int},
    {"Pump_#_Lvl", KeyKind::Int},
    {"Building_@_Lvl", KeyKind::Int},
    {"Building_@_ProcessingTime", KeyKind::Int},
    {"Money", KeyKind::Int},
    {"UpgradePrice", KeyKind::Int},
    {"MoneyByCar", KeyKind::Int},
    {"TRKLevel", KeyKind::Int},
    {"SaveLocale", KeyKind::Text},
    {"SaveLocaleConversion", KeyKind::Text},
};

// Built on the first call and kept; std::less<> lets KindOfKey search with a string_view without
// making a string.
const std::map<std::string, KeyKind, std::less<>>& KnownKeys() {
  static const auto keys = [] {
    std::map<std::string, KeyKind, std::less<>> m;
    for (const KeyRule& r : kKeys) {
      std::string p = r.pattern;
      std::size_t at = p.find_first_of("#@");
      if (at == std::string::npos) {
        m.emplace(p, r.kind);
        continue;
      }
      // "Pump_#_Lvl" has its mark at 5, so it becomes "Pump_" + "0" + "_Lvl" and so on up to
      // "Pump_3_Lvl"; an "@" key gives six.
      for (int n = 0; n < (p[at] == '#' ? 4 : 6); ++n)
        m.emplace(p.substr(0, at) + std::to_string(n) + p.substr(at + 1), r.kind);
    }
    for (const save_locale::LocaleText& t : save_locale::LocaleTexts()) {
      switch (t.kind) {
        case save_locale::TextKind::Amount:
          m.emplace(t.key, KeyKind::Amount);
          break;
        case save_locale::TextKind::Number:
          m.emplace(t.key, KeyKind::Number);
          break;
        case save_locale::TextKind::DateTime:
          m.emplace(t.key, KeyKind::DateTime);
          break;
      }
    }
    return m;
  }();
  return keys;
}

// An amount the game can compute with: a number in the locale's notation, a known suffix, and at
// most white space after it. Empty only where the game itself starts from an empty text.
std::string AmountProblem(std::string_view key, std::string_view text, const NumberSymbols& symbols) {
  // The returned text is the reason for refusal; an empty one means the amount is good.
  if (text.empty()) {
    if (key == "CurrentProfitPerMinute" || key.ends_with("Remainder")) return "";
    return "an amount is expected, not an empty text";
  }
  amount::AmountFields fields;
  try {
    fields = amount::Split(text);
  } catch (const AmountFormatError&) {
    return "\"" + std::string(text) + "\" is not an amount: it has no suffix field";
  }
  if (!DecimalNumber::TryParse(fields.number, symbols))
    return "\"" + std::string(text) + "\" is not an amount: \"" + std::string(fields.number) +
           "\" is not a number in the notation of the save";
  if (amount::Rank(fields.suffix) < 0)
    return "\"" + std::string(text) + "\" is not an amount: \"" + std::string(fields.suffix) +
           "\" is no suffix";
  // fields.suffix is a view into text, so its end minus the start of text is the offset of what
  // follows: a suffix of one letter at 5 leaves the rest from 6. This would break if Split
  // returned views of a copy.
  std::string_view rest =
      text.substr(static_cast<std::size_t>(fields.suffix.data() + fields.suffix.size() - text.data()));
  if (rest.find_first_not_of(" \t\r\n\v\f") != std::string_view::npos)
    return "\"" + std::string(text) + "\" is not an amount: words follow its suffix";
  return "";
}

// Reads the file with nlohmann's parser, knowing at each key the line it is on.
class LineCounter {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  LineCounter() = default;
  // The parser works on copies of the iterator, so the furthest point read is kept outside them,
  // in a pointer that they share.
  LineCounter(const char* p, const char** seen) : p_(p), seen_(seen) {}
  reference operator*() const { return *p_; }
  LineCounter& operator++() {
    ++p_;
    // Moves forward only, so an older copy that is stepped later cannot pull the position back.
    if (seen_ && p_ > *seen_) *seen_ = p_;
    return *this;
  }
  LineCounter operator++(int) {
    LineCounter before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LineCounter& o) const { return p_ == o.p_; }

 private:
  const char* p_ = nullptr;
  const char** seen_ = nullptr;
};

struct Entry {
  std::string key;
  std::size_t line;
  // Empty exactly when wrongType is set.
  std::optional<SqliteStore::Value> value;
  std::string wrongType;  // what the file holds when it is neither an int nor a text
};

// Handles the parser's events. Returning false stops the parse, and Refuse does so after storing
// the reason for Finish to throw. A plain value of the wrong type inside "values" is only
// recorded, because FromJson looks at the key first and can then say what kind it expects.
class Reader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  Reader(std::string_view text, const char** seen) : text_(text), seen_(seen) {}

  std::size_t Line() const { return LineAt(static_cast<std::size_t>(*seen_ - text_.data())); }
  std::size_t LineAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    return 1 + static_cast<std::size_t>(
                   std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  }

  bool null() override { return Scalar("null"); }
  bool boolean(bool) override { return Scalar("true or false"); }
  bool number_integer(number_integer_t v) override { return Int(v); }
  // nlohmann reports non-negative whole numbers here and negative ones in number_integer. The
  // limit is tested before the cast, as a value above the signed 64-bit range would otherwise turn
  // negative; 3000000000 is over 2147483647 and so out of range.
  bool number_unsigned(number_unsigned_t v) override {
    return v > static_cast<number_unsigned_t>(INT32_MAX) ? Scalar("a number out of range")
                                                         : Int(static_cast<number_integer_t>(v));
  }
  bool number_float(number_float_t, const string_t&) override { return Scalar("a number with decimals"); }
  bool string(string_t& v) override {
    if (depth_ == 1 && key_ == "format") {
      sawFormat_ = v == kFormat;
      if (!sawFormat_) return Refuse(keyLine_, "\"format\" must be \"" + std::string(kFormat) + "\"");
      return true;
    }
    if (InValues()) return Add(SqliteStore::Value(v));
    return Unknown();
  }
  bool binary(binary_t&) override { return Scalar("binary data"); }
  bool start_object(std::size_t) override {
    // Depth 1 is the file's outer object and depth 2 the "values" object.
    ++depth_;
    if (depth_ == 1) return true;
    if (depth_ == 2 && key_ == "values") {
      sawValues_ = true;
      return true;
    }
    if (InValuesAt(depth_ - 1)) return Scalar("an object");
    return Unknown();
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    // Plain elements of a list follow as entries under the same key, but the entry for the list
    // comes first, so FromJson refuses there and does not reach them.
    if (depth_ == 2) return Scalar("a list");
    return Unknown();
  }
  bool end_array() override { return true; }
  bool key(string_t& k) override {
    key_ = k;
    // Noted now, as the value may stand on a later line. The parser has just read the closing
    // quote, and a JSON string has no raw line break, so this is the key's own line.
    keyLine_ = Line();
    if (depth_ == 1 && !seenTop_.insert(k).second) return Refuse(keyLine_, "\"" + k + "\" is there twice");
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();
    // nlohmann's messages begin with their own prefix and the position, which the line says better.
    if (auto at = what.find(": "); at != std::string::npos) what = what.substr(at + 2);
    if (auto at = what.find(": "); at != std::string::npos && what.rfind("syntax error", 0) == 0)
      what = what.substr(at + 2);
    // position counts the characters read, so the last one lies at position - 1; 0 is kept apart
    // because the unsigned subtraction would wrap.
    return Refuse(LineAt(position == 0 ? 0 : position - 1), "not JSON: " + what);
  }

  void Finish() const {
    // First, because a stopped parse can also leave the flags below unset, and their messages
    // would hide the real reason.
    if (error_) throw *error_;
    if (!sawFormat_)
      throw ImportError(1, "no \"format\": \"" + std::string(kFormat) + "\"; not an exported saved game");
    if (!sawVersion_) throw ImportError(1, "no \"version\"");
    if (!sawValues_) throw ImportError(1, "no \"values\"");
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  bool InValues() const { return InValuesAt(depth_); }
  bool InValuesAt(int depth) const { return depth == 2 && sawValues_; }
  bool Int(number_integer_t v) {
    if (depth_ == 1 && key_ == "version") {
      sawVersion_ = true;
      if (v != kVersion)
        return Refuse(keyLine_, "version " + std::to_string(v) + " is not one this game reads");
      return true;
    }
    if (!InValues()) return Unknown();
    if (v < INT32_MIN || v > INT32_MAX) return Scalar("a number out of range");
    return Add(SqliteStore::Value(static_cast<std::int32_t>(v)));
  }
  bool Scalar(const std::string& what) {
    if (InValues()) {
      entries_.push_back({key_, keyLine_, std::nullopt, what});
      return true;
    }
    return Unknown();
  }
  bool Add(SqliteStore::Value v) {
    entries_.push_back({key_, keyLine_, std::move(v), ""});
    return true;
  }
  bool Unknown() {
    // keyLine_ is 0 until the first key, so a file that is just a number or a list falls back to
    // the line read so far.
    return Refuse(keyLine_ ? keyLine_ : Line(), depth_ <= 1 && !key_.empty()
                                                    ? "\"" + key_ + "\" is not part of an exported saved game"
                                                    : "not an exported saved game");
  }
  bool Refuse(std::size_t line, const std::string& reason) {
    if (!error_) error_ = ImportError(line, reason);
    return false;
  }

  std::string_view text_;
  const char** seen_;
  int depth_ = 0;
  std::string key_;
  std::size_t keyLine_ = 0;
  std::set<std::string> seenTop_;
  bool sawFormat_ = false, sawVersion_ = false, sawValues_ = false;
  std::vector<Entry> entries_;
  std::optional<ImportError> error_;
};

}  // namespace

std::optional<KeyKind> KindOfKey(std::string_view key) {
  const auto& keys = KnownKeys();
  auto it = keys.find(key);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

std::string ToJson(const Values& values) {
  std::string out = "{\n  \"format\": \"" + std::string(kFormat) +
                    "\",\n  \"version\": " + std::to_string(kVersion) + ",\n  \"values\": {";
  bool first = true;
  for (const auto& [key, value] : values) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += nlohmann::json(key).dump() + ": ";
    // Bytes that are not valid UTF-8 are written as the replacement character; by default dump
    // would throw on them.
    if (const auto* i = std::get_if<std::int32_t>(&value))
      out += std::to_string(*i);
    else
      out += nlohmann::json(std::get<std::string>(value))
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  out += "\n  }\n}\n";
  return out;
}

Values FromJson(std::string_view text, const Locale& current) {
  // Shared by both iterators and the reader, and set before the parse since Line measures from the
  // start of the text to it.
  const char* seen = text.data();
  Reader reader(text, &seen);
  // The result can be ignored, as Finish throws whatever reason stopped the parse.
  nlohmann::json::sax_parse(LineCounter(text.data(), &seen), LineCounter(text.data() + text.size(), &seen),
                            &reader);
  // Layout and syntax faults come before any key is judged, even when they stand further down the
  // file.
  reader.Finish();

  Values values;
  std::map<std::string, std::size_t, std::less<>> lines;
  for (const Entry& e : reader.Entries()) {
    // Without this, emplace would keep the first value and drop the second without a word.
    if (lines.contains(e.key)) throw ImportError(e.line, "\"" + e.key + "\" is there twice");
    lines[e.key] = e.line;
    std::optional<KeyKind> kind = KindOfKey(e.key);
    if (!kind) throw ImportError(e.line, "\"" + e.key + "\" is not a key of the saved game");
    const bool wantsInt = *kind == KeyKind::Int || *kind == KeyKind::Flag;
    if (!e.value)
      throw ImportError(e.line, "\"" + e.key + "\" holds " + e.wrongType +
                                    (wantsInt ? "; a whole number is expected" : "; a text is expected"));
    if (wantsInt != std::holds_alternative<std::int32_t>(*e.value))
      throw ImportError(
          e.line, "\"" + e.key + "\" holds " +
                      (wantsInt ? "a text; a whole number is expected" : "a number; a text is expected"));
    values.emplace(e.key, *e.value);
  }

  // The texts are in the notation of the locale the save records, else the reader's own.
  std::unique_ptr<Locale> recorded;
  const Locale* locale = &current;
  if (auto it = values.find(save_locale::kKey); it != values.end()) {
    // The loop above has matched each value to its kind, so a key listed as text holds a string.
    const std::string& tag = std::get<std::string>(it->second);
    if (!tag.empty()) {
      // Tested before ICU sees the tag: "de-DE" passes, "de DE" fails on the space.
      if (tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") !=
          std::string::npos)
        throw ImportError(lines[std::string(save_locale::kKey)], "\"" + tag + "\" is not a locale tag");
      recorded = MakeIcuLocale(tag);
      locale = recorded.get();
    }
  }
  // A second pass, since the file may name its locale after the texts that depend on it. It goes
  // in key order, so the first problem reported need not be the first in the file.
  for (const auto& [key, value] : values) {
    const std::string* t = std::get_if<std::string>(&value);
    if (!t) continue;
    std::string problem;
    switch (*KindOfKey(key)) {
      case KeyKind::Amount:
        problem = AmountProblem(key, *t, locale->Numbers());
        break;
      case KeyKind::Number:
        if (!DecimalNumber::TryParse(*t, locale->Numbers()))
          problem = "\"" + *t + "\" is not a number in the notation of the save";
        break;
      case KeyKind::DateTime:
        if (!t->empty() && !locale->ParseDateTime(*t))
          problem = "\"" + *t + "\" is not a date and time in the notation of " + locale->Tag();
        break;
      default:
        break;
    }
    if (!problem.empty()) {
      std::string reason = "\"" + key + "\": ";
      reason += problem;
      throw ImportError(lines[key], reason);
    }
  }
  return values;
}

}  // namespace fc::save_transfer
