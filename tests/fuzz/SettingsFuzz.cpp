// libFuzzer target for the settings file: its reader, the settings dialog's check, and the
// rewrite of the file. The fuzzer's bytes give the dialog's fields, then keys to set with any
// values, then the file's text. A refusal says why in text safe to show; a rewrite must keep
// every other line as it was, set each key as the file without its lines plus one new line
// would, change nothing when made again, and give back what the dialog set.
// See tests/fuzz/README.md.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/Settings.h"
#include "files/SettingsForm.h"

namespace {

constexpr std::string_view kKeys[] = {
    tavelo::kSiteKey,           tavelo::kSessionKey, tavelo::kThanksKey,
    tavelo::kConnectTimeoutKey, tavelo::kTimeoutKey, tavelo::kCandidateLayoutKey,
    tavelo::kAutoCleanKey,      tavelo::kThemeKey,   tavelo::kZoomKey,
};

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    lines.push_back(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
  }
  return lines;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The key a line sets, in lower case; empty for a comment or a line without '='.
std::string KeyOf(std::string_view line) {
  const std::string_view trimmed = TrimSpaces(line);
  const std::size_t eq = line.find('=');
  if (trimmed.empty() || trimmed.front() == '#' || eq == std::string_view::npos) return {};
  std::string key(TrimSpaces(line.substr(0, eq)));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// Checks the rewrite of `text` with these values (each key once, single lines).
void CheckRewrite(const std::string& text, const std::vector<tavelo::SettingValue>& values) {
  auto isSet = [&](const std::string& key) {
    for (const tavelo::SettingValue& v : values)
      if (!key.empty() && v.key == key) return true;
    return false;
  };
  const std::string updated = tavelo::UpdateSettingsText(text, values);
  // Every line of the file stays where it was: the lines of the keys set keep what comes
  // before their '=', the others are unchanged.
  const std::vector<std::string_view> before = Lines(text), after = Lines(updated);
  if (after.size() < before.size()) std::abort();
  std::string others;  // the file without the lines of the keys set
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!isSet(KeyOf(before[i]))) {
      if (after[i] != before[i]) std::abort();
      others.append(before[i]).push_back('\n');
    } else {
      const std::size_t eq = before[i].find('=');
      if (after[i].substr(0, eq + 1) != before[i].substr(0, eq + 1)) std::abort();
    }
  }
  // What the reader makes of it: the other lines, and one line for each key set.
  for (const tavelo::SettingValue& v : values) others += v.key + "=" + v.value + "\n";
  if (!(tavelo::ParseSettings(updated) == tavelo::ParseSettings(others))) std::abort();
  // Setting the same values again changes nothing.
  if (tavelo::UpdateSettingsText(updated, values) != updated) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The dialog's fields, checked as OK checks them.
  tavelo::SettingsForm form;
  form.site = in.ConsumeRandomLengthString(80);
  form.thanks = in.ConsumeRandomLengthString(80);
  form.connectTimeout = in.ConsumeRandomLengthString(8);
  form.timeout = in.ConsumeRandomLengthString(8);
  form.prefs.candidateGrid = in.ConsumeBool();
  form.prefs.autoClean = in.ConsumeBool();
  form.prefs.theme = static_cast<tavelo::Preferences::Theme>(in.ConsumeIntegralInRange(0, 2));
  form.prefs.zoomPercent = in.ConsumeIntegral<int>();
  const tavelo::FormCheck check = tavelo::CheckSettingsForm(form);
  if (check.error.empty() == check.values.empty()) std::abort();
  for (unsigned char c : check.error)
    if ((c < 0x20 && c != '\n') || c == 0x7F) std::abort();
  // Any values at all, each key once, single lines as the dialog's are.
  std::vector<tavelo::SettingValue> values;
  std::vector<bool> used(std::size(kKeys), false);
  const int count = in.ConsumeIntegralInRange(0, static_cast<int>(std::size(kKeys)));
  for (int n = 0; n < count; ++n) {
    const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1);
    std::string value = in.ConsumeRandomLengthString(64);
    if (used[k]) continue;
    used[k] = true;
    for (char& c : value)
      if (c == '\n' || c == '\r') c = ' ';
    values.push_back({std::string(kKeys[k]), value});
  }
  const std::string text = in.ConsumeRemainingBytesAsString();

  if (!check.values.empty()) {
    CheckRewrite(text, check.values);
    // The dialog's values are read back as the dialog set them.
    const tavelo::Settings read =
        tavelo::ParseSettings(tavelo::UpdateSettingsText(text, check.values));
    if (read.connectTimeoutSeconds != std::stoi(check.values[2].value) ||
        read.timeoutSeconds != std::stoi(check.values[3].value) ||
        read.site != check.values[0].value || read.thanks != check.values[1].value)
      std::abort();
  }
  CheckRewrite(text, values);
  return 0;
}
