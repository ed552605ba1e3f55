#include "platform/net/HttpPoster.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/Address.h"

namespace fc {
namespace {

constexpr const char* kAllowedProtocols = "http,https";

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The collector's answer body is of no interest; without this libcurl would print it to stdout.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// Called by libcurl throughout a transfer; a non-zero answer ends it.
int OnProgress(void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(aborted)->load() ? 1 : 0;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

HttpPoster::HttpPoster(std::chrono::milliseconds connectTimeout, std::chrono::milliseconds totalTimeout)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout) {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

HttpPoster::~HttpPoster() {
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpPoster::Abort() {
  aborted_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpPostResult HttpPoster::PostJson(const std::string& url, const std::string& body) {
  if (aborted_) return {0, "aborted"};
  if (!multi_) return {0, "libcurl could not be initialised"};
  CURL* easy = curl_easy_init();
  if (!easy) return {0, "libcurl could not be initialised"};

  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // No "Expect: 100-continue" round trip before larger batches.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
  // Worker threads must not get SIGALRM from name resolution timeouts.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &aborted_);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);

  auto* multi = static_cast<CURLM*>(multi_);
  HttpPostResult result;
  CURLcode code = CURLE_OK;
  bool finished = false;
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    result.error = "libcurl refused the request";
  } else {
    for (;;) {
      int running = 0;
      // The progress callback ends the transfer here once Abort() has woken the poll below.
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
          code = msg->data.result;
          finished = true;
        }
      }
      if (finished || running == 0) break;
      // A transfer in a state where curl calls no progress callback still stops.
      if (aborted_) break;
      if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
    }
    curl_multi_remove_handle(multi, easy);
    if (!finished) {
      result.error = aborted_ ? "aborted" : "the transfer did not finish";
    } else if (code != CURLE_OK) {
      result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
      if (!result.Ok()) result.error = "HTTP " + std::to_string(result.status);
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  return result;
}

std::string HttpPoster::AddressProblem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
    return "the address contains spaces or control characters";
  }
  // libcurl's parser forgives "http:/host" and "http:///host"; a setting that odd is a mistake.
  const std::size_t separator = url.find("://");
  if (separator == std::string_view::npos || separator == 0) return "the address has no scheme://";
  if (std::string s = Lower(std::string(url.substr(0, separator))); s != "http" && s != "https") {
    // The part before "://" is only repeated when it is a scheme: in "user:pass@host://" it is not.
    const bool schemeText = std::all_of(s.begin(), s.end(), [](unsigned char c) {
      return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    if (!schemeText) return "the address has no scheme://";
    return "the scheme " + s + ": is not http or https";
  }
  if (separator + 3 == url.size() || url[separator + 3] == '/') return "the address has no host";

  InitCurlOnce();
  CURLU* parsed = curl_url();
  if (!parsed) return "libcurl could not be initialised";
  std::string problem;
  const std::string text(url);
  // No guessed or default scheme: an address without one is refused, not taken for http.
  CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    problem = std::string("the address is malformed (") + curl_url_strerror(rc) + ")";
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
      problem = "the address has no scheme";
    } else if (std::string s = Lower(scheme); s != "http" && s != "https") {
      problem = "the scheme " + s + ": is not http or https";
    } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
      problem = "the address has no host";
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return problem;
}

std::string HttpPoster::ForLog(std::string_view url) {
  return AddressForMessages(url);
}

}  // namespace fc
