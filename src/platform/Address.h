#pragma once
// Web addresses in messages. A settings address can carry a user name and password, a key in its
// query or path; no message or log line shows more of it than its scheme and host.
#include <string>
#include <string_view>

namespace fc {

// "https://user:secret@collector.example:8443/v1?key=abc" gives "https://collector.example". An
// address whose host cannot be told for certain (an "@" past the host part, as in
// "http://user:pa/ssw0rd@host/") shows its scheme only, and text without a scheme shows nothing of
// itself; characters that do not belong in a host name are never printed.
std::string AddressForMessages(std::string_view url);

}  // namespace fc
