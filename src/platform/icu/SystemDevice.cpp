#include "platform/icu/SystemDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unistd.h>  // environ

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include "platform/icu/IcuLocale.h"

namespace fc {

namespace {

// The first of the variables that is set and not empty (an empty one counts as unset, as in POSIX).
std::string FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
}

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and modifier say nothing about the language or region.
std::string WithoutCodesetAndModifier(const std::string& posix) {
  return posix.substr(0, posix.find_first_of(".@"));
}

bool IsCLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsLinkLocal(const sockaddr* addr) {
  if (addr->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
    return (ntohl(in->sin_addr.s_addr) & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254/16
  }
  const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
  return in6->sin6_addr.s6_addr[0] == 0xFE && (in6->sin6_addr.s6_addr[1] & 0xC0) == 0x80;  // fe80::/10
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

SystemDevice::SystemDevice(std::unique_ptr<Locale> locale, std::string systemLanguage)
    : locale_(std::move(locale)), language_(std::move(systemLanguage)) {}

std::string SystemDevice::LocaleTagFromEnvironment() {
  std::string name = WithoutCodesetAndModifier(FirstSet({"LC_ALL", "LC_NUMERIC", "LANG"}));
  if (IsCLocale(name)) return "en-US";
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

std::string SystemDevice::LanguageFromEnvironment() {
  std::string name;
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view all(list);
    std::size_t start = all.find_first_not_of(':');
    if (start != std::string_view::npos) name = std::string(all.substr(start, all.find(':', start) - start));
  }
  if (name.empty()) name = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  name = WithoutCodesetAndModifier(name);
  if (IsCLocale(name)) return "English";

  const std::string code = Lower(name.substr(0, name.find_first_of("_-")));
  if (code.size() < 2 || code.size() > 3 || code == "und") return "English";
  for (char c : code)
    if (c < 'a' || c > 'z') return "English";
  icu::UnicodeString display;
  icu::Locale(code.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), display);
  std::string english;
  display.toUTF8String(english);
  // ICU gives back the code itself for a language it cannot name.
  if (english.empty() || Lower(english) == code) return "English";
  return english;
}

bool SystemDevice::InternetReachable() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
    const unsigned flags = i->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    // A link-local address alone is what an interface has before any network gave it one.
    reachable = !IsLinkLocal(i->ifa_addr);
  }
  ::freeifaddrs(list);
  return reachable;
}

bool SystemDevice::IsOpenableUrl(std::string_view url) {
  std::size_t scheme;
  if (StartsWithNoCase(url, "https://"))
    scheme = 8;
  else if (StartsWithNoCase(url, "http://"))
    scheme = 7;
  else
    return false;
  // A host must follow: "http:///etc/passwd" names a file to some openers.
  if (url.size() == scheme || url[scheme] == '/' || url[scheme] == '?' || url[scheme] == '#') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  return true;
}

std::unique_ptr<Locale> SystemDevice::LocaleOf(std::string_view bcp47Tag) const {
  return MakeIcuLocale(bcp47Tag);
}

bool SystemDevice::OpenUrl(std::string_view url) {
  if (!IsOpenableUrl(url)) return false;
  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // Reaped in the background: the browser it hands over to may take a while, and the game must not wait.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::unique_ptr<Device> MakeSystemDevice(std::optional<std::string> localeOverride) {
  const std::string tag = localeOverride ? *localeOverride : SystemDevice::LocaleTagFromEnvironment();
  return std::make_unique<SystemDevice>(MakeIcuLocale(tag), SystemDevice::LanguageFromEnvironment());
}

}  // namespace fc
