#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavelo {

// The proxy settings of the HTTP client, as the proxy panel applies them.
struct ProxyParams {
  std::string authenticate;  // kept and saved; the client always uses Basic authorization
  std::string password;
  int port = 0;              // 0: libcurl's default proxy port
  std::string server;        // empty: no proxy
  std::string username;      // with a server, sends Basic proxy authorization
};

// One form post.
struct HttpRequest {
  std::string url;
  std::string body;
  // Complete header lines ("Name: value"), sent as they stand.
  std::vector<std::string> headers;
  // The codings offered in Accept-Encoding; an answer in one of them is decoded.
  std::string acceptEncoding;
  ProxyParams proxy;
  int connectTimeoutMs = 10000;
  int timeoutMs = 30000;
};

struct HttpResponse {
  bool ok = false;    // a 2xx answer arrived whole (and decoded)
  long status = 0;    // the HTTP status, 0 when none came
  std::string body;
  std::string error;  // why not ok; never holds the proxy password
};

// An answer larger than this is refused: the grid pages are a few tens of kilobytes.
inline constexpr std::size_t kMaxAnswerBytes = 4u << 20;

// One request under way. poll() lets it go on for a short while at most (a few tens of
// milliseconds), so that whoever waits for it can let the window run in between; true once the
// request is over, answer() then telling how. Dropping a transfer gives the request up.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
  virtual bool poll() = 0;
  virtual HttpResponse answer() = 0;
};

// A request over before it started (refused, or answered without any network): `polls` polls
// answer that it goes on before one says it is over.
class ReadyTransfer final : public HttpTransfer {
 public:
  explicit ReadyTransfer(HttpResponse response, int polls = 0)
      : response_(std::move(response)), polls_(polls) {}
  bool poll() override { return polls_-- <= 0; }
  HttpResponse answer() override { return response_; }

 private:
  HttpResponse response_;
  int polls_;
};

// The client the download talks to: an interface, so that tests can watch the requests.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Sends the request as an HTTP/1.0 POST; the transfer says when the answer is in, the request
  // failed, or a timeout ran out.
  virtual std::unique_ptr<HttpTransfer> start(const HttpRequest& request) = 0;
};

// libcurl: a fresh connection for every request, redirects not followed, certificates and
// host names checked for https, environment proxy variables ignored.
class CurlHttpClient final : public HttpClient {
 public:
  std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;
};

}  // namespace tavelo
