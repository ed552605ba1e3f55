#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, in its own thread, for tests of code
// that posts to a collector. It serves one connection at a time, records every request and answers
// with a settable status, or stalls: it reads the request and then holds the connection unanswered.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fc::test {

struct HttpTestRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class HttpTestServer {
 public:
  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path = "/") const;

  // Answers every later request with `status`; `extraHeaders` are whole lines, each ending in "\r\n".
  void AnswerWith(int status, std::string extraHeaders = "");
  // Holds every later request unanswered until Release() or until the client hangs up.
  void Stall();
  // Stops stalling; a request held now is answered with the current status.
  void Release();

  std::vector<HttpTestRequest> Requests() const;
  std::size_t RequestCount() const;
  int Connections() const;
  // Requests held unanswered right now with their client still connected.
  int Stalled() const;
  // Clients that hung up while their request was held.
  int HungUpWhileStalled() const;

  // Waits until at least `count` requests have arrived; false if they did not within `limit`.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  bool WaitForStalled(int count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  void Run();
  void Serve(int client);
  bool ReadRequest(int client, HttpTestRequest& request);
  void Wake();
  void DrainWake();

  int listener_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  int status_ = 200;
  std::string extraHeaders_;
  bool stall_ = false;
  bool stop_ = false;
  std::vector<HttpTestRequest> requests_;
  int connections_ = 0;
  int stalled_ = 0;
  int hungUp_ = 0;
  std::thread thread_;
};

}  // namespace fc::test
