/*
 * Turns the settings dialog's fields and the window's preferences into key=value updates, and
 * writes them into the settings file without disturbing the rest of it. CheckSettingsForm
 * validates the fields in a fixed order and builds its values as site, thank-you page, two
 * timeouts, then the first four entries of PreferenceValues. CheckSettingsChanges pairs that order
 * with its own table to keep only what the user changed. SaveSettingValues reads the current file,
 * merges the values through UpdateSettingsText and writes the result with WritePrivateFile;
 * SavePreferencesIfChanged saves preferences the same way.
 */
#include "SettingsForm.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "OutsideInput.h"

namespace tavelo {

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Any theme other than Light or Dark, including a value outside the enumerators, is written as
// "system".
const char* ThemeName(Preferences::Theme theme) {
  switch (theme) {
    case Preferences::Theme::Light:
      return "light";
    case Preferences::Theme::Dark:
      return "dark";
    case Preferences::Theme::System:
      break;
  }
  return "system";
}

// Surrounding spaces are trimmed before parsing, so " 30 " is accepted here. On refusal *seconds
// is left untouched.
bool ParseTimeout(std::string_view text, int* seconds) {
  text = TrimSpaces(text);
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 ||
      v > kMaxTimeoutSeconds)
    return false;
  *seconds = v;
  return true;
}

}  // namespace

// Example: the text "Theme = dark\r\n# x\n" with theme=light gives "Theme = light\r\n# x\n". The
// part up to '=' keeps its spelling and spacing, the old value is dropped, and the '\r' is put
// back. A key the text lacks is appended as "key=value\n", after a newline if the text did not end
// with one, so an empty text gives only the appended lines.
std::string UpdateSettingsText(std::string_view text, const std::vector<SettingValue>& values) {
  std::vector<bool> seen(values.size(), false);
  std::string out;
  out.reserve(text.size() + 64);
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view whole = text.substr(0, eol);
    const bool hasNewline = eol != std::string_view::npos;
    text.remove_prefix(hasNewline ? eol + 1 : text.size());
    const std::string_view line = TrimSpaces(whole);
    // eq comes from the untrimmed line so that substr(0, eq + 1) copies the line's own leading
    // spaces and key spelling.
    const std::size_t eq = whole.find('=');
    std::size_t match = values.size();
    if (!line.empty() && line.front() != '#' && eq != std::string_view::npos) {
      const std::string key = LowerAscii(TrimSpaces(whole.substr(0, eq)));
      // When values names a key twice, the later entry wins. Every line of that key in the text is
      // rewritten, not only the first.
      for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].key == key) match = i;
    }
    if (match == values.size()) {
      out.append(whole);
    } else {
      seen[match] = true;
      out.append(whole.substr(0, eq + 1));
      out.append(values[match].value);
      if (!whole.empty() && whole.back() == '\r') out.push_back('\r');
    }
    if (hasNewline) out.push_back('\n');
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (seen[i]) continue;
    if (!out.empty() && out.back() != '\n') out.push_back('\n');
    out += values[i].key + "=" + values[i].value + "\n";
  }
  return out;
}

// A missing file starts from an empty text, so the written file holds only these keys. Any other
// failed read returns false before anything is written.
bool SaveSettingValues(const std::vector<SettingValue>& values, std::string* error) {
  const std::string path = SettingsPath();
  std::string text;
  const SmallFileStatus status = ReadSmallFile(path, kMaxSettingsBytes, &text);
  if (status == SmallFileStatus::Missing) {
    text.clear();
  } else if (status != SmallFileStatus::Ok) {
    // Writing over a file that could not be read would lose what it holds.
    if (error)
      *error = "le fichier " + ShownOutsideText(path, 400) + " n'a pas été lu (" +
               SmallFileProblem(status) + ")";
    return false;
  }
  const std::string updated = UpdateSettingsText(text, values);
  if (updated.size() > kMaxSettingsBytes) {
    // The next start would not read it at all: every setting would be lost, not only these.
    if (error)
      *error = "le fichier " + ShownOutsideText(path, 400) +
               " dépasserait 1 Mio, la taille au-delà de laquelle il n'est plus lu ; il reste tel "
               "qu'il était (raccourcissez ses commentaires)";
    return false;
  }
  std::string why;
  if (!WritePrivateFile(path, updated, &why)) {
    if (error)
      *error = "le fichier " + ShownOutsideText(path, 400) + " n'a pas pu être écrit (" + why + ")";
    return false;
  }
  return true;
}

// Five entries, in the order candidate_layout, auto_clean, theme, zoom, advanced_techniques.
// CheckSettingsForm relies on the first four keeping this order and on advanced_techniques being
// the entry it drops.
std::vector<SettingValue> PreferenceValues(const Preferences& prefs) {
  return {{std::string(kCandidateLayoutKey), prefs.candidateGrid ? "grid" : "line"},
          {std::string(kAutoCleanKey), prefs.autoClean ? "1" : "0"},
          {std::string(kThemeKey), ThemeName(prefs.theme)},
          {std::string(kZoomKey), std::to_string(prefs.zoomPercent)},
          {std::string(kAdvancedKey), prefs.advancedTechniques ? "1" : "0"}};
}

// Equal preferences return true without touching the file. Otherwise only keys whose written text
// differs are saved: if only the zoom went from 100 to 150, just "zoom=150" is written and the
// other keys keep what the file holds. saved takes now only after a successful write, so after a
// failure the next call tries again.
bool SavePreferencesIfChanged(const Preferences& now, Preferences& saved, std::string* error) {
  if (now == saved) return true;
  const std::vector<SettingValue> before = PreferenceValues(saved);
  std::vector<SettingValue> changed = PreferenceValues(now);
  std::erase_if(changed, [&](const SettingValue& v) {
    return std::any_of(before.begin(), before.end(),
                       [&](const SettingValue& b) { return b.key == v.key && b.value == v.value; });
  });
  if (!SaveSettingValues(changed, error)) return false;
  saved = now;
  return true;
}

// Same reading as LoadSettings, without the final environment override.
Settings ReadSettingsFile() {
  std::string text;
  const SmallFileStatus status = ReadSmallFile(SettingsPath(), kMaxSettingsBytes, &text);
  Settings s = ParseSettings(status == SmallFileStatus::Ok ? text : std::string());
  if (status != SmallFileStatus::Ok && status != SmallFileStatus::Missing)
    s.fileProblem = SmallFileProblem(status);
  return s;
}

// A refused site wins over an accepted one. When both are empty, the field is empty.
SettingsForm FormOf(const Settings& settings) {
  SettingsForm form;
  form.site = settings.refusedSite.empty() ? settings.site : settings.refusedSite;
  form.thanks = settings.thanks;
  form.connectTimeout = std::to_string(settings.connectTimeoutSeconds);
  form.timeout = std::to_string(settings.timeoutSeconds);
  form.prefs = settings.prefs;
  return form;
}

// Checking stops at the first fault, in the order site, thank-you page, connection timeout,
// request timeout, and the message names that field. Empty site and thank-you fields are accepted
// and give empty values, which the file reads as unset. A zoom out of range is clamped, not
// refused.
FormCheck CheckSettingsForm(const SettingsForm& form) {
  FormCheck check;
  const std::string_view site = TrimSpaces(form.site);
  std::string normalSite;
  if (!site.empty()) {
    const auto normal = NormaliseSiteAddress(site);
    if (!normal) {
      check.field = SettingsField::Site;
      check.error = "L'adresse du site de téléchargement n'est pas valable :\n" +
                    ShownOutsideText(std::string(site)) +
                    "\n\nIndiquez http:// ou https://, puis le nom du site et, si besoin, un "
                    "port, sans chemin : par exemple https://nom.du.site ou "
                    "http://nom.du.site:8080.\n\nRien n'a été enregistré.";
      return check;
    }
    normalSite = *normal;
  }
  const std::string_view thanks = TrimSpaces(form.thanks);
  if (!thanks.empty() && !IsValidWebAddress(thanks)) {
    check.field = SettingsField::Thanks;
    check.error = "L'adresse de la page de remerciement n'est pas valable :\n" +
                  ShownOutsideText(std::string(thanks)) +
                  "\n\nElle commence par http:// ou https:// et ne contient ni espace ni "
                  "caractère de contrôle.\n\nRien n'a été enregistré.";
    return check;
  }
  int connectTimeout = 0, timeout = 0;
  if (!ParseTimeout(form.connectTimeout, &connectTimeout)) {
    check.field = SettingsField::ConnectTimeout;
    check.error = "Le délai de connexion doit être un nombre entier de secondes, de 1 à " +
                  std::to_string(kMaxTimeoutSeconds) + ".\n\nRien n'a été enregistré.";
    return check;
  }
  if (!ParseTimeout(form.timeout, &timeout)) {
    check.field = SettingsField::Timeout;
    check.error = "Le délai d'une requête doit être un nombre entier de secondes, de 1 à " +
                  std::to_string(kMaxTimeoutSeconds) + ".\n\nRien n'a été enregistré.";
    return check;
  }
  // On success there are eight values: these four, then candidate_layout, auto_clean, theme and
  // zoom. This order matches the changed table in CheckSettingsChanges.
  check.values = {{std::string(kSiteKey), normalSite},
                  {std::string(kThanksKey), std::string(thanks)},
                  {std::string(kConnectTimeoutKey), std::to_string(connectTimeout)},
                  {std::string(kTimeoutKey), std::to_string(timeout)}};
  Preferences prefs = form.prefs;
  if (prefs.zoomPercent < kMinZoomPercent) prefs.zoomPercent = kMinZoomPercent;
  if (prefs.zoomPercent > kMaxZoomPercent) prefs.zoomPercent = kMaxZoomPercent;
  // advanced_techniques is left out, so saving the dialog never touches a preference it does not
  // show.
  for (SettingValue& v : PreferenceValues(prefs))
    if (v.key != kAdvancedKey) check.values.push_back(std::move(v));
  return check;
}

// Every field of edited is checked, changed or not, so a fault in an untouched field still returns
// its error. Fields are compared as raw text: "10" and " 10" count as changed, while the value
// saved is the normalised one. The zoom is compared before clamping.
FormCheck CheckSettingsChanges(const SettingsForm& shown, const SettingsForm& edited) {
  FormCheck check = CheckSettingsForm(edited);
  if (!check.error.empty()) return check;
  // In the order of the values.
  const bool changed[] = {
      edited.site != shown.site,
      edited.thanks != shown.thanks,
      edited.connectTimeout != shown.connectTimeout,
      edited.timeout != shown.timeout,
      edited.prefs.candidateGrid != shown.prefs.candidateGrid,
      edited.prefs.autoClean != shown.prefs.autoClean,
      edited.prefs.theme != shown.prefs.theme,
      edited.prefs.zoomPercent != shown.prefs.zoomPercent,
  };
  // Ties the table to the eight values CheckSettingsForm builds; a new value needs its entry here
  // in the same position.
  static_assert(std::size(changed) == 8);
  std::vector<SettingValue> values;
  // changed[i] is paired with check.values[i], and bounding the loop by both sizes keeps it inside
  // each array.
  for (std::size_t i = 0; i < check.values.size() && i < std::size(changed); ++i)
    if (changed[i]) values.push_back(std::move(check.values[i]));
  check.values = std::move(values);
  return check;
}

}  // namespace tavelo
