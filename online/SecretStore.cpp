/*
 * Keeps the proxy password in the desktop's Secret Service through libsecret's blocking calls.
 * Each item is found by the attributes application=tavelo and file=<key> under one shared schema.
 * Every call that gets a GError frees it and returns nullopt or false, which callers read as no
 * store answering.
 */
#include "SecretStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>

namespace tavelo {

namespace {

const SecretSchema* Schema() {
  // Static, so every call passes the same schema; the entry with a null name ends the attribute
  // list.
  static const SecretSchema schema = {
      "org.tavelo.ProxyPassword",
      SECRET_SCHEMA_NONE,
      {
          {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"file", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

}  // namespace

std::optional<std::string> DesktopSecretStore::lookup(const std::string& key) {
  GError* error = nullptr;
  // The attribute pairs must match those given to store, and the trailing nullptr ends them.
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "application", "tavelo",
                                              "file", key.c_str(), nullptr);
  if (error) {
    g_error_free(error);
    return std::nullopt;
  }
  // No error and no item: the store answered, so this is "" and not nullopt.
  if (!secret) return std::string();
  std::string value(secret);
  secret_password_free(secret);  // wipes the copy libsecret made
  return value;
}

bool DesktopSecretStore::store(const std::string& key, const std::string& secret) {
  GError* error = nullptr;
  const gboolean ok = secret_password_store_sync(
      Schema(), SECRET_COLLECTION_DEFAULT, "Tavelo : mot de passe du proxy", secret.c_str(),
      nullptr, &error, "application", "tavelo", "file", key.c_str(), nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  // A call with no error can still report failure through ok.
  return ok;
}

bool DesktopSecretStore::clear(const std::string& key) {
  GError* error = nullptr;
  // The flag telling whether an item was removed is not read, so clearing a key with nothing kept
  // still returns true.
  secret_password_clear_sync(Schema(), nullptr, &error, "application", "tavelo", "file",
                             key.c_str(), nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  return true;
}

std::shared_ptr<SecretStore> DefaultSecretStore() {
  const char* choice = std::getenv("TAVELO_SECRETS");
  if (choice && std::strcmp(choice, "session") == 0) return std::make_shared<NoSecretStore>();
  return std::make_shared<DesktopSecretStore>();
}

}  // namespace tavelo
