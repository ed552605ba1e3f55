#include "platform/Address.h"

#include <algorithm>
#include <cctype>

namespace fc {

namespace {

bool IsSchemeText(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

// Letters, digits and what host names and IP literals are made of; bytes of UTF-8 names too.
bool IsHostText(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~' || c == '%' || c == '[' ||
           c == ']' || c == ':' || c >= 0x80;
  });
}

}  // namespace

std::string AddressForMessages(std::string_view url) {
  const std::size_t separator = url.find("://");
  if (separator == std::string_view::npos || !IsSchemeText(url.substr(0, separator)))
    return "(address not shown)";
  std::string scheme(url.substr(0, separator));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const std::string_view rest = url.substr(separator + 3);
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#\\"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string notShown = scheme + "://(host not shown)";
  // A user name and password end at the last "@" of the host part. An "@" further on means a password
  // holding "/", "?" or "#", or a path or query that looks like one: either way the host is unsure.
  if (rest.find('@', authorityEnd) != std::string_view::npos) return notShown;
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    host = close == std::string_view::npos ? std::string_view() : host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (!IsHostText(host)) return notShown;
  return scheme + "://" + std::string(host);
}

}  // namespace fc
