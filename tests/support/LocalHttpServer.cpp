#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace tavelo::testing {

namespace {

// Compares ASCII letters without regard to case, as header names are matched.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Also drops a trailing '\r' from the end of a header value.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Waits until fd is readable or the stop pipe fires; false on stop or timeout.
bool WaitReadable(int fd, int stopFd, int timeoutMs) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
  const int n = ::poll(fds, 2, timeoutMs);
  if (n <= 0) return false;
  // A stop wins even when the socket is also readable. n <= 0 covers both timeout and error.
  if (fds[1].revents) return false;
  return fds[0].revents != 0;
}

// Sleeps, unless the server stops first; false when it stopped.
bool Pause(int stopFd, int ms) {
  if (ms <= 0) return true;
  pollfd fd{stopFd, POLLIN, 0};
  // Only the stop pipe is polled, so a timeout (result 0) means the full pause elapsed.
  return ::poll(&fd, 1, ms) == 0;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a closed peer an error result instead of a SIGPIPE to the process.
    // Partial sends loop until all data has gone.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Returns the first matching header, or empty when there is none. headerCount lets tests see
// repeated headers.
std::string ReceivedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return v;
  return std::string();
}

int ReceivedRequest::headerCount(std::string_view name) const {
  int count = 0;
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) ++count;
  return count;
}

// Port 0 lets the kernel choose a free port, which getsockname reads back. Any failure throws.
LocalHttpServer::LocalHttpServer(Reply standing) : standing_(std::move(standing)) {
  if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind/listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The stop byte is never read, so the pipe stays readable and wakes every later poll too. The
// acceptor is joined first so that no worker is added after the swap. Workers are joined outside
// the lock because they take mutex_ themselves.
LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  const char byte = 'x';
  (void)!::write(stopPipe_[1], &byte, 1);
  acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (std::thread& t : workers) t.join();
  ::close(listenFd_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

std::string LocalHttpServer::address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::queue(Reply reply) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(reply));
}

void LocalHttpServer::setStanding(Reply reply) {
  std::lock_guard lock(mutex_);
  standing_ = std::move(reply);
}

std::vector<ReceivedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int LocalHttpServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(received_.size());
}

void LocalHttpServer::setExtraHeaders(std::string lines) {
  std::lock_guard lock(mutex_);
  extraHeaders_ = std::move(lines);
}

Reply LocalHttpServer::nextReply() {
  std::lock_guard lock(mutex_);
  // Each queued reply is used once, in FIFO order, while the standing reply serves every other
  // request.
  if (queue_.empty()) return standing_;
  Reply r = std::move(queue_.front());
  queue_.pop_front();
  return r;
}

void LocalHttpServer::acceptLoop() {
  while (!stopping_) {
    // The one-second timeout only re-checks stopping_.
    if (!WaitReadable(listenFd_, stopPipe_[0], 1000)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

// Reads until the head ends and the body is as long as Content-Length says. A request over 1 MiB
// or older than 10 seconds is dropped without a reply.
void LocalHttpServer::serve(int fd) {
  // The head, then the body as Content-Length says; a request that never completes is dropped.
  std::string data;
  std::size_t headEnd = std::string::npos;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::size_t length = 0;
  char buf[4096];
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        std::string head = data.substr(0, headEnd);
        // A lower-cased copy finds the header whatever its case. Searching after a newline skips
        // the request line. For "Content-Length: 12", the request is complete at headEnd+4+12
        // bytes.
        for (char& c : head)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        const std::size_t where = head.find("\ncontent-length:");
        if (where != std::string::npos) length = std::stoul(head.substr(where + 16));
      }
    }
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
    if (data.size() > (1u << 20) || std::chrono::steady_clock::now() > deadline) return;
    if (!WaitReadable(fd, stopPipe_[0], 200)) {
      if (stopping_) return;
      continue;
    }
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // The peer closed the connection or recv failed before the request was complete.
    if (n <= 0) return;
    data.append(buf, static_cast<std::size_t>(n));
  }

  ReceivedRequest request;
  std::string_view head(data.data(), headEnd);
  std::size_t eol = head.find("\r\n");
  request.requestLine = std::string(head.substr(0, eol));
  // Each following line is split at its first colon, and lines with no colon are skipped. The last
  // line runs to the end of the head.
  while (eol != std::string_view::npos) {
    head.remove_prefix(eol + 2);
    eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers.emplace_back(std::string(line.substr(0, colon)),
                                 std::string(Trim(line.substr(colon + 1))));
  }
  // Bytes past Content-Length are ignored.
  request.body = data.substr(headEnd + 4, length);
  {
    std::lock_guard lock(mutex_);
    received_.push_back(request);
  }

  // The request is recorded before the reply is chosen, so it is kept even when the reply is
  // silent.
  const Reply reply = nextReply();
  if (reply.silent) {
    // Holds the connection until the client gives up (or the server stops).
    while (!stopping_) {
      // Holds the connection until the client closes it (recv returns 0 or less) or the server
      // stops.
      if (WaitReadable(fd, stopPipe_[0], 200) && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
    return;
  }
  const std::string body = reply.gzip ? Gzip(reply.body) : reply.body;
  std::string response = "HTTP/1.0 " + std::to_string(reply.status) + " " +
                         Reason(reply.status) + "\r\nContent-Type: text/html; charset=ISO-8859-1\r\n" +
                         "Content-Length: " + std::to_string(body.size()) + "\r\n";
  if (reply.gzip) response += "Content-Encoding: gzip\r\n";
  {
    std::lock_guard lock(mutex_);
    response += extraHeaders_;
  }
  response += "Connection: close\r\n\r\n";
  // Without trickle, the whole response goes out after the delay. A stop during the delay sends
  // nothing.
  if (!reply.trickle) {
    if (!Pause(stopPipe_[0], reply.delayMs)) return;
    SendAll(fd, response + body);
    return;
  }
  // A few bytes at a time: the answer takes delayMs to arrive in full.
  if (!SendAll(fd, response)) return;
  constexpr int kPieces = 10;
  // The piece size is size/10+1, which gives at most 10 pieces. For example, a 95-byte body goes
  // as nine pieces of 10 bytes and one of 5, each after delayMs/10.
  const std::size_t piece = body.size() / kPieces + 1;
  for (std::size_t at = 0; at < body.size(); at += piece) {
    if (!Pause(stopPipe_[0], reply.delayMs / kPieces)) return;
    if (!SendAll(fd, std::string_view(body).substr(at, piece))) return;
  }
}

// windowBits 15+16 asks zlib for a gzip wrapper. The output is sized from deflateBound plus a
// margin so that one Z_FINISH call completes the stream, then cut to total_out.
std::string Gzip(std::string_view text) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// Writes one script line per cell, with row i/16 and column i%16, so i=17 gives tavelo[1][1]. '.'
// is written as '0'.
std::string AnswerPage(std::string_view grid) {
  if (grid.size() != 256) throw std::invalid_argument("a grid line has 256 characters");
  std::string page =
      "<html><head><title>Grille</title></head><body>\n<script type=\"text/javascript\">\n";
  for (int i = 0; i < 256; ++i) {
    const char v = grid[i] == '.' ? '0' : grid[i];
    page += "tavelo[" + std::to_string(i / 16) + "][" + std::to_string(i % 16) + "]=val(\"" +
            std::string(1, v) + "\");\n";
  }
  page += "</script>\n<p>Bonne chance !</p>\n</body></html>\n";
  return page;
}

}  // namespace tavelo::testing
