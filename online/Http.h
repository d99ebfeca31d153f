#pragma once
#include <cstddef>
#include <functional>
#include <string>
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

// The client the download talks to: an interface, so that tests can watch the requests.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Sends the request as an HTTP/1.0 POST and returns once the answer is in, the request
  // failed, or a timeout ran out. whileWaiting runs between short polls of the connection,
  // so that the window stays alive; it may start other handlers (and even another request).
  virtual HttpResponse post(const HttpRequest& request,
                            const std::function<void()>& whileWaiting) = 0;
};

// libcurl: a fresh connection for every request, redirects not followed, certificates and
// host names checked for https, environment proxy variables ignored.
class CurlHttpClient final : public HttpClient {
 public:
  HttpResponse post(const HttpRequest& request,
                    const std::function<void()>& whileWaiting) override;
};

}  // namespace tavelo
