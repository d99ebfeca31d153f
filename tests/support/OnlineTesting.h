#pragma once
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/Http.h"
#include "online/SecretStore.h"

namespace tavelo::testing {

// A private configuration folder for one test: XDG_CONFIG_HOME points into a fresh temporary
// folder, TAVELO_SITE is unset and the desktop's secret store is kept out of reach
// (TAVELO_SECRETS=session), so that no test reads or changes the user's own settings.
class TempConfig {
 public:
  TempConfig();
  ~TempConfig();
  TempConfig(const TempConfig&) = delete;
  TempConfig& operator=(const TempConfig&) = delete;

  const std::string& root() const { return root_; }
  // root()/tavelo: where Proxy.ini and tavelo.conf go.
  std::string dir() const { return root_ + "/tavelo"; }
  // Writes tavelo.conf.
  void writeSettings(const std::string& text) const;
  // Writes Proxy.ini as given.
  void writeProxyIni(const std::string& text) const;
  // Proxy.ini without a proxy ("~", "~", "0", "~", "~").
  void writeNoProxy() const;
  // The bytes of a file of dir(), empty when missing.
  std::string read(const std::string& name) const;

 private:
  std::string root_;
  std::optional<std::string> oldXdg_, oldSite_, oldSecrets_;
};

// Passes every request on and counts them.
class CountingHttpClient final : public HttpClient {
 public:
  explicit CountingHttpClient(std::shared_ptr<HttpClient> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override {
    ++count;
    last = request;
    return inner_->start(request);
  }
  int count = 0;
  HttpRequest last;

 private:
  std::shared_ptr<HttpClient> inner_;
};

// Answers every request from a list of pages (the last one again when the list runs out),
// without any network, after one poll that says the request goes on (the download pauses once
// for it).
class ScriptedHttpClient final : public HttpClient {
 public:
  std::unique_ptr<HttpTransfer> start(const HttpRequest& request) override;
  std::vector<HttpResponse> answers;
  std::vector<HttpRequest> requests;
};

// A secret store in memory, that can be told to stop answering.
class MemorySecretStore final : public SecretStore {
 public:
  std::optional<std::string> lookup(const std::string& key) override;
  bool store(const std::string& key, const std::string& secret) override;
  bool clear(const std::string& key) override;
  bool answering = true;
  std::vector<std::pair<std::string, std::string>> items;
  int calls = 0;
};

// tinyproxy on 127.0.0.1 with Basic authorization, its configuration in a temporary folder,
// started by the constructor and stopped by the destructor.
class TinyProxy {
 public:
  // The program's path, or empty when tinyproxy is not installed.
  static std::string Program();
  TinyProxy(const std::string& user, const std::string& password);
  ~TinyProxy();
  TinyProxy(const TinyProxy&) = delete;
  TinyProxy& operator=(const TinyProxy&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  // What tinyproxy wrote to its log (for failure messages).
  std::string log() const;

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A program started in the background, its output in a file, stopped (SIGTERM) and reaped by
// the destructor.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool started() const { return pid_ > 0; }
  // True while it has not exited.
  bool alive();

 private:
  pid_t pid_ = -1;
};

// Runs a program to its end; its exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile);

// A free TCP port on 127.0.0.1 at the time of asking.
int FreeLoopbackPort();
// True when something accepts connections on 127.0.0.1:port.
bool PortAccepts(int port);
// Makes a fresh temporary folder.
std::string MakeTempDir(const char* prefix);
// Removes a folder and everything in it.
void RemoveTree(const std::string& path);

}  // namespace tavelo::testing
