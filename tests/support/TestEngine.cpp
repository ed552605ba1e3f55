/*
 * Builds an engine that runs without a real device and gives repeatable results, plus the small
 * locale it uses for dates and numbers. The constructor fills the registry first, then hands the
 * engine pointers to the fixture's own members. Those members must outlive the engine, which holds
 * because engine_ is declared last and so is destroyed first.
 */
#include "support/TestEngine.h"

#include <charconv>
#include <cstdio>

namespace fc::test {

std::string SimpleLocale::FormatDateTime(UtcTime t) const {
  // Floors rather than truncates, so times before 1970 keep a non-negative time of day: half a
  // second before the epoch gives 1969-12-31 23:59:59.
  auto secs = std::chrono::floor<std::chrono::seconds>(t);
  auto days = std::chrono::floor<std::chrono::days>(secs);
  std::chrono::year_month_day ymd{days};
  std::chrono::hh_mm_ss hms{secs - days};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                static_cast<long>(hms.seconds().count()));
  return buf;
}

std::optional<UtcTime> SimpleLocale::ParseDateTime(std::string_view text) const {
  int y, mo, d, h, mi, s;
  std::string str(text);
  // All six numbers must be read; a date without a time yields nullopt.
  if (std::sscanf(str.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return std::nullopt;
  std::chrono::sys_days day = std::chrono::year{y} / mo / d;
  return std::chrono::time_point_cast<std::chrono::microseconds>(
      day + std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s));
}

std::string SimpleLocale::FormatFloat(float v) const {
  char buf[32];
  // Shortest digits that read back as the same float, independent of the C locale: 1.5 becomes
  // "1,5" in German, 2 stays "2".
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string out(buf, static_cast<std::size_t>(r.ptr - buf));
  if (auto p = out.find('.'); p != std::string::npos) out.replace(p, 1, numbers_.decimalSeparator);
  return out;
}

std::filesystem::path TestAssets() {
  return std::filesystem::path(FORECOURT_TEST_DIR) / "assets";
}

std::filesystem::path GameAssets() {
  return std::filesystem::path(FORECOURT_SOURCE_DIR) / "assets";
}

TestEngine::TestEngine(const std::function<void(Registry&)>& registerTypes, std::filesystem::path assets,
                       bool keepLog)
    : clock_(UtcTime(std::chrono::sys_days(std::chrono::year{2026} / 12 / 22) + std::chrono::hours(10))),
      device_(SimpleLocale::German(), [](std::string_view tag) -> std::unique_ptr<Locale> {
        if (tag == "de-DE") return SimpleLocale::German();
        if (tag == "en-US") return SimpleLocale::English();
        return nullptr;
      }) {
  RegisterEngineTypes(registry_);
  // The default argument is an empty function, and calling that would throw.
  if (registerTypes) registerTypes(registry_);
  Services s;
  // The cast gives both branches a common pointer type.
  s.log = keepLog ? static_cast<Log*>(&log_) : &dropped_;
  s.clock = &clock_;
  s.device = &device_;
  s.store = &store_;
  s.audio = &audio_;
  s.random = &random_;
  s.settings = &settings_;
  s.poReader = &poReader_;
  engine_ = std::make_unique<Engine>(registry_, s, std::move(assets));
}

}  // namespace fc::test
