// The guide, the contact page, the thank-you link and the title animation.

#include "app/shell/Help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::TestProgram;

// A fresh folder under the temporary directory, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-help-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  fs::path write(const std::string& name, const std::string& content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
    return file;
  }

 private:
  fs::path path_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

TEST(HelpGuide, OpensTheFirstGuideFoundAndSaysSoWhenThereIsNone) {
  TempDir beside, data;
  const std::vector<std::string> folders{beside.str(), data.str()};

  {  // Only in the data folder: that one is opened, by its full name.
    TestProgram t;
    const fs::path guide = data.write(kGuideFile, "<html></html>");
    SpeedButton1Click(t.p, folders);
    EXPECT_TRUE(t.screen.messages.empty());
    ASSERT_EQ(t.platform.opened, std::vector<std::string>{guide.string()});
  }
  {  // Beside the program as well: the one beside the program wins.
    TestProgram t;
    const fs::path guide = beside.write(kGuideFile, "<html></html>");
    SpeedButton1Click(t.p, folders);
    ASSERT_EQ(t.platform.opened, std::vector<std::string>{guide.string()});
  }
  {  // Removed from both: the message, with its leading space, and nothing opened.
    TestProgram t;
    fs::remove(beside.path() / kGuideFile);
    fs::remove(data.path() / kGuideFile);
    SpeedButton1Click(t.p, folders);
    EXPECT_TRUE(t.platform.opened.empty());
    ASSERT_EQ(t.screen.messages,
              std::vector<std::string>{
                  " Le fichier d'aide est introuvable dans le répertoire d'installation"});
  }
  {  // A folder that bears the guide's name is no guide.
    TestProgram t;
    fs::create_directory(beside.path() / kGuideFile);
    SpeedButton1Click(t.p, folders);
    EXPECT_TRUE(t.platform.opened.empty());
    EXPECT_EQ(t.screen.messages.size(), 1u);
  }
}

TEST(HelpGuide, IsNeverLookedForInTheWorkingDirectory) {
  TempDir work, data;
  work.write(kGuideFile, "<html></html>");
  const fs::path before = fs::current_path();
  fs::current_path(work.path());
  TestProgram t;
  SpeedButton1Click(t.p, {data.str()});
  fs::current_path(before);
  EXPECT_TRUE(t.platform.opened.empty());
  EXPECT_EQ(t.screen.messages.size(), 1u);
}

TEST(HelpGuide, SearchPathIsTheProgramsFolderThenItsDataFolders) {
  const std::vector<std::string> path = DataSearchPath();
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path[0], exe.parent_path().lexically_normal().string());
  EXPECT_EQ(path[1], (exe.parent_path() / "../share/tavelo").lexically_normal().string());
  for (const std::string& folder : path) EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
  // Pictures in a sub-folder are found like the guide.
  TempDir data;
  const fs::path picture = data.write("pictures/Image3.jpg", "x");
  EXPECT_EQ(FindDataFile("pictures/Image3.jpg", {data.str()}), picture.string());
  EXPECT_EQ(FindDataFile("pictures/SiteLogo.jpg", {data.str()}), "");
}

TEST(ContactPage, OpensDonOrSaysThatItIsMissing) {
  TempDir beside, data;
  {
    TestProgram t;
    const fs::path page = data.write(kContactFile, "<html></html>");
    Label2Click(t.p, {beside.str(), data.str()});
    EXPECT_EQ(t.platform.opened, std::vector<std::string>{page.string()});
    EXPECT_TRUE(t.screen.messages.empty());
  }
  {  // Missing: said as the guide's absence is, whether or not a browser could have said it.
    for (bool browser : {true, false}) {
      TestProgram t;
      t.platform.openWorks = browser;
      fs::remove(data.path() / kContactFile);
      Label2Click(t.p, {beside.str(), data.str()});
      EXPECT_TRUE(t.platform.opened.empty());
      EXPECT_TRUE(t.screen.htmlPages.empty());
      EXPECT_EQ(t.screen.messages, std::vector<std::string>{kContactMissing});
    }
  }
}

TEST(ThanksLink, OpensThePageOfTheSettingsAndOnlyAWebAddress) {
  struct Case {
    const char* setting;  // the line of the settings file; nullptr: no file
    const char* opened;   // nullptr: nothing opened, the user told where to set it
    const char* hint;
  };
  const Case cases[] = {
      {"thanks=https://www.example.org/merci.html", "https://www.example.org/merci.html",
       "Merci à www.example.org"},
      {"thanks=  http://example.net:8080/?a=1  ", "http://example.net:8080/?a=1",
       "Merci à example.net"},
      {"thanks=HTTPS://user@grilles.example.com", "HTTPS://user@grilles.example.com",
       "Merci à grilles.example.com"},
      {nullptr, nullptr, "Merci à vous !"},
      {"site=https://www.example.org", nullptr, "Merci à vous !"},
      {"thanks=", nullptr, "Merci à vous !"},
      {"thanks=www.example.org", nullptr, "Merci à vous !"},
      {"thanks=file:///etc/passwd", nullptr, "Merci à vous !"},
      {"thanks=--help", nullptr, "Merci à vous !"},
      {"thanks=javascript:alert(1)", nullptr, "Merci à vous !"},
      {"thanks=https://", nullptr, "Merci à vous !"},
      {"thanks=https://@/x", nullptr, "Merci à vous !"},
      {"thanks=https://exa mple.org/", nullptr, "Merci à vous !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(no settings file)");
    TempDir config;
    ScopedEnv env("XDG_CONFIG_HOME", config.str().c_str());
    if (c.setting) config.write("tavelo/tavelo.conf", std::string(c.setting) + "\n");
    TestProgram t;
    Image2Click(t.p);
    EXPECT_EQ(Image2Hint(), c.hint);
    if (c.opened) {
      EXPECT_EQ(t.platform.opened, std::vector<std::string>{c.opened});
      EXPECT_TRUE(t.screen.messages.empty());
    } else {
      EXPECT_TRUE(t.platform.opened.empty());
      ASSERT_EQ(t.screen.messages.size(), 1u);
      // Where to set it: the key and the settings file.
      EXPECT_NE(t.screen.messages[0].find("thanks=https://"), std::string::npos);
      EXPECT_NE(t.screen.messages[0].find(config.str() + "/tavelo/tavelo.conf"), std::string::npos);
    }
  }
}

// A desktop that cannot open anything (no opener, or no browser behind it): the program's own
// pages show in its own viewer, an outside address is given to copy.
TEST(NoBrowser, OwnPagesShowInTheProgramsViewerAndAddressesAreGivenToCopy) {
  TempDir data;
  const fs::path guide = data.write(kGuideFile, "<html></html>");
  const fs::path contact = data.write(kContactFile, "<html></html>");
  {
    TestProgram t;
    t.platform.openWorks = false;
    SpeedButton1Click(t.p, {data.str()});
    Label2Click(t.p, {data.str()});
    EXPECT_EQ(t.platform.opened, (std::vector<std::string>{guide.string(), contact.string()}));
    EXPECT_EQ(t.screen.htmlPages, (std::vector<std::string>{guide.string(), contact.string()}));
    EXPECT_TRUE(t.screen.messages.empty());
  }
  {  // With a browser the viewer stays closed.
    TestProgram t;
    SpeedButton1Click(t.p, {data.str()});
    EXPECT_TRUE(t.screen.htmlPages.empty());
  }
  {
    TempDir config;
    ScopedEnv env("XDG_CONFIG_HOME", config.str().c_str());
    config.write("tavelo/tavelo.conf", "thanks=https://www.example.org/merci.html\n");
    TestProgram t;
    t.platform.openWorks = false;
    Image2Click(t.p);
    EXPECT_TRUE(t.screen.htmlPages.empty());
    ASSERT_EQ(t.screen.messages.size(), 1u);
    EXPECT_EQ(t.screen.messages[0],
              "Aucun navigateur n'a pu être lancé.\nAdresse à copier :\n"
              "https://www.example.org/merci.html");
  }
}

// The caption the title animation puts on the window: n spaces, then the saved caption.
std::string Title(int n) { return std::string(n, ' ') + "    Tavelo 2.2"; }

TEST(TitleAnimation, DriftsToWidthMinus545AndBackToZero) {
  TestProgram t;
  Program& p = t.p;
  const int turn = p.screen.width(Ctl::Form) - 545;
  ASSERT_GT(turn, 10);
  TitleAnimation title;
  RememberTitle(p, title);
  EXPECT_EQ(title.SavedCaption, "    Tavelo 2.2");
  EXPECT_EQ(title.TitleOffset, 0);
  EXPECT_EQ(title.TitleStep, 0);

  Image3Click(p, title);
  EXPECT_TRUE(p.screen.enabled(Ctl::Timer1));
  // Out to the far end, one space a tick.
  for (int n = 1; n <= turn; ++n) {
    Timer1Timer(p, title);
    ASSERT_EQ(p.screen.text(Ctl::Form), Title(n));
  }
  EXPECT_EQ(title.TitleOffset, turn);
  EXPECT_EQ(title.TitleStep, 1);
  // The tick at the far end turns back: never one space more.
  Timer1Timer(p, title);
  EXPECT_EQ(p.screen.text(Ctl::Form), Title(turn - 1));
  EXPECT_EQ(title.TitleStep, -1);
  for (int n = turn - 2; n >= 0; --n) {
    Timer1Timer(p, title);
    ASSERT_EQ(p.screen.text(Ctl::Form), Title(n));
  }
  // At zero it turns again.
  Timer1Timer(p, title);
  EXPECT_EQ(p.screen.text(Ctl::Form), Title(1));
  EXPECT_EQ(title.TitlePrefix, " ");
}

TEST(TitleAnimation, TwoClicksStartAndStopAndTheTitleStaysWhereItWas) {
  TestProgram t;
  Program& p = t.p;
  TitleAnimation title;
  RememberTitle(p, title);
  EXPECT_FALSE(p.screen.enabled(Ctl::Timer1));
  Image3Click(p, title);
  EXPECT_TRUE(p.screen.enabled(Ctl::Timer1));
  for (int i = 0; i < 7; ++i) Timer1Timer(p, title);
  Image3Click(p, title);
  EXPECT_FALSE(p.screen.enabled(Ctl::Timer1));
  EXPECT_EQ(p.screen.text(Ctl::Form), Title(7));
  // A later activation of the window does not reach RememberTitle (first activation only), so
  // a restart goes on from the place reached.
  Image3Click(p, title);
  Timer1Timer(p, title);
  EXPECT_EQ(p.screen.text(Ctl::Form), Title(8));
}

TEST(TitleAnimation, ComesBackFromBeyondTheFarEnd) {
  // Farther out than the window allows (a narrower window than the one the title moved in):
  // the title comes back instead of running away.
  TestProgram t;
  Program& p = t.p;
  TitleAnimation title;
  RememberTitle(p, title);
  const int turn = p.screen.width(Ctl::Form) - 545;
  title.TitleOffset = turn + 40;
  title.TitleStep = 1;
  Timer1Timer(p, title);
  EXPECT_EQ(title.TitleOffset, turn + 39);
  for (int i = 0; i < 40; ++i) Timer1Timer(p, title);
  EXPECT_EQ(title.TitleOffset, turn - 1);
}

// The real opener: xdg-open found on PATH, given the target as its one argument, no shell.
TEST(SystemOpener, HandsTheTargetToXdgOpenAsOneArgument) {
  TempDir bin;
  const fs::path record = bin.path() / "record";
  const fs::path script = bin.write("xdg-open",
                                    "#!/bin/sh\n"
                                    "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                                        record.string() + ".part\"\n"
                                        "mv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
  fs::permissions(script, fs::perms::owner_all);
  const std::string path = bin.str() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  ScopedEnv env("PATH", path.c_str());

  // A name with the guide's apostrophe and space, and what a shell would have run.
  const std::string target = bin.str() + "/Mode d'emploi.html;touch $(echo pwned)";
  SystemPlatform().openExternal(target);

  for (int i = 0; i < 500 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(record)) << "xdg-open was not started";
  std::ifstream in(record);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, target);
  EXPECT_FALSE(fs::exists(bin.path() / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

// What the real opener answers: an opener that is missing or ends in failure (xdg-open with no
// browser behind it) is a failure; one that ends well, or is still at work after a moment (a
// browser run in the foreground), has handed the target over.
TEST(SystemOpener, TellsWhetherTheDesktopCouldOpenTheTarget) {
  const struct {
    const char* name;
    const char* script;  // nullptr: no xdg-open on PATH at all
    bool opened;
  } cases[] = {
      {"no opener", nullptr, false},
      {"no browser", "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n", false},
      {"opened", "#!/bin/sh\nexit 0\n", true},
      {"browser in the foreground", "#!/bin/sh\nexec sleep 5\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir bin;
    if (c.script) fs::permissions(bin.write("xdg-open", c.script), fs::perms::owner_all);
    // Only the test's folder, and the shell's own folder for the scripts' interpreter.
    const std::string path = bin.str() + ":/usr/bin:/bin";
    ScopedEnv env("PATH", c.script ? path.c_str() : bin.str().c_str());
    EXPECT_EQ(SystemPlatform().openExternal("https://www.example.org/"), c.opened);
  }
}

}  // namespace
}  // namespace tavelo
