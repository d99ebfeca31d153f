/*
 * Sends the download's form posts through libcurl without blocking the window. start checks the
 * request, sets the options of a fresh easy handle and hands it, inside a multi handle of its own,
 * to a CurlTransfer; a request refused before any network comes back as a ReadyTransfer holding
 * the reason. The caller then calls poll until it returns true and reads answer once. Collect
 * gathers the body into the transfer's received_ through its Sink, up to kMaxAnswerBytes, and
 * answer turns libcurl's result and the HTTP status into ok, a body, or a French error text.
 */
#include "Http.h"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "files/Settings.h"

namespace tavelo {

namespace {

// How long one poll may wait before the window gets its turn again.
constexpr int kPollMs = 40;

// Let unique_ptr free libcurl's handles and header list exactly once, when their owner goes.
struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// body points at the transfer's received_; tooLarge lets answer tell the size cap apart from a
// real write error.
struct Sink {
  std::string* body;
  bool tooLarge = false;
};

// Refuses the whole chunk that would cross the cap. Example: 4194000 bytes held and 500 arriving
// give 4194500 > 4194304 (4 << 20), so nothing is appended.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body->size() + n > kMaxAnswerBytes) {
    sink->tooLarge = true;
    return 0;  // makes libcurl end the transfer with a write error
  }
  sink->body->append(data, n);
  return n;
}

// libcurl's own texts are English, and may quote what the server sent: the user reads these.
std::string FailureText(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return "protocole non pris en charge";
    case CURLE_URL_MALFORMAT: return "adresse mal formée";
    case CURLE_COULDNT_RESOLVE_PROXY: return "serveur proxy introuvable";
    case CURLE_COULDNT_RESOLVE_HOST: return "serveur introuvable";
    case CURLE_COULDNT_CONNECT: return "connexion au serveur impossible";
    case CURLE_WEIRD_SERVER_REPLY: return "réponse du serveur incompréhensible";
    case CURLE_PARTIAL_FILE: return "réponse incomplète";
    case CURLE_WRITE_ERROR: return "réponse interrompue";
    // Also what a header line of a megabyte gives.
    case CURLE_OUT_OF_MEMORY: return "réponse du serveur refusée : trop grande pour la mémoire";
    case CURLE_OPERATION_TIMEDOUT: return "délai dépassé : le serveur n'a pas répondu à temps";
    case CURLE_SSL_CONNECT_ERROR: return "échec de la connexion sécurisée (https)";
    case CURLE_ABORTED_BY_CALLBACK: return "requête interrompue";
    case CURLE_GOT_NOTHING: return "le serveur n'a rien répondu";
    case CURLE_SEND_ERROR: return "erreur à l'envoi de la requête";
    case CURLE_RECV_ERROR: return "erreur à la réception de la réponse";
    case CURLE_PEER_FAILED_VERIFICATION:
      return "certificat du serveur refusé : la connexion https n'est pas sûre";
    case CURLE_SSL_CACERT_BADFILE: return "certificats d'autorités illisibles";
    case CURLE_BAD_CONTENT_ENCODING: return "réponse compressée illisible";
    case CURLE_PROXY: return "le proxy a refusé la connexion";
    default: return "échec de la requête (code libcurl " + std::to_string(static_cast<int>(code)) + ")";
  }
}

// The function-local static runs curl_global_init on the first request only; every later call gets
// that first result, so a failure is never tried again.
bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

// The request between its start and its answer: the easy handle in a multi handle of its
// own, polled a short while at a time.
class CurlTransfer final : public HttpTransfer {
 public:
  CurlTransfer(std::unique_ptr<CURL, EasyDeleter> easy, std::unique_ptr<CURLM, MultiDeleter> multi,
               std::unique_ptr<curl_slist, ListDeleter> headers, std::string body)
      : easy_(std::move(easy)), multi_(std::move(multi)), headers_(std::move(headers)),
        body_(std::move(body)) {}
  // Takes the easy handle out of the multi handle while both still live, and only if begin added
  // it.
  ~CurlTransfer() override {
    if (added_) curl_multi_remove_handle(multi_.get(), easy_.get());
  }
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // The options that point into the transfer are set once it stands where it stays.
  bool begin() {
    CURL* h = easy_.get();
    // libcurl keeps pointers to body_, the header list and sink_ rather than copies, so these must
    // keep their address for as long as the transfer runs.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body_.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink_);
    // Also tells the destructor whether the handle must be removed.
    added_ = curl_multi_add_handle(multi_.get(), h) == CURLM_OK;
    return added_;
  }

  bool poll() override {
    // Once over, later polls return at once without calling libcurl again.
    if (over_) return true;
    int running = 0;
    // A failure of the multi handle itself counts as CURLE_FAILED_INIT, which FailureText shows by
    // its code number.
    if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
      result_ = CURLE_FAILED_INIT;
      return over_ = true;
    }
    int pending = 0;
    // Drains every queued message; only a DONE message for this transfer's handle sets the result.
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &pending)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_.get()) {
        result_ = message->data.result;
        finished_ = true;
      }
    }
    // Nothing running but no DONE message still ends the poll, with finished_ false; answer
    // reports that as a receive error.
    if (finished_ || running == 0) return over_ = true;
    // Sleeps until the socket has something or the poll time is up.
    curl_multi_poll(multi_.get(), nullptr, 0, kPollMs, nullptr);
    return false;
  }

  HttpResponse answer() override {
    HttpResponse response;
    // status stays 0 when no response code came.
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &response.status);
    CURLcode result = result_;
    if (!finished_ && result == CURLE_OK) result = CURLE_RECV_ERROR;
    // The cap is checked first because it surfaces as CURLE_WRITE_ERROR; only a finished,
    // error-free 2xx answer hands over the body.
    if (sink_.tooLarge) {
      response.error = "réponse trop longue";
    } else if (result != CURLE_OK) {
      response.error = FailureText(result);
    } else if (response.status < 200 || response.status > 299) {
      response.error = "réponse HTTP " + std::to_string(response.status);
    } else {
      response.ok = true;
      // The body is moved out of the transfer.
      response.body = std::move(received_);
      return response;
    }
    return response;
  }

 private:
  std::unique_ptr<CURL, EasyDeleter> easy_;
  std::unique_ptr<CURLM, MultiDeleter> multi_;
  std::unique_ptr<curl_slist, ListDeleter> headers_;
  std::string body_;      // what is sent
  std::string received_;  // what came back
  Sink sink_{&received_};
  CURLcode result_ = CURLE_OK;
  bool added_ = false;
  bool finished_ = false;
  bool over_ = false;
};

}  // namespace

std::unique_ptr<HttpTransfer> CurlHttpClient::start(const HttpRequest& request) {
  // A ReadyTransfer with no polls to wait: its first poll returns true and answer gives the
  // reason.
  auto refused = [](std::string why) {
    HttpResponse response;
    response.error = std::move(why);
    return std::make_unique<ReadyTransfer>(std::move(response));
  };
  if (!GlobalInit()) return refused("libcurl n'a pas pu être initialisé");
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) return refused("libcurl n'a pas pu être initialisé");
  CURL* h = easy.get();

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const std::string& line : request.headers) {
    // curl_slist_append returns the list head, often the very pointer already held, or null
    // leaving the list intact; releasing before reset keeps reset from freeing the list just
    // grown.
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) return refused("mémoire insuffisante");
    (void)headers.release();
    headers.reset(grown);
  }

  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  // Only http and https, no redirects followed, and an HTTP/1.0 POST.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  if (!request.acceptEncoding.empty())
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, request.acceptEncoding.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // No connection is kept or reused: each request opens its own.
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);

  // The proxy comes from the proxy panel only: never from http_proxy and its kin.
  const ProxyParams& proxy = request.proxy;
  // Empty NOPROXY and PROXY override http_proxy, no_proxy and their kin.
  curl_easy_setopt(h, CURLOPT_NOPROXY, "");
  if (proxy.server.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXY, "");
  } else {
    if (!IsValidHostName(proxy.server)) return refused("nom de serveur proxy non valable");
    if (proxy.port < 0 || proxy.port > 65535) return refused("port du proxy non valable");
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.server.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    // Port 0 leaves libcurl's default proxy port.
    if (proxy.port != 0) curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
    if (!proxy.username.empty()) {
      curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy.username.c_str());
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    }
  }

  // Built on the heap before begin, so the addresses begin hands libcurl stay fixed however the
  // pointer is moved.
  auto transfer = std::make_unique<CurlTransfer>(std::move(easy), std::move(multi),
                                                 std::move(headers), request.body);
  if (!transfer->begin()) return refused("libcurl n'a pas pu lancer la requête");
  return transfer;
}

}  // namespace tavelo
