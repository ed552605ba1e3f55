#pragma once
// One JSON POST at a time over HTTP or HTTPS, abortable from another thread. It keeps libcurl out of
// every other header.
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

namespace fc {

struct HttpPostResult {
  long status = 0;    // the HTTP status answered; 0 when there was no answer
  std::string error;  // why there was no 2xx answer, in words; empty when there was one
  bool Ok() const { return status >= 200 && status < 300; }
};

class HttpPoster {
 public:
  HttpPoster(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout);
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  // Blocks the calling thread until the server answered, the request failed or Abort() was called.
  // Redirects are not followed: a 3xx is an answer like any other non-2xx.
  HttpPostResult PostJson(const std::string& url, const std::string& body);

  // From any thread: ends the request in flight at once and makes every later one fail.
  void Abort();

  // Empty when `url` is a well-formed http:// or https:// address with a host; otherwise why not.
  static std::string AddressProblem(std::string_view url);
  // The address as it may be written to a log: its scheme and host only (AddressForMessages).
  static std::string ForLog(std::string_view url);

 private:
  const std::chrono::milliseconds connectTimeout_;
  const std::chrono::milliseconds totalTimeout_;
  void* multi_ = nullptr;  // CURLM*, kept for the poster's life so Abort() can wake it
  std::atomic<bool> aborted_{false};
};

}  // namespace fc
