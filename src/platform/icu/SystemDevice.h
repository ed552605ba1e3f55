#pragma once
// The desktop the game runs on: locale and language from the environment, network from the
// interfaces, web addresses handed to xdg-open.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Device.h"

namespace fc {

class SystemDevice final : public Device {
 public:
  SystemDevice(std::unique_ptr<Locale> locale, std::string systemLanguage);

  const Locale& CurrentLocale() const override { return *locale_; }
  std::unique_ptr<Locale> LocaleOf(std::string_view bcp47Tag) const override;
  std::string SystemLanguage() const override { return language_; }
  // True when an interface other than loopback is up and running with an address beyond link-local.
  bool InternetReachable() const override;
  // Only http:// and https:// addresses of printable ASCII without blanks; starts xdg-open with the
  // address as its one argument, no shell in between. False when refused or xdg-open cannot start.
  bool OpenUrl(std::string_view url) override;

  // The BCP 47 tag of the locale in LC_ALL, else LC_NUMERIC, else LANG ("de_DE.UTF-8" gives "de-DE";
  // "C", "POSIX" or nothing give "en-US").
  static std::string LocaleTagFromEnvironment();
  // The English name of the language in LANGUAGE (its first entry), else LC_ALL, LC_MESSAGES, LANG;
  // "English" for "C" or a language ICU cannot name.
  static std::string LanguageFromEnvironment();
  static bool IsOpenableUrl(std::string_view url);

 private:
  std::unique_ptr<Locale> locale_;
  std::string language_;
};

// The device with the locale `localeOverride` (from --locale) or else the environment's.
std::unique_ptr<Device> MakeSystemDevice(std::optional<std::string> localeOverride);

}  // namespace fc
