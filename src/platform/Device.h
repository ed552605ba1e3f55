#pragma once
// The device the game runs on: its locale, system language, network and browser.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"

namespace fc {

class Device {
 public:
  virtual ~Device() = default;
  virtual const Locale& CurrentLocale() const = 0;
  // The locale of another tag, for reading texts written under it (a saved game from before a change of
  // the device's locale); nothing when the device cannot make one.
  virtual std::unique_ptr<Locale> LocaleOf(std::string_view bcp47Tag) const = 0;
  // The system language by its English name ("German", "Korean", "Chinese", "English").
  virtual std::string SystemLanguage() const = 0;
  // Whether the internet is reachable through a carrier or a local network.
  virtual bool InternetReachable() const = 0;
  // Opens a web address in the browser; false when the device could not.
  virtual bool OpenUrl(std::string_view url) = 0;
};

// A device whose answers are set by hand (tests, `forecourt drive`); it records opened addresses.
class FakeDevice final : public Device {
 public:
  using LocaleFactory = std::function<std::unique_ptr<Locale>(std::string_view bcp47Tag)>;
  // Without a factory, LocaleOf makes nothing.
  explicit FakeDevice(std::unique_ptr<Locale> locale, LocaleFactory makeLocale = {})
      : locale_(std::move(locale)), makeLocale_(std::move(makeLocale)) {}
  const Locale& CurrentLocale() const override { return *locale_; }
  std::unique_ptr<Locale> LocaleOf(std::string_view bcp47Tag) const override {
    return makeLocale_ ? makeLocale_(bcp47Tag) : nullptr;
  }
  std::string SystemLanguage() const override { return language_; }
  bool InternetReachable() const override { return network_; }
  bool OpenUrl(std::string_view url) override {
    opened_.emplace_back(url);
    return true;
  }

  void SetLocale(std::unique_ptr<Locale> locale) { locale_ = std::move(locale); }
  void SetSystemLanguage(std::string language) { language_ = std::move(language); }
  void SetInternetReachable(bool on) { network_ = on; }
  const std::vector<std::string>& OpenedUrls() const { return opened_; }

 private:
  std::unique_ptr<Locale> locale_;
  LocaleFactory makeLocale_;
  std::string language_ = "English";
  bool network_ = false;
  std::vector<std::string> opened_;
};

}  // namespace fc
