#include "platform/icu/IcuLocale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace fc {

namespace {

bool HasDataFor(const char* language) {
  std::int32_t count = 0;
  const icu::Locale* all = icu::Locale::getAvailableLocales(count);
  for (std::int32_t i = 0; i < count; ++i)
    if (std::strcmp(all[i].getLanguage(), language) == 0) return true;
  return false;
}

// ICU falls back to the process's default locale for a language it has no data for, which would make
// the game's texts depend on the machine; we fall back to en-US instead.
icu::Locale Resolve(std::string_view tag) {
  std::string text(tag);
  for (char& c : text)
    if (c == '_') c = '-';  // "de_DE" as people also write it
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(text, status);
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0' ||
      !HasDataFor(locale.getLanguage()))
    locale = icu::Locale("en", "US");
  // Digits in the game's texts are always ASCII.
  status = U_ZERO_ERROR;
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::unique_ptr<icu::SimpleDateFormat> MakeDateTimeFormat(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status) || !generator) return nullptr;
  // Short date with a four-digit year, the locale's hour cycle, whole seconds, no zone.
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"yMdjms"), status);
  if (U_FAILURE(status)) return nullptr;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return nullptr;
  format->setTimeZone(*icu::TimeZone::getGMT());
  format->setLenient(false);
  return format;
}

}  // namespace

struct IcuLocale::Formats {
  // An ICU format keeps working state in its calendar, even in its const calls.
  std::mutex mutex;
  std::unique_ptr<icu::SimpleDateFormat> dateTime;
};

IcuLocale::IcuLocale(std::string_view bcp47Tag) : tag_(bcp47Tag), formats_(std::make_unique<Formats>()) {
  icu::Locale locale = Resolve(bcp47Tag);

  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no number symbols for " + tag_);
  numbers_.decimalSeparator =
      Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
  numbers_.groupSeparator = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
  numbers_.minusSign = Utf8(symbols.getConstSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));

  formats_->dateTime = MakeDateTimeFormat(locale);
  if (!formats_->dateTime) throw std::runtime_error("ICU has no date-time format for " + tag_);
  icu::UnicodeString pattern;
  formats_->dateTime->toPattern(pattern);
  pattern_ = Utf8(pattern);
}

IcuLocale::~IcuLocale() = default;

std::string IcuLocale::FormatDateTime(UtcTime t) const {
  // Whole seconds, rounded down, so that parsing the text gives back the second it shows.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  const UDate date = static_cast<double>(seconds) * 1000.0;
  icu::UnicodeString out;
  {
    std::lock_guard lock(formats_->mutex);
    formats_->dateTime->format(date, out);
  }
  return Utf8(out);
}

std::optional<UtcTime> IcuLocale::ParseDateTime(std::string_view text) const {
  const icu::UnicodeString in =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  if (in.isEmpty()) return std::nullopt;
  icu::ParsePosition pos(0);
  UDate date;
  {
    std::lock_guard lock(formats_->mutex);
    date = formats_->dateTime->parse(in, pos);
  }
  // The whole text must be the date and time, nothing before or after it.
  if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length()) return std::nullopt;
  if (!std::isfinite(date) || std::fabs(date) > 8.0e15) return std::nullopt;  // beyond what UtcTime holds
  const auto ms = static_cast<std::int64_t>(std::llround(date));
  return UtcTime(std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(ms)));
}

std::string IcuLocale::FormatFloat(float value) const {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string out;
  if (ec != std::errc()) return out;
  for (const char* p = buf; p != end; ++p) {
    if (*p == '.')
      out += numbers_.decimalSeparator;
    else if (*p == '-')
      out += numbers_.minusSign;
    else
      out += *p;
  }
  return out;
}

std::unique_ptr<Locale> MakeIcuLocale(std::string_view bcp47Tag) {
  return std::make_unique<IcuLocale>(bcp47Tag);
}

}  // namespace fc
