#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tavelo::testing {

// One request as the server received it.
struct ReceivedRequest {
  std::string requestLine;  // "POST /tavelo16x16.php HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;  // in the order received
  std::string body;

  // The value of the first header of that name (case-insensitive), "" when absent.
  std::string header(std::string_view name) const;
  // How many headers of that name came.
  int headerCount(std::string_view name) const;
};

// What the server does with one request.
struct Reply {
  int status = 200;
  std::string body;
  bool gzip = false;      // sent gzip-compressed, with Content-Encoding: gzip
  int delayMs = 0;        // waits this long before answering
  bool silent = false;    // reads the request and never answers (until the client gives up)
  bool trickle = false;   // sends the answer a few bytes at a time, over delayMs
};

// A small HTTP/1.0 server on 127.0.0.1, on its own thread, for the download tests: it records
// every request and answers from a queue of replies (the last one is reused when the queue
// runs dry). Each connection is served on a thread of its own and closed after one answer.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(Reply standing = {});
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string address() const;

  // The next requests get these replies, in order; after them, the standing reply.
  void queue(Reply reply);
  void setStanding(Reply reply);
  // Header lines (each ending in CR LF) added to every answer from now on.
  void setExtraHeaders(std::string lines);

  std::vector<ReceivedRequest> requests() const;
  int requestCount() const;

 private:
  void acceptLoop();
  void serve(int fd);
  Reply nextReply();

  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::deque<Reply> queue_;
  Reply standing_;
  std::string extraHeaders_;
  std::vector<ReceivedRequest> received_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// gzip of a text (zlib, gzip wrapper).
std::string Gzip(std::string_view text);

// An answer page of the download site's form for a grid line of 256 characters ("0" or "."
// for an empty cell, which the page gives as the value "0"): one entry per cell,
// tavelo[ROW][COLUMN]=val("V"), inside some HTML.
std::string AnswerPage(std::string_view grid);

}  // namespace tavelo::testing
