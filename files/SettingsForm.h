#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace tavelo {

// One key of the settings file and the text it is to hold.
struct SettingValue {
  std::string key;
  std::string value;
};

// The text of a settings file with these keys set. Every line of a key takes the new value in
// place (its spacing before '=' and its line end kept); comments, blank lines, unknown keys and
// the order of the lines stay as they are; keys not yet in the file are added at its end.
std::string UpdateSettingsText(std::string_view text, const std::vector<SettingValue>& values);

// Sets these keys in SettingsPath(), atomically and readable by the user only, keeping the rest
// of the file. A file that is there but cannot be read (too large, not a regular file) is left
// alone: false, with the reason in French in *error.
bool SaveSettingValues(const std::vector<SettingValue>& values, std::string* error);

// The preferences as the file writes them.
std::vector<SettingValue> PreferenceValues(const Preferences& prefs);

// Writes the preferences that differ from `saved`, which then takes them (the zoom the window
// was given, kept for the next run), and only those: a key another window or the dialog set
// meanwhile keeps its value. False, with the reason in *error, when the file could not be
// written.
bool SavePreferencesIfChanged(const Preferences& now, Preferences& saved, std::string* error);

// The settings file alone, without TAVELO_SITE: what the settings dialog edits.
Settings ReadSettingsFile();

// What the settings dialog shows and edits: the texts of its fields and the preferences.
struct SettingsForm {
  std::string site;
  std::string thanks;
  std::string connectTimeout;
  std::string timeout;
  Preferences prefs;
};

// The fields a message can send the user back to.
enum class SettingsField { None, Site, Thanks, ConnectTimeout, Timeout };

// The form as the file's settings fill it (the site as the file sets it, even when it was
// refused, so that the user sees what to correct).
SettingsForm FormOf(const Settings& settings);

// What checking the form gives: the first fault's French message and its field, or (error
// empty) the values of the dialog's fields, the site normalised: the site, the thank-you page,
// the two timeouts, then the candidates' layout, automatic cleaning, the theme and the zoom.
// A preference the dialog does not show (`advancedTechniques`) is never among them.
struct FormCheck {
  std::string error;
  SettingsField field = SettingsField::None;
  std::vector<SettingValue> values;
};
FormCheck CheckSettingsForm(const SettingsForm& form);

// What OK saves: `edited` checked as a whole, and the values of the fields the user changed
// from what the dialog showed (`shown`) alone, so that a key left as it was keeps what the file
// holds, even a value the file spells otherwise or one it refuses.
FormCheck CheckSettingsChanges(const SettingsForm& shown, const SettingsForm& edited);

}  // namespace tavelo
