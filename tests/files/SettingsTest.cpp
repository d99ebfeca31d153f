// The settings file: where it lives, how it is read, and which values are refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "files/Settings.h"
#include "files/SettingsForm.h"

namespace tavelo {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is read before anything is changed so that the destructor can put it back. A
  // null value unsets the variable rather than setting it to empty, which lets the tests tell an
  // empty XDG_CONFIG_HOME from an absent one.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Puts back the saved value, or unsets the variable if it did not exist before. Objects are
  // destroyed in reverse order, so an inner ScopedEnv on the same name restores the outer one's
  // value, not the process's original.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every use here passes a string
  // literal.
  const char* name_;
  // Empty means the variable was absent, which is not the same as set to an empty string.
  std::optional<std::string> old_;
};

// mkdtemp fills the six X characters in place inside the string's buffer and creates the folder,
// so the changed pattern is the new path. It throws on failure so that no test writes under an
// unfilled fixed path. Each caller deletes the folder with remove_all.
std::string TempDir() {
  std::string pattern = "/tmp/tavelo-settings-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  return pattern;
}

// Only an absolute XDG_CONFIG_HOME is used. An empty, relative or unset one falls back to HOME
// followed by .config, with the program's folder added in each case.
TEST(Settings, TheFolderFollowsXdgConfigHomeOrHome) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(ConfigDir(), "/srv/conf/tavelo");
    EXPECT_EQ(SettingsPath(), "/srv/conf/tavelo/tavelo.conf");
  }
  ScopedEnv home("HOME", "/home/lea");
  // Each ScopedEnv in the loop is destroyed at the end of its pass, so every pass starts from the
  // unset value left by the block above.
  for (const char* ignored : {"", "relative/conf"}) {
    ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(ConfigDir(), "/home/lea/.config/tavelo") << ignored;
  }
  // The HOME set above is still in force here, so this checks the fallback when the variable is
  // absent rather than empty.
  ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(ConfigDir(), "/home/lea/.config/tavelo");
}

// A null second column means the address is refused (nullopt). The accepted rows show what
// normalisation does: the scheme is lowercased but the host keeps its case, surrounding spaces are
// trimmed, and a single trailing slash is dropped. A double slash, a path, a query, a fragment,
// user information, a port of 0 or above 65535, and control characters are all refused.
TEST(Settings, SiteAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"HTTPS://Grilles.Example/", "https://Grilles.Example"},
      {"  http://localhost  ", "http://localhost"},
      {"http://[::1]:8443", "http://[::1]:8443"},
      {"https://a-b.c.d", "https://a-b.c.d"},
      // refused: other schemes, paths, queries, user information, bad ports and hosts
      {"ftp://127.0.0.1", nullptr},
      {"127.0.0.1:80", nullptr},
      {"http://", nullptr},
      {"http://127.0.0.1/page.php", nullptr},
      {"http://127.0.0.1//", nullptr},
      {"http://127.0.0.1?a=1", nullptr},
      {"http://127.0.0.1#x", nullptr},
      {"http://u:p@127.0.0.1", nullptr},
      {"http://127.0.0.1:0", nullptr},
      {"http://127.0.0.1:65536", nullptr},
      {"http://127.0.0.1:", nullptr},
      {"http://127.0.0.1:80a", nullptr},
      {"http://-bad.host", nullptr},
      {"http://bad..host", nullptr},
      {"http://bad_host", nullptr},
      {"http://h\r\nX: 1", nullptr},
      {"http://[::1", nullptr},
      {"http://[::g]", nullptr},
  };
  // Each address is streamed into the failure message so that a failing row can be identified
  // among the cases.
  for (const auto& [address, normal] : cases) {
    const auto got = NormaliseSiteAddress(address);
    if (normal) {
      EXPECT_EQ(got, std::optional<std::string>(normal)) << address;
    } else {
      EXPECT_EQ(got, std::nullopt) << address;
    }
  }
}

// A session identifier must be exactly 32 lowercase hexadecimal characters. Uppercase, 31 or 33
// characters, a non-hex letter and an embedded line break are each refused. Web addresses need an
// http or https scheme with a host, and no spaces, control characters or leading junk.
TEST(Settings, SessionIdentifiersAndWebAddresses) {
  EXPECT_TRUE(IsValidSessionId("0123456789abcdef0123456789abcdef"));
  for (const char* bad : {"", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcde",
                          "0123456789abcdef0123456789abcdef0", "0123456789abcdeg0123456789abcdef",
                          "0123456789abcdef\r\n23456789abcdef"})
    EXPECT_FALSE(IsValidSessionId(bad)) << bad;
  EXPECT_TRUE(IsValidWebAddress("https://merci.example/page?x=1"));
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://a b", "http://",
                          "https:///x", "-https://x", "https://x\n"})
    EXPECT_FALSE(IsValidWebAddress(bad)) << bad;
}

// The parser trims spaces around keys and values and drops a CR before the LF. It skips comments,
// unknown keys and lines without '='. The site is normalised (its trailing slash goes), while
// thanks is kept exactly as written, slash included.
TEST(Settings, ParsingKeepsGoodValuesAndIgnoresTheRest) {
  const Settings s = ParseSettings(
      "# réglages\n"
      "  site = https://grilles.example:8443/  \r\n"
      "session=00112233445566778899aabbccddeeff\n"
      "thanks=https://merci.example/\n"
      "connect_timeout=5\n"
      "timeout = 45\n"
      "unknown=1\n"
      "no equals sign\n");
  EXPECT_EQ(s.site, "https://grilles.example:8443");
  EXPECT_TRUE(s.refusedSite.empty());
  EXPECT_EQ(s.session, "00112233445566778899aabbccddeeff");
  EXPECT_EQ(s.thanks, "https://merci.example/");
  EXPECT_EQ(s.connectTimeoutSeconds, 5);
  EXPECT_EQ(s.timeoutSeconds, 45);

  // Each refused value falls back on its own. The site becomes empty and its raw text goes to
  // refusedSite so it can be reported. The session and both timeouts take their defaults, and
  // thanks becomes empty. A connect_timeout of 0 and a timeout of 601 are both outside what is
  // accepted.
  const Settings bad = ParseSettings(
      "site=http://x/path\nsession=XYZ\nthanks=javascript:x\nconnect_timeout=0\ntimeout=601\n");
  EXPECT_EQ(bad.site, "");
  EXPECT_EQ(bad.refusedSite, "http://x/path");
  EXPECT_EQ(bad.session, kDefaultSessionId);
  EXPECT_EQ(bad.thanks, "");
  EXPECT_EQ(bad.connectTimeoutSeconds, kDefaultConnectTimeoutSeconds);
  EXPECT_EQ(bad.timeoutSeconds, kDefaultTimeoutSeconds);

  // Empty text yields the defaults, with no site and nothing refused.
  const Settings none = ParseSettings("");
  EXPECT_EQ(none.site, "");
  EXPECT_EQ(none.refusedSite, "");
  EXPECT_EQ(none.session, kDefaultSessionId);
}

// candidate_layout is matched without regard to case ("Line" is accepted), and auto_clean takes
// "1". Zoom 150 lies within the accepted range.
TEST(Settings, TheBoardPreferencesKeepTheirDefaultsUnlessAValueIsRight) {
  const Settings set =
      ParseSettings("candidate_layout=Line\nauto_clean=1\ntheme=dark\nzoom=150\n");
  EXPECT_FALSE(set.prefs.candidateGrid);
  EXPECT_TRUE(set.prefs.autoClean);
  EXPECT_EQ(set.prefs.theme, Preferences::Theme::Dark);
  EXPECT_EQ(set.prefs.zoomPercent, 150);

  // Every bad value leaves its default in place: grid layout, no auto clean, System theme and zoom
  // 100. Zoom 99 and zoom 301 are both refused, so neither the first nor the later line changes
  // the value.
  const Settings bad =
      ParseSettings("candidate_layout=square\nauto_clean=yes\ntheme=pink\nzoom=99\nzoom=301\n");
  EXPECT_TRUE(bad.prefs.candidateGrid);
  EXPECT_FALSE(bad.prefs.autoClean);
  EXPECT_EQ(bad.prefs.theme, Preferences::Theme::System);
  EXPECT_EQ(bad.prefs.zoomPercent, 100);
}

// TAVELO_SITE replaces only the site; timeout=7 still comes from the file. An unusable address in
// the variable is refused like one in the file: the site stays empty rather than falling back to
// the file's site.
TEST(Settings, TheEnvironmentReplacesTheSiteOfTheFile) {
  const std::string root = TempDir();
  ScopedEnv xdg("XDG_CONFIG_HOME", root.c_str());
  std::filesystem::create_directories(root + "/tavelo");
  // The temporary stream is flushed and closed at the end of this statement, before any
  // LoadSettings call reads the file.
  std::ofstream(root + "/tavelo/tavelo.conf") << "site=http://127.0.0.1:1\ntimeout=7\n";
  {
    ScopedEnv site("TAVELO_SITE", nullptr);
    EXPECT_EQ(LoadSettings().site, "http://127.0.0.1:1");
  }
  {
    ScopedEnv site("TAVELO_SITE", "http://127.0.0.1:2");
    const Settings s = LoadSettings();
    EXPECT_EQ(s.site, "http://127.0.0.1:2");
    EXPECT_EQ(s.timeoutSeconds, 7);
  }
  {
    ScopedEnv site("TAVELO_SITE", "pas une adresse");
    const Settings s = LoadSettings();
    EXPECT_EQ(s.site, "");
    EXPECT_EQ(s.refusedSite, "pas une adresse");
  }
  std::filesystem::remove_all(root);
}

// Each comment line is 63 bytes ("# ", 60 'c', newline), so 2000 of them make 126000 bytes before
// the key. This checks that the reader keeps going well past 64 KiB.
TEST(Settings, LongCommentsAreReadAndSpecialFilesAreRefusedWithAReason) {
  const std::string root = TempDir();
  ScopedEnv xdg("XDG_CONFIG_HOME", root.c_str());
  ScopedEnv site("TAVELO_SITE", nullptr);
  std::filesystem::create_directories(root + "/tavelo");
  const std::string path = root + "/tavelo/tavelo.conf";
  // Before, a key after 64 KiB of comments was silently not read.
  {
    // The inner braces close the stream, so the text is on disk before LoadSettings opens it.
    std::ofstream out(path);
    for (int i = 0; i < 2000; ++i) out << "# " << std::string(60, 'c') << "\n";
    out << "site=http://127.0.0.1:3\n";
  }
  Settings s = LoadSettings();
  EXPECT_EQ(s.site, "http://127.0.0.1:3");
  EXPECT_EQ(s.fileProblem, "");
  // Larger than the bound: not read, and said.
  {
    std::ofstream out(path);
    // The file is kMaxSettingsBytes plus 25 bytes (a newline and the 24-byte site line). The whole
    // file is refused and a reason is given; the site near its end is not read.
    out << std::string(kMaxSettingsBytes, '#') << "\nsite=http://127.0.0.1:3\n";
  }
  s = LoadSettings();
  EXPECT_EQ(s.site, "");
  EXPECT_EQ(s.fileProblem, "fichier bien trop grand");
  // A FIFO made the read wait forever: now refused at once.
  std::filesystem::remove(path);
  // Opening a FIFO for reading blocks until a writer appears. LoadSettings must check for a
  // non-regular file before opening it, or this test would hang.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  s = LoadSettings();
  EXPECT_EQ(s.site, "");
  EXPECT_EQ(s.fileProblem, "ce n'est pas un fichier ordinaire");
  std::filesystem::remove_all(root);
}

// WritePrivateFile creates missing folders with mode 0700 and the file with 0600. It writes the
// bytes unchanged and replaces an existing file, leaving nothing else in the folder.
TEST(Settings, PrivateFilesAndFolders) {
  const std::string root = TempDir();
  const std::string path = root + "/a/b/secret.txt";
  std::string error;
  ASSERT_TRUE(WritePrivateFile(path, "un\r\n", &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((root + "/a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(WritePrivateFile(path, "deux\r\n", &error));
  std::ifstream in(path, std::ios::binary);
  // The file is read in binary mode so that the CR LF is compared byte for byte.
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "deux\r\n");
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/a/b"),
                          std::filesystem::directory_iterator()),
            1);
  // Under a file, nothing can be written; the reason is told.
  EXPECT_FALSE(WritePrivateFile(path + "/x", "z", &error));
  // On failure, the reason is written into the error string passed in.
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(root);
}


// Writing settings back keeps the user's file: comments, unknown keys, order, line ends.
TEST(SettingsWriting, KeysAreSetInPlaceAndTheRestOfTheFileIsKept) {
  // The text mixes line ends and has an unknown key and a blank line. It also has two spellings of
  // zoom that differ only by case, and a last line with no newline.
  const std::string before =
      "# mes réglages\r\n"
      "site = http://old.example\r\n"
      "future_key=whatever\n"
      "\n"
      "ZOOM=150\n"
      "zoom=175";
  // Every line whose key matches, ignoring case, gets the new value. Text up to and including '='
  // is kept as written, and the value goes right after it, so "site = " becomes "site =". Each
  // line keeps its own line end, and the unterminated last line gains a "\n". Keys not found are
  // appended in the order given.
  const std::string after = UpdateSettingsText(
      before, {{"zoom", "200"}, {"site", "https://new.example"}, {"theme", "dark"}});
  EXPECT_EQ(after,
            "# mes réglages\r\n"
            "site =https://new.example\r\n"
            "future_key=whatever\n"
            "\n"
            "ZOOM=200\n"
            "zoom=200\n"
            "theme=dark\n");
  const Settings read = ParseSettings(after);
  EXPECT_EQ(read.site, "https://new.example");
  EXPECT_EQ(read.prefs.zoomPercent, 200);
  EXPECT_EQ(read.prefs.theme, Preferences::Theme::Dark);
  // An empty file gets the keys alone; a commented key is not a key.
  EXPECT_EQ(UpdateSettingsText("", {{"auto_clean", "1"}}), "auto_clean=1\n");
  // A line starting with '#' is never matched, so the key is appended after it.
  EXPECT_EQ(UpdateSettingsText("#zoom=120\n", {{"zoom", "130"}}), "#zoom=120\nzoom=130\n");
}

// CheckSettingsForm normalises the site as the parser does and returns key/value pairs. A round
// trip through UpdateSettingsText and ParseSettings gives each field back.
TEST(SettingsWriting, TheFormRefusesBadValuesWithTheirFieldAndSavesGoodOnes) {
  SettingsForm good;
  good.site = " HTTPS://Grilles.example:8443/ ";
  good.thanks = "https://grilles.example/merci";
  good.connectTimeout = "15";
  good.timeout = "60";
  good.prefs.candidateGrid = false;
  good.prefs.zoomPercent = 125;
  const FormCheck ok = CheckSettingsForm(good);
  ASSERT_EQ(ok.error, "");
  const Settings saved = ParseSettings(UpdateSettingsText("", ok.values));
  EXPECT_EQ(saved.site, "https://Grilles.example:8443");
  EXPECT_EQ(saved.thanks, "https://grilles.example/merci");
  EXPECT_EQ(saved.connectTimeoutSeconds, 15);
  EXPECT_EQ(saved.timeoutSeconds, 60);
  EXPECT_FALSE(saved.prefs.candidateGrid);
  EXPECT_EQ(saved.prefs.zoomPercent, 125);

  // In each row, only one field is wrong. field is the one that must be reported, and start is the
  // expected beginning of the message.
  const struct {
    const char* site;
    const char* thanks;
    const char* connect;
    const char* timeout;
    SettingsField field;
    const char* start;
  } bad[] = {
      {"ftp://grilles.example", "", "10", "30", SettingsField::Site,
       "L'adresse du site de téléchargement n'est pas valable :\nftp://grilles.example"},
      {"https://grilles.example/chemin", "", "10", "30", SettingsField::Site,
       "L'adresse du site"},
      {"https://a b", "", "10", "30", SettingsField::Site, "L'adresse du site"},
      {"https://user@grilles.example", "", "10", "30", SettingsField::Site, "L'adresse du site"},
      {"", "merci.html", "10", "30", SettingsField::Thanks,
       "L'adresse de la page de remerciement n'est pas valable"},
      {"", "https://x.example/a b", "10", "30", SettingsField::Thanks, "L'adresse de la page"},
      {"", "", "0", "30", SettingsField::ConnectTimeout, "Le délai de connexion"},
      {"", "", "dix", "30", SettingsField::ConnectTimeout, "Le délai de connexion"},
      {"", "", "10", "601", SettingsField::Timeout, "Le délai d'une requête"},
      {"", "", "10", "", SettingsField::Timeout, "Le délai d'une requête"},
  };
  for (const auto& b : bad) {
    SettingsForm form;
    form.site = b.site;
    form.thanks = b.thanks;
    form.connectTimeout = b.connect;
    form.timeout = b.timeout;
    const FormCheck check = CheckSettingsForm(form);
    EXPECT_EQ(check.field, b.field) << b.site << b.thanks << b.connect << b.timeout;
    // rfind with position 0 can match only at the start, so a result of 0 means the error begins
    // with the expected text.
    EXPECT_EQ(check.error.rfind(b.start, 0), 0u) << check.error;
    EXPECT_NE(check.error.find("Rien n'a été enregistré."), std::string::npos);
    // On refusal, no value is returned, so a caller writing check.values writes nothing.
    EXPECT_TRUE(check.values.empty());
  }
  // No site at all is allowed: downloads then say how to set one.
  SettingsForm none = good;
  // An empty site is accepted.
  none.site = "";
  EXPECT_EQ(CheckSettingsForm(none).error, "");
}

// OK writes the fields the user changed and nothing else: a preference the dialog does not show
// is never among its values, and a field left as shown keeps the file's line, even one the file
// spells otherwise or holds a refused value in. The window's own saves write the preferences
// that changed, not all of them over what another window or the dialog set.
TEST(SettingsWriting, OnlyWhatChangedIsWritten) {
  // The site is spelled differently from its normal form, and the timeout is refused on reading.
  // advanced_techniques is a preference that the dialog does not show.
  const std::string file =
      "site=HTTPS://Grilles.example/\n"
      "timeout=beaucoup\n"
      "advanced_techniques=1\n"
      "theme=dark\n"
      "zoom=150\n";
  // FormOf builds the dialog's fields from the parsed settings.
  const SettingsForm shown = FormOf(ParseSettings(file));
  ASSERT_TRUE(shown.prefs.advancedTechniques);
  // Even when it is set, the advanced key is never among the values that the dialog returns.
  for (const SettingValue& v : CheckSettingsForm(shown).values) EXPECT_NE(v.key, kAdvancedKey);

  // Only the two forms are compared, not the file. An unchanged form therefore writes nothing, so
  // the file's spelling of the site and its refused timeout line stay as they are.
  const FormCheck untouched = CheckSettingsChanges(shown, shown);
  EXPECT_EQ(untouched.error, "");
  EXPECT_TRUE(untouched.values.empty());

  // Each lambda changes one field, and exactly that key must come out. The site is normalised
  // (trailing slash dropped), candidateGrid false is written as "line", and the theme is written
  // in lowercase.
  const struct {
    const char* name;
    std::function<void(SettingsForm&)> edit;
    const char* key;
    const char* value;
  } edits[] = {
      {"site", [](SettingsForm& f) { f.site = "http://autre.example:8080/"; }, "site",
       "http://autre.example:8080"},
      {"thanks", [](SettingsForm& f) { f.thanks = "https://x.example/merci"; }, "thanks",
       "https://x.example/merci"},
      {"connect", [](SettingsForm& f) { f.connectTimeout = "12"; }, "connect_timeout", "12"},
      {"timeout", [](SettingsForm& f) { f.timeout = "40"; }, "timeout", "40"},
      {"layout", [](SettingsForm& f) { f.prefs.candidateGrid = false; }, "candidate_layout",
       "line"},
      {"clean", [](SettingsForm& f) { f.prefs.autoClean = true; }, "auto_clean", "1"},
      {"theme", [](SettingsForm& f) { f.prefs.theme = Preferences::Theme::Light; }, "theme",
       "light"},
      {"zoom", [](SettingsForm& f) { f.prefs.zoomPercent = 200; }, "zoom", "200"},
  };
  // Starting from a copy of shown means the lambda's field is the only difference.
  for (const auto& e : edits) {
    SettingsForm edited = shown;
    e.edit(edited);
    const FormCheck check = CheckSettingsChanges(shown, edited);
    ASSERT_EQ(check.error, "") << e.name;
    ASSERT_EQ(check.values.size(), 1u) << e.name;
    EXPECT_EQ(check.values[0].key, e.key) << e.name;
    EXPECT_EQ(check.values[0].value, e.value) << e.name;
  }
  // A refused field is refused even when the user left it: nothing is written.
  SettingsForm badSite = shown;
  // The site is refused in both forms. Even though only the theme changed, the check still reports
  // the site field, so a form holding a bad field never writes.
  badSite.site = "ftp://grilles.example";
  SettingsForm edited = badSite;
  edited.prefs.theme = Preferences::Theme::Light;
  EXPECT_EQ(CheckSettingsChanges(badSite, edited).field, SettingsField::Site);

  const std::string root = TempDir();
  ScopedEnv xdg("XDG_CONFIG_HOME", root.c_str());
  std::filesystem::create_directories(root + "/tavelo");
  std::ofstream(root + "/tavelo/tavelo.conf") << file;
  // This window started before another one ticked "Techniques avancées" and wrote theme=dark.
  Preferences saved;
  saved.zoomPercent = 150;
  Preferences now = saved;
  now.zoomPercent = 175;
  std::string error;
  // Only zoom is written, so the file's advanced_techniques and theme=dark survive. On success,
  // saved is updated to equal now.
  ASSERT_TRUE(SavePreferencesIfChanged(now, saved, &error)) << error;
  EXPECT_EQ(saved, now);
  const Settings read = ReadSettingsFile();
  EXPECT_EQ(read.prefs.zoomPercent, 175);
  EXPECT_TRUE(read.prefs.advancedTechniques);
  EXPECT_EQ(read.prefs.theme, Preferences::Theme::Dark);
  std::filesystem::remove_all(root);
}

// SaveSettingValues creates the folder and the file, mode 0600, when they are absent. A later save
// keeps the lines it does not set.
TEST(SettingsWriting, SavingIsPrivateKeepsTheFileAndLeavesAnUnreadableOneAlone) {
  const std::string root = TempDir();
  ScopedEnv xdg("XDG_CONFIG_HOME", root.c_str());
  ScopedEnv site("TAVELO_SITE", nullptr);
  const std::string path = root + "/tavelo/tavelo.conf";
  std::string error;
  // No file yet: it is made, private, folder included.
  ASSERT_TRUE(SaveSettingValues({{"zoom", "150"}}, &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadSettings().prefs.zoomPercent, 150);
  {
    // Opening in append mode keeps the zoom line written by the first save.
    std::ofstream out(path, std::ios::app);
    out << "# gardé\nsite=http://127.0.0.1:4\n";
  }
  // The default preferences' values put zoom back to 100, while the appended comment and site
  // stay.
  ASSERT_TRUE(SaveSettingValues(PreferenceValues(Preferences{}), &error)) << error;
  const Settings s = LoadSettings();
  EXPECT_EQ(s.prefs.zoomPercent, 100);
  EXPECT_EQ(s.site, "http://127.0.0.1:4");
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("# gardé\n"), std::string::npos);
  // A FIFO in its place is neither read nor replaced.
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The save refuses a FIFO with a reason. is_fifo still being true shows that no new file was put
  // in its place.
  EXPECT_FALSE(SaveSettingValues({{"zoom", "120"}}, &error));
  EXPECT_NE(error.find("ce n'est pas un fichier ordinaire"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_fifo(path));
  std::filesystem::remove_all(root);
}

// A file near the reader's bound: a save that would take it past the bound is refused and the
// file stays as it was, readable; one that reaches the bound exactly is written and read.
TEST(SettingsWriting, NoSaveMakesTheFileTooLargeToBeRead) {
  const std::string root = TempDir();
  ScopedEnv xdg("XDG_CONFIG_HOME", root.c_str());
  ScopedEnv site("TAVELO_SITE", nullptr);
  const std::string path = root + "/tavelo/tavelo.conf";
  std::filesystem::create_directories(root + "/tavelo");
  // The file is read in binary mode so that sizes and contents are compared byte for byte.
  auto contentOf = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  SettingsForm form = FormOf(Settings{});
  form.site = "https://grilles.example";
  // check.values is exactly what the dialog's OK would save for a default form with only the site
  // set.
  const FormCheck check = CheckSettingsForm(form);
  ASSERT_EQ(check.error, "");
  // Comments that bring the saved file to the bound exactly, or one byte past it.
  const std::string head = "site=https://avant.example\n";
  // room is the bound minus the size of the head once updated. The comment line adds room + extra
  // bytes ('#', room - 2 + extra x's, newline), and updating leaves it unchanged because it holds
  // no key. For example, with room 1000, the comment line is 1000 bytes and the saved text reaches
  // the bound exactly; with extra 1, it is one byte past. This assumes room is at least 2.
  auto filled = [&](const std::vector<SettingValue>& values, std::size_t extra) {
    const std::size_t room = kMaxSettingsBytes - UpdateSettingsText(head, values).size();
    return head + "#" + std::string(room - 2 + extra, 'x') + "\n";
  };
  // The second save's preferences come from aggregate initialisation of the first two members of
  // Preferences.
  const struct {
    const char* name;
    std::vector<SettingValue> values;
  } saves[] = {
      {"the dialog's OK", check.values},
      {"the preferences kept on closing", PreferenceValues(Preferences{false, true})},
  };
  for (const auto& save : saves) {
    const std::string over = filled(save.values, 1);
    // Checks the setup itself: the text the save would produce is exactly one byte past the bound.
    ASSERT_EQ(UpdateSettingsText(over, save.values).size(), kMaxSettingsBytes + 1);
    std::ofstream(path, std::ios::binary) << over;
    std::string error;
    // The save is refused with a message naming the 1 Mio limit. The file is left byte for byte as
    // it was, and it can still be read with its old site.
    EXPECT_FALSE(SaveSettingValues(save.values, &error)) << save.name;
    EXPECT_NE(error.find("dépasserait 1 Mio"), std::string::npos) << error;
    EXPECT_EQ(contentOf(), over) << save.name;
    const Settings still = LoadSettings();
    EXPECT_EQ(still.fileProblem, "") << save.name;
    EXPECT_EQ(still.site, "https://avant.example") << save.name;
  }
  Preferences saved, now;
  now.zoomPercent = 150;
  std::ofstream(path, std::ios::binary) << filled({{"zoom", "150"}}, 1);
  std::string error;
  // A refused save leaves saved as it was (zoom 100), so a later call still sees the change and
  // tries again.
  EXPECT_FALSE(SavePreferencesIfChanged(now, saved, &error));
  EXPECT_EQ(saved.zoomPercent, 100);  // not taken as saved: tried again later

  // With extra 0, the result is exactly kMaxSettingsBytes. Such a save is written, and a file of
  // that size is read without any fileProblem, so the bound is inclusive.
  std::ofstream(path, std::ios::binary) << filled(check.values, 0);
  ASSERT_TRUE(SaveSettingValues(check.values, &error)) << error;
  EXPECT_EQ(contentOf().size(), kMaxSettingsBytes);
  const Settings read = LoadSettings();
  EXPECT_EQ(read.fileProblem, "");
  EXPECT_EQ(read.site, "https://grilles.example");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tavelo
