#include "Http.h"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "files/Settings.h"

namespace tavelo {

namespace {

// How long one poll may wait before the window gets its turn again.
constexpr int kPollMs = 40;

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Sink {
  std::string* body;
  bool tooLarge = false;
};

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

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

HttpResponse CurlHttpClient::post(const HttpRequest& request,
                                  const std::function<void()>& whileWaiting) {
  HttpResponse response;
  if (!GlobalInit()) {
    response.error = "libcurl n'a pas pu être initialisé";
    return response;
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) {
    response.error = "libcurl n'a pas pu être initialisé";
    return response;
  }
  CURL* h = easy.get();

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const std::string& line : request.headers) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) {
      response.error = "mémoire insuffisante";
      return response;
    }
    (void)headers.release();
    headers.reset(grown);
  }

  Sink sink{&response.body};

  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (!request.acceptEncoding.empty())
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, request.acceptEncoding.c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);

  // The proxy comes from the proxy panel only: never from http_proxy and its kin.
  const ProxyParams& proxy = request.proxy;
  curl_easy_setopt(h, CURLOPT_NOPROXY, "");
  if (proxy.server.empty()) {
    curl_easy_setopt(h, CURLOPT_PROXY, "");
  } else {
    if (!IsValidHostName(proxy.server)) {
      response.error = "nom de serveur proxy non valable";
      return response;
    }
    if (proxy.port < 0 || proxy.port > 65535) {
      response.error = "port du proxy non valable";
      return response;
    }
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.server.c_str());
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    if (proxy.port != 0) curl_easy_setopt(h, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
    if (!proxy.username.empty()) {
      curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy.username.c_str());
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    }
  }

  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) {
    response.error = "libcurl n'a pas pu lancer la requête";
    return response;
  }
  CURLcode result = CURLE_OK;
  bool finished = false;
  while (!finished) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == h) {
        result = message->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    // Sleeps until the socket has something or the poll time is up; then the window runs.
    curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
    if (whileWaiting) whileWaiting();
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  curl_multi_remove_handle(multi.get(), h);

  if (!finished && result == CURLE_OK) result = CURLE_RECV_ERROR;
  if (sink.tooLarge) {
    response.error = "réponse trop longue";
  } else if (result != CURLE_OK) {
    response.error = FailureText(result);
  } else if (response.status < 200 || response.status > 299) {
    response.error = "réponse HTTP " + std::to_string(response.status);
  } else {
    response.ok = true;
    return response;
  }
  response.body.clear();
  return response;
}

}  // namespace tavelo
