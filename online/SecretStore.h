#pragma once
#include <memory>
#include <optional>
#include <string>

namespace tavelo {

// Where the proxy password is kept between runs: the desktop's secret store, never a file.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret kept under the key: "" when none is kept, nullopt when no store answered.
  virtual std::optional<std::string> lookup(const std::string& key) = 0;
  // False when no store answered.
  virtual bool store(const std::string& key, const std::string& secret) = 0;
  // Forgets the secret under the key; false when no store answered.
  virtual bool clear(const std::string& key) = 0;
};

// No store at all: the password lives only as long as the program.
class NoSecretStore final : public SecretStore {
 public:
  std::optional<std::string> lookup(const std::string&) override { return std::nullopt; }
  bool store(const std::string&, const std::string&) override { return false; }
  bool clear(const std::string&) override { return false; }
};

// The desktop's Secret Service (GNOME Keyring, KWallet...) through libsecret, on the session
// bus. Items carry the attributes application=tavelo and file=<the key>.
class DesktopSecretStore final : public SecretStore {
 public:
  std::optional<std::string> lookup(const std::string& key) override;
  bool store(const std::string& key, const std::string& secret) override;
  bool clear(const std::string& key) override;
};

// The desktop's store, or none when the variable TAVELO_SECRETS is "session" (for scripts and
// tests that must not touch the user's keyring).
std::shared_ptr<SecretStore> DefaultSecretStore();

}  // namespace tavelo
