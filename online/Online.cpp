/*
 * Builds the download tab's state, by default with a libcurl client and the secret store that
 * DefaultSecretStore picks.
 */
#include "Online.h"

namespace tavelo {

Online::Online() : Online(std::make_shared<CurlHttpClient>(), DefaultSecretStore()) {}

Online::Online(std::shared_ptr<HttpClient> http_, std::shared_ptr<SecretStore> secrets_)
    : http(std::move(http_)), secrets(std::move(secrets_)) {}

}  // namespace tavelo
