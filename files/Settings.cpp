/*
 * Reads the user's settings file into a Settings value and checks every outside value before
 * keeping it. ParseSettings walks the text line by line and passes each known key to its check
 * (NormaliseSiteAddress, IsValidSessionId, IsValidWebAddress, the timeout and zoom ranges).
 * LoadSettings reads the file through ReadSmallFile, parses it, records why an existing file was
 * not read, and then lets the environment variable replace the site through OverrideSite.
 * ConfigDir chooses the folder; WritePrivateFile creates it with EnsurePrivateDir before replacing
 * the file with mode 0600.
 */
#include "Settings.h"
#include "OutsideInput.h"
#include "ReplaceFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace tavelo {

namespace {

// Spaces and tabs are stripped at the front, and spaces, tabs and a carriage return at the back,
// so a line ending in "\r\n" reads like one ending in "\n"; a leading '\r' is kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Only the shape is checked, with no lookup. For example, "[::1]" passes by the bracket branch,
// "a..b", "-a" and "a-" fail, and "host." passes, because only a trailing '-' is refused.
bool IsValidHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {
    // An IPv6 literal: hex digits, colons and dots (an embedded IPv4) between brackets.
    if (host.size() < 4 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
      if (!IsHex(c) && c != ':' && c != '.') return false;
    return true;
  }
  if (host.front() == '-' || host.front() == '.' || host.back() == '-') return false;
  for (char c : host)
    if (!IsAlnum(c) && c != '-' && c != '.') return false;
  return host.find("..") == std::string_view::npos;
}

namespace {

// from_chars takes no leading '+' or space, and the whole text must be consumed, so "30s" or " 30"
// is refused. An out-of-range number gives an error code and does not wrap, and any value outside
// 1 to kMaxTimeoutSeconds is dropped, so the caller's default stays.
std::optional<int> ParseSeconds(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxTimeoutSeconds) return std::nullopt;
  return value;
}

// A set, non-empty HOME comes first, then the password entry of the real user id; "." is the last
// resort and makes the folder relative to the working directory.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string ConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Relative values are to be ignored: they would make the folder depend on where the
  // program was started.
  const std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HomeDir() + "/.config";
  return base + "/tavelo";
}

std::string SettingsPath() { return ConfigDir() + "/tavelo.conf"; }

std::optional<std::string> NormaliseSiteAddress(std::string_view address) {
  address = Trim(address);
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string scheme = Lower(address.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = address.substr(colon + 3);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  // What is left must be the authority alone: no user information, path, query or fragment.
  if (rest.find_first_of("/?#@\\ \t") != std::string_view::npos) return std::nullopt;
  std::string_view host = rest;
  std::string_view port;
  // The port is split off at the last colon only when it follows the last ']'. In "[::1]" every
  // colon lies inside the brackets, so all of it is the host, while "[::1]:8080" gives port
  // "8080". An unbracketed "::1" splits into host "::" and port "1", and the host check then
  // refuses it.
  const std::size_t bracket = rest.rfind(']');
  const std::size_t portColon = rest.rfind(':');
  if (portColon != std::string_view::npos &&
      (bracket == std::string_view::npos || portColon > bracket)) {
    host = rest.substr(0, portColon);
    port = rest.substr(portColon + 1);
    if (port.empty() || port.size() > 5) return std::nullopt;
    int number = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
      return std::nullopt;
  }
  if (!IsValidHostName(host)) return std::nullopt;
  std::string normal = scheme + "://" + std::string(host);
  if (!port.empty()) normal += ":" + std::string(port);
  return normal;
}

bool IsValidSessionId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!IsDigit(c) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

bool IsValidWebAddress(std::string_view address) {
  const std::string lower = Lower(address.substr(0, 8));
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) return false;
  if (address.size() > 2048) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f) return false;
  const std::size_t start = address.find("://") + 3;
  return start < address.size() && address[start] != '/';
}

// A later call always replaces the result of an earlier one. An accepted address clears any
// recorded refusal, and a refused one clears the site, so a bad override never leaves the file's
// site in use.
void OverrideSite(Settings& settings, std::string_view address) {
  if (const auto site = NormaliseSiteAddress(address)) {
    settings.site = *site;
    settings.refusedSite.clear();
  } else {
    settings.site.clear();
    settings.refusedSite = std::string(Trim(address));
  }
}

// Later lines win, because each valid value overwrites the one before it. Keys are lowered but
// values are not, and only the first '=' splits the line, so a value may contain '='. An unusable
// value leaves the earlier one in place, except for the site: a refused address also clears an
// earlier accepted one, and an empty "site=" clears both site and refusedSite.
Settings ParseSettings(std::string_view text) {
  Settings s;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key == kSiteKey) {
      if (value.empty()) {
        s.site.clear();
        s.refusedSite.clear();
      } else {
        OverrideSite(s, value);
      }
    } else if (key == kSessionKey) {
      if (IsValidSessionId(value)) s.session = std::string(value);
    } else if (key == kThanksKey) {
      if (IsValidWebAddress(value)) s.thanks = std::string(value);
    } else if (key == kConnectTimeoutKey) {
      if (const auto v = ParseSeconds(value)) s.connectTimeoutSeconds = *v;
    } else if (key == kTimeoutKey) {
      if (const auto v = ParseSeconds(value)) s.timeoutSeconds = *v;
    } else if (key == kCandidateLayoutKey) {
      const std::string v = Lower(value);
      if (v == "grid") s.prefs.candidateGrid = true;
      if (v == "line") s.prefs.candidateGrid = false;
    } else if (key == kAdvancedKey) {
      if (value == "0" || value == "1") s.prefs.advancedTechniques = value == "1";
    } else if (key == kAutoCleanKey) {
      if (value == "0" || value == "1") s.prefs.autoClean = value == "1";
    } else if (key == kThemeKey) {
      const std::string v = Lower(value);
      if (v == "system") s.prefs.theme = Preferences::Theme::System;
      if (v == "light") s.prefs.theme = Preferences::Theme::Light;
      if (v == "dark") s.prefs.theme = Preferences::Theme::Dark;
    } else if (key == kZoomKey) {
      int v = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (ec == std::errc() && end == value.data() + value.size() && v >= kMinZoomPercent &&
          v <= kMaxZoomPercent)
        s.prefs.zoomPercent = v;
    }
  }
  return s;
}

Settings LoadSettings() {
  std::string text;
  // A settings file is a few lines, comments included: one larger than kMaxSettingsBytes, or
  // that is no regular file (a FIFO would make the read wait forever), is not read at all, and
  // the download says why its site is missing.
  const SmallFileStatus status = ReadSmallFile(SettingsPath(), kMaxSettingsBytes, &text);
  // A file that was not read is parsed as empty, so every field keeps its default. Only a missing
  // file stays silent; every other status puts SmallFileProblem's text in fileProblem.
  Settings s = ParseSettings(status == SmallFileStatus::Ok ? text : std::string());
  if (status != SmallFileStatus::Ok && status != SmallFileStatus::Missing)
    s.fileProblem = SmallFileProblem(status);
  if (const char* site = std::getenv(kSiteVariable); site && *site) OverrideSite(s, site);
  return s;
}

// A path that already exists answers at once: true only if it is a folder (stat follows symbolic
// links), and its mode is left unchanged. Otherwise the parents are created first, from the top
// down, and slash > 0 stops the recursion at a leading '/'. EEXIST counts as success, as when
// another process creates the folder between the stat and the mkdir. The umask still reduces 0700.
bool EnsurePrivateDir(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !EnsurePrivateDir(dir.substr(0, slash)))
    return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WritePrivateFile(const std::string& path, std::string_view content, std::string* error) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !EnsurePrivateDir(path.substr(0, slash))) {
    // errno can be 0 when the parent exists but is not a folder, since stat succeeded; ENOTDIR's
    // text is used then.
    if (error) *error = std::strerror(errno ? errno : ENOTDIR);
    return false;
  }
  return ReplaceFile(path, content, 0600, ModePolicy::Force, error);
}

}  // namespace tavelo
