#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Http.h"
#include "SecretStore.h"

namespace tavelo {

// What the download tab keeps besides the controls: the HTTP client with its proxy settings,
// the secret store of the proxy password, and the download's own guards. The window owns one,
// beside its Program, for as long as it lives.
struct Online {
  // The real machine: libcurl and the desktop's secret store (see DefaultSecretStore).
  Online();
  Online(std::shared_ptr<HttpClient> http, std::shared_ptr<SecretStore> secrets);

  std::shared_ptr<HttpClient> http;
  std::shared_ptr<SecretStore> secrets;

  // The client's proxy settings, as OK last applied them.
  ProxyParams proxy;

  // A site given on the command line; it wins over the settings file and TAVELO_SITE.
  std::optional<std::string> siteOverride;

  // The proxy password as the secret store holds it, once known (saves a round trip to the
  // store before every download of a batch run).
  std::optional<std::string> storedPassword;
  // False once the store failed to answer: from then on the password is kept for this
  // session only.
  bool storeAnswers = true;
  // The password kept for this session when no store answered.
  std::optional<std::string> sessionPassword;

  // A password found in the clear in Proxy.ini, as long as no store holds it: the file keeps
  // it until then.
  std::optional<std::string> clearFilePassword;
  // A Proxy.ini that could not be written has been reported (once per run).
  bool reportedUnwritableConfig = false;

  // A download waits for its answer: the picture's click (or a batch started meanwhile) must
  // not start a second one.
  bool downloading = false;
  bool batchRunning = false;

  // Why the last request failed, for the command-line tool (never holds the password).
  std::string lastError;
};

}  // namespace tavelo
