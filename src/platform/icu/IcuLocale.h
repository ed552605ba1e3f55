#pragma once
// A locale backed by ICU's CLDR data: number symbols and the general date-and-time form.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Locale.h"

namespace fc {

class IcuLocale final : public Locale {
 public:
  // Any tag is accepted: one ICU cannot read, or whose language it has no data for, behaves as en-US
  // (rather than as whatever locale the machine happens to default to) and keeps its text for Tag().
  explicit IcuLocale(std::string_view bcp47Tag);
  ~IcuLocale() override;
  IcuLocale(const IcuLocale&) = delete;
  IcuLocale& operator=(const IcuLocale&) = delete;

  const std::string& Tag() const override { return tag_; }
  const NumberSymbols& Numbers() const override { return numbers_; }
  std::string FormatDateTime(UtcTime t) const override;
  std::optional<UtcTime> ParseDateTime(std::string_view text) const override;
  std::string FormatFloat(float value) const override;

  // The ICU date pattern in use, for diagnostics ("d.M.y, HH:mm:ss").
  const std::string& DateTimePattern() const { return pattern_; }

 private:
  struct Formats;
  std::string tag_;
  NumberSymbols numbers_;
  std::string pattern_;
  std::unique_ptr<Formats> formats_;
};

std::unique_ptr<Locale> MakeIcuLocale(std::string_view bcp47Tag);

}  // namespace fc
