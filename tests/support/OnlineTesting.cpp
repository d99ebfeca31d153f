/*
 * Gives download and proxy tests their own environment. TempConfig swaps three environment
 * variables for a temporary configuration folder and puts them back in its destructor. The
 * scripted HTTP client and the in-memory secret store answer without network or desktop, and the
 * process helpers spawn, watch and reap child programs. Spawn serves both ChildProcess and
 * RunProgram, while TinyProxy spawns tinyproxy itself and polls PortAccepts until it listens.
 * Temporary folders come from MakeTempDir and are removed with RemoveTree by the destructors that
 * own them.
 */
#include "OnlineTesting.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tavelo::testing {

namespace {

// Gives nullopt for an unset variable and the text, possibly empty, otherwise, so Restore can tell
// "unset" from "set to empty".
std::optional<std::string> GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// Puts a variable back as GetEnv saw it: set with overwrite, or removed when it was unset.
void Restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

// Missing parent folders are created first and any old file is truncated; a failure anywhere in
// the stream throws.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A missing or unreadable file yields an empty string, since the two iterators then meet at once.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// mkdtemp replaces the six X's in place and creates the folder, so the pattern itself becomes the
// folder's path; an unset or empty TMPDIR falls back to /tmp.
std::string MakeTempDir(const char* prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return pattern;
}

// Errors go into the error_code and are dropped, so destructors calling this never throw.
void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// The old values are read in the initializer list, before the body changes them, so the destructor
// can restore exactly what was there.
TempConfig::TempConfig()
    : root_(MakeTempDir("tavelo-config-")),
      oldXdg_(GetEnv("XDG_CONFIG_HOME")),
      oldSite_(GetEnv("TAVELO_SITE")),
      oldSecrets_(GetEnv("TAVELO_SECRETS")) {
  ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  ::unsetenv("TAVELO_SITE");
  ::setenv("TAVELO_SECRETS", "session", 1);
}

TempConfig::~TempConfig() {
  Restore("XDG_CONFIG_HOME", oldXdg_);
  Restore("TAVELO_SITE", oldSite_);
  Restore("TAVELO_SECRETS", oldSecrets_);
  RemoveTree(root_);
}

void TempConfig::writeSettings(const std::string& text) const {
  WriteFile(dir() + "/tavelo.conf", text);
}

void TempConfig::writeProxyIni(const std::string& text) const {
  WriteFile(dir() + "/Proxy.ini", text);
}

void TempConfig::writeNoProxy() const { writeProxyIni("~\r\n~\r\n0\r\n~\r\n~\r\n"); }

std::string TempConfig::read(const std::string& name) const { return ReadFile(dir() + "/" + name); }

// Every request is recorded, even when nothing is scripted.
std::unique_ptr<HttpTransfer> ScriptedHttpClient::start(const HttpRequest& request) {
  requests.push_back(request);
  if (answers.empty())
    return std::make_unique<ReadyTransfer>(HttpResponse{false, 0, "", "no answer scripted"}, 1);
  // Request n gets answers[n-1] until the answers run out, then the last one: with 3 answers, the
  // 1st request gets answers[0] and the 5th gets answers[2].
  const std::size_t i = std::min(requests.size(), answers.size()) - 1;
  return std::make_unique<ReadyTransfer>(answers[i], 1);
}

// Every call counts in calls, whether the store answers or not.
std::optional<std::string> MemorySecretStore::lookup(const std::string& key) {
  ++calls;
  // A store told to stop answering gives nullopt, while a key it simply lacks gives an empty
  // string.
  if (!answering) return std::nullopt;
  for (const auto& [k, v] : items)
    if (k == key) return v;
  return std::string();
}

bool MemorySecretStore::store(const std::string& key, const std::string& secret) {
  ++calls;
  if (!answering) return false;
  // An existing key has its secret replaced in place, otherwise the pair is appended, so store
  // never adds a second entry for a key.
  for (auto& [k, v] : items)
    if (k == key) {
      v = secret;
      return true;
    }
  items.emplace_back(key, secret);
  return true;
}

bool MemorySecretStore::clear(const std::string& key) {
  ++calls;
  if (!answering) return false;
  // Removes every entry with that key and reports success even when none existed.
  std::erase_if(items, [&](const auto& item) { return item.first == key; });
  return true;
}

namespace {

// Returns the child's pid, or -1 when posix_spawnp fails; argv[0] is looked up on PATH.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outputFile) {
  // The arguments are copied because posix_spawnp takes non-const char*, and the copy must outlive
  // the call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // File actions run in order: stdin from /dev/null, stdout opened on the file (created 0600,
  // truncated), then stderr made a copy of stdout, so both streams land in the one file.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile)
    : pid_(Spawn(argv, outputFile)) {}

// Only a child not yet reaped is signalled, and waitpid blocks until it has exited so no zombie is
// left.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::alive() {
  if (pid_ <= 0) return false;
  int status = 0;
  // A return equal to pid_ means the child exited and is now reaped; pid_ is cleared so the
  // destructor does not signal a pid that may since have been reused.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

// Gives -1 when the spawn or waitpid fails, or when the program was ended by a signal instead of
// exiting.
int RunProgram(const std::vector<std::string>& argv, const std::string& outputFile) {
  const pid_t pid = Spawn(argv, outputFile);
  if (pid <= 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The port stays 0 in the address, so bind lets the kernel pick a free one, which getsockname then
// reports; the socket is closed before returning, so the port is only free at the moment of
// asking, and 0 comes back when bind or getsockname fails.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// True only when a listener on the loopback port completes the connection.
bool PortAccepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// Only these two fixed paths are checked, each for execute permission; PATH is not searched.
std::string TinyProxy::Program() {
  for (const char* candidate : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"})
    if (::access(candidate, X_OK) == 0) return candidate;
  return std::string();
}

TinyProxy::TinyProxy(const std::string& user, const std::string& password)
    : dir_(MakeTempDir("tavelo-tinyproxy-")) {
  const std::string program = Program();
  // Without the program pid_ stays -1, so running() is false and the destructor only removes the
  // folder.
  if (program.empty()) return;
  // The port is free when asked for but could be taken before tinyproxy binds it: try again.
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    port_ = FreeLoopbackPort();
    const std::string conf = dir_ + "/tinyproxy.conf";
    WriteFile(conf, "Port " + std::to_string(port_) +
                        "\nListen 127.0.0.1\nTimeout 20\nMaxClients 8\nAllow 127.0.0.1\n"
                        "BasicAuth " + user + " " + password +
                        "\nLogFile \"" + dir_ + "/tinyproxy.log\"\nLogLevel Info\n"
                        "PidFile \"" + dir_ + "/tinyproxy.pid\"\nDisableViaHeader Yes\n");
    std::string p0 = program, p1 = "-d", p2 = "-c", p3 = conf;
    char* argv[] = {p0.data(), p1.data(), p2.data(), p3.data(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir_ + "/stdout.log";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Unlike Spawn, this uses the program's full path and leaves stdin inherited.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn moves on to the next attempt, with a new port.
    if (rc != 0) continue;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool up = false;
    // Polls every 20 ms for up to 5 seconds: an exited child ends the wait as a failure, an
    // accepting port ends it as success.
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (port taken?)
      if (PortAccepts(port_)) {
        up = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A proxy that never came up is stopped and reaped before the next attempt; setting pid_ ends
    // the loop.
    if (up) {
      pid_ = pid;
    } else {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
}

// The proxy is stopped and reaped before its folder is removed.
TinyProxy::~TinyProxy() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  RemoveTree(dir_);
}

// The log file comes first, then the captured stdout and stderr; a missing file adds nothing.
std::string TinyProxy::log() const {
  return ReadFile(dir_ + "/tinyproxy.log") + ReadFile(dir_ + "/stdout.log");
}

}  // namespace tavelo::testing
