#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/Preferences.h"

namespace tavelo {

// The user's settings: one file of "key=value" lines in the user's configuration folder.
//
//   site=https://nom.du.site        download site: http or https, host, optional port, no path
//   session=0123456789abcdef0123456789abcdef   the PHPSESSID cookie, 32 lower-case hex digits
//   thanks=https://nom.du.site/merci           the outside thank-you page
//   connect_timeout=10              seconds allowed to reach the site (or the proxy)
//   timeout=30                      seconds allowed for a whole request
//   candidate_layout=grid           candidates in a 4 x 4 square ("grid") or in one run ("line")
//   auto_clean=0                    1: placing a symbol removes it from neighbouring pencil marks
//   theme=system                    system, light or dark
//   zoom=100                        the board's size in percent, 100 to 300
//
// Lines starting with '#' and unknown keys are ignored. A value that does not pass its check
// is ignored too (the default stays), except the site, whose refusal is reported when a
// download is asked for.
inline constexpr std::string_view kDefaultSessionId = "0123456789abcdef0123456789abcdef";
inline constexpr int kDefaultConnectTimeoutSeconds = 10;
inline constexpr int kDefaultTimeoutSeconds = 30;
inline constexpr int kMaxTimeoutSeconds = 600;

// Keys of the settings file, and the variable that overrides the site.
inline constexpr std::string_view kSiteKey = "site";
inline constexpr std::string_view kSessionKey = "session";
inline constexpr std::string_view kThanksKey = "thanks";
inline constexpr std::string_view kConnectTimeoutKey = "connect_timeout";
inline constexpr std::string_view kTimeoutKey = "timeout";
inline constexpr std::string_view kCandidateLayoutKey = "candidate_layout";
inline constexpr std::string_view kAutoCleanKey = "auto_clean";
inline constexpr std::string_view kThemeKey = "theme";
inline constexpr std::string_view kZoomKey = "zoom";
inline constexpr std::string_view kAdvancedKey = "advanced_techniques";
inline constexpr const char* kSiteVariable = "TAVELO_SITE";

struct Settings {
  // The download site as "scheme://host[:port]" (scheme in lower case, no trailing slash);
  // empty while none is set or the one set was refused.
  std::string site;
  // The address that was set but refused (empty when none was).
  std::string refusedSite;
  std::string session{kDefaultSessionId};
  // The outside thank-you page; empty while none is set.
  std::string thanks;
  int connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
  int timeoutSeconds = kDefaultTimeoutSeconds;
  // How the board looks and helps.
  Preferences prefs;
  // Why the settings file was not read although it is there (too large, not a regular file,
  // unreadable); empty when it was read or does not exist.
  std::string fileProblem;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The largest settings file read (1 MiB): far more than any key after long comments needs.
inline constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// The program's folder in the user's configuration folder: $XDG_CONFIG_HOME/tavelo when that
// variable holds an absolute path, otherwise ~/.config/tavelo.
std::string ConfigDir();
// ConfigDir() + "/tavelo.conf".
std::string SettingsPath();

// Reads the settings from a text; the file is read by LoadSettings.
Settings ParseSettings(std::string_view text);
// Reads SettingsPath() (a missing or unusable file gives the defaults, see fileProblem), then lets TAVELO_SITE, when set
// and not empty, replace the site.
Settings LoadSettings();
// Sets the site from an override (command line, environment): accepted or recorded as refused.
void OverrideSite(Settings& settings, std::string_view address);

// "http://host", "https://host:8443/" and the like, normalised to "scheme://host[:port]";
// nullopt for anything else (another scheme, user information, a path, a query, odd
// characters in the host, a port outside 1-65535).
std::optional<std::string> NormaliseSiteAddress(std::string_view address);
// A host name, an IPv4 address or a bracketed IPv6 address, and nothing else.
bool IsValidHostName(std::string_view host);
// 32 lower-case hexadecimal digits: the only session identifiers that go into a header.
bool IsValidSessionId(std::string_view id);
// An http or https address without spaces or control characters, safe to hand to the desktop.
bool IsValidWebAddress(std::string_view address);

// Creates the folder (and its parents) readable by the user only when it does not exist.
bool EnsurePrivateDir(const std::string& dir);
// Writes a file readable and writable by the user only, through a temporary file renamed
// over the target, so that a failed write never leaves half a file. The folder is created
// when missing. False (with errno's text in *error) on failure.
bool WritePrivateFile(const std::string& path, std::string_view content, std::string* error);

}  // namespace tavelo
