/*
 * Serves HTTP on one background thread: Run accepts a connection, Serve reads its request through
 * ReadRequest, records it, holds it while stalling is on, then answers, after which Run closes the
 * connection. The test's threads and the server thread share the settings, counters and recorded
 * requests under mutex_. changed_ tells waiting tests that a counter or the list moved. The server
 * thread sleeps in poll, so a change to stop_ or stall_ must be followed by Wake(), which makes
 * the pipe readable.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fc::test {
namespace {

// A request still incomplete with more than this buffered is dropped without an answer.
constexpr std::size_t kMaxRequest = std::size_t{16} * 1024 * 1024;

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 307:
      return "Temporary Redirect";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

HttpTestServer::HttpTestServer() {
  int pipeFds[2];
  // Non-blocking on both ends: DrainWake reads until the pipe is empty and would otherwise hang on
  // its last read, and Wake must not block on a full pipe.
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one.
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 16) != 0) {
    throw std::runtime_error("bind or listen failed");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, since Run uses the listener and the pipe at once.
  thread_ = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Wake();
  // The join comes before the closes, so the thread never polls a descriptor that is already
  // closed.
  thread_.join();
  ::close(listener_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

std::string HttpTestServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpTestServer::Wake() {
  char byte = 1;
  // A failed write on a full pipe loses nothing: the pipe is readable already, and that is what
  // ends the poll.
  [[maybe_unused]] auto n = ::write(wakeWrite_, &byte, 1);
}

void HttpTestServer::AnswerWith(int status, std::string extraHeaders) {
  std::lock_guard lock(mutex_);
  status_ = status;
  extraHeaders_ = std::move(extraHeaders);
}

void HttpTestServer::Stall() {
  std::lock_guard lock(mutex_);
  stall_ = true;
}

void HttpTestServer::Release() {
  {
    std::lock_guard lock(mutex_);
    stall_ = false;
  }
  Wake();
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

int HttpTestServer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

int HttpTestServer::Stalled() const {
  std::lock_guard lock(mutex_);
  return stalled_;
}

int HttpTestServer::HungUpWhileStalled() const {
  std::lock_guard lock(mutex_);
  return hungUp_;
}

bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The condition is tested under the lock before waiting, so requests that arrived before the
  // call count too.
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

bool HttpTestServer::WaitForStalled(int count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // stalled_ falls again when a request is released or its client leaves. With one connection
  // served at a time it is at most 1, so a larger count can only time out.
  return changed_.wait_for(lock, limit, [&] { return stalled_ >= count; });
}

void HttpTestServer::Run() {
  // State is checked before each wait and the wake pipe drained after it, so no wake-up is lost.
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(fds, 2, -1);
    DrainWake();
    if (fds[0].revents & POLLIN) {
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      {
        std::lock_guard lock(mutex_);
        // Counted before anything is read, so a client that connects and leaves without a full
        // request adds a connection but no request.
        ++connections_;
      }
      changed_.notify_all();
      Serve(client);
      ::close(client);
    }
  }
}

void HttpTestServer::DrainWake() {
  char drain[64];
  // Takes every pending byte, so several Wake() calls may end in a single wake-up; callers check
  // the state again afterwards.
  while (::read(wakeRead_, drain, sizeof drain) > 0) {
  }
}

// Reads one request; false when the client went away first or the server is stopping.
bool HttpTestServer::ReadRequest(int client, HttpTestRequest& request) {
  std::string data;
  std::size_t headerEnd = std::string::npos;
  std::size_t contentLength = 0;
  for (;;) {
    if (headerEnd == std::string::npos) {
      // Searches the whole buffer after each read, so a blank line split between two reads is
      // still found.
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::size_t lineEnd = data.find("\r\n");
        std::string first = data.substr(0, lineEnd);
        std::size_t sp1 = first.find(' ');
        std::size_t sp2 = first.find(' ', sp1 + 1);
        request.method = first.substr(0, sp1);
        // For "POST /v1 HTTP/1.1" the spaces are at 4 and 8, so the target is the 3 characters
        // from 5: "/v1".
        request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        std::size_t pos = lineEnd + 2;
        while (pos < headerEnd) {
          // headerEnd is itself the "\r\n" that ends the last header line, so this search succeeds
          // for each line and the loop stops after the last one.
          std::size_t end = data.find("\r\n", pos);
          std::string line = data.substr(pos, end - pos);
          std::size_t colon = line.find(':');
          if (colon != std::string::npos) {
            request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
          }
          pos = end + 2;
        }
        auto it = request.headers.find("content-length");
        if (it != request.headers.end()) contentLength = std::stoul(it->second);
      }
    }
    // The 4 is the blank line's "\r\n\r\n": with headerEnd 40 and a length of 5, the request is
    // complete at 49 bytes. Without a Content-Length the body is empty.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
      request.body = data.substr(headerEnd + 4, contentLength);
      return true;
    }
    if (data.size() > kMaxRequest) return false;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return false;
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(fds, 2, -1);
    DrainWake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[8192];
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

void HttpTestServer::Serve(int client) {
  HttpTestRequest request;
  if (!ReadRequest(client, request)) return;
  bool stall = false;
  {
    std::lock_guard lock(mutex_);
    // Recording the request and deciding to hold it happen under one lock, so a test that sees the
    // request also sees it counted as stalled. The decision is made once: a later Stall() does not
    // hold this request.
    requests_.push_back(request);
    stall = stall_;
    if (stall) ++stalled_;
  }
  changed_.notify_all();

  while (stall) {
    {
      std::lock_guard lock(mutex_);
      if (stop_ || !stall_) {
        --stalled_;
        changed_.notify_all();
        // Stopping drops the held request unanswered, whereas a release goes on to the response.
        if (stop_) return;
        break;
      }
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(fds, 2, -1);
    DrainWake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[256];
      // Bytes that a held client still sends are read and thrown away; only an end of stream or an
      // error counts as hanging up.
      if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
        std::lock_guard lock(mutex_);
        --stalled_;
        ++hungUp_;
        changed_.notify_all();
        return;
      }
    }
  }

  std::string response;
  {
    std::lock_guard lock(mutex_);
    // The status is read after the hold, so AnswerWith() during a stall changes the held request's
    // answer.
    response = "HTTP/1.1 " + std::to_string(status_) + " " + Reason(status_) +
               "\r\nContent-Length: 0\r\nConnection: close\r\n" + extraHeaders_ + "\r\n";
  }
  std::size_t sent = 0;
  while (sent < response.size()) {
    // MSG_NOSIGNAL turns a client that has gone into an error here rather than a SIGPIPE, which
    // would end the test program.
    ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(client, SHUT_WR);
}

}  // namespace fc::test
