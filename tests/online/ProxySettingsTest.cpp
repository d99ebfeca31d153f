// The proxy panel and "Proxy.ini": what OK applies and writes, what a download reads back,
// where the file lives and who may read it, and where the password goes (never the file).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "files/Settings.h"
#include "online/Proxy.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

class ProxySettings : public ::testing::Test {
 protected:
  void fill(const char* authent, const char* password, const char* port, const char* server,
            const char* user) {
    t.screen.setText(Ctl::Authent, authent);
    t.screen.setText(Ctl::PW, password);
    t.screen.setText(Ctl::Pt, port);
    t.screen.setText(Ctl::PS, server);
    t.screen.setText(Ctl::UN, user);
  }
  // A new run of the program: a new window with its own client, the same configuration.
  struct Run {
    explicit Run(std::shared_ptr<SecretStore> store) : online{nullptr, std::move(store)} {}
    TestProgram t;
    Online online;
  };
  mode_t mode(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }

  TempConfig config;
  std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
  TestProgram t;
  Online online{nullptr, store};
};

TEST_F(ProxySettings, OkWithEmptyFieldsWritesThePlaceholdersPrivately) {
  ASSERT_EQ(mode(config.dir()), 0u);  // the folder does not exist yet
  t.screen.setVisible(Ctl::ChampProxy, true);
  OKClick(t.p, online);
  EXPECT_FALSE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n0\r\n~\r\n~\r\n");
  EXPECT_EQ(ProxyIniPath(), config.dir() + "/Proxy.ini");
  EXPECT_EQ(mode(config.dir() + "/Proxy.ini"), 0600u);
  EXPECT_EQ(mode(config.dir()), 0700u);
  EXPECT_TRUE(online.proxy.server.empty());
  EXPECT_EQ(online.proxy.port, 0);
}

TEST_F(ProxySettings, OkAppliesAndSavesTheFields) {
  fill("Basic", "mot2passe", "3128", "proxy.lan", "alice");
  OKClick(t.p, online);
  EXPECT_EQ(online.proxy.authenticate, "Basic");
  EXPECT_EQ(online.proxy.password, "mot2passe");
  EXPECT_EQ(online.proxy.port, 3128);
  EXPECT_EQ(online.proxy.server, "proxy.lan");
  EXPECT_EQ(online.proxy.username, "alice");
  EXPECT_EQ(config.read("Proxy.ini"), "Basic\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
}

TEST_F(ProxySettings, AnExistingFileBecomesPrivateWhenItIsWritten) {
  config.writeNoProxy();
  ::chmod((config.dir() + "/Proxy.ini").c_str(), 0644);
  OKClick(t.p, online);
  EXPECT_EQ(mode(config.dir() + "/Proxy.ini"), 0600u);
}

TEST_F(ProxySettings, ReadingFillsThePanelAppliesItAndWritesItBack) {
  struct Case {
    const char* what;
    const char* file;
    const char* authent;
    const char* port;
    const char* server;
    const char* user;
    const char* rewritten;
  };
  const Case cases[] = {
      {"the program's own file", "NTLM\r\n~\r\n8080\r\nproxy.lan\r\nbob\r\n", "NTLM", "8080",
       "proxy.lan", "bob", "NTLM\r\n~\r\n8080\r\nproxy.lan\r\nbob\r\n"},
      {"line ends without CR", "~\n~\n3128\nproxy\n~\n", "", "3128", "proxy", "",
       "~\r\n~\r\n3128\r\nproxy\r\n~\r\n"},
      {"a port that is no number", "~\r\n~\r\nabc\r\n~\r\n~\r\n", "", "0", "", "",
       "~\r\n~\r\n0\r\n~\r\n~\r\n"},
      {"a port with a sign", "~\r\n~\r\n+0080\r\n~\r\n~\r\n", "", "80", "", "",
       "~\r\n~\r\n80\r\n~\r\n~\r\n"},
      {"words after the first", "a b\r\n~\r\n1 2\r\nhost x\r\nu v\r\n", "a", "1", "host", "u",
       "a\r\n~\r\n1\r\nhost\r\nu\r\n"},
      {"a line longer than 19 characters", "~\r\n~\r\n0\r\nproxy.example.local.lan\r\nuser\r\n",
       "", "0", "proxy.example.local", "user", "~\r\n~\r\n0\r\nproxy.example.local\r\nuser\r\n"},
      {"a short file", "Basic\r\n~\r\n", "Basic", "0", "", "", "Basic\r\n~\r\n0\r\n~\r\n~\r\n"},
      {"empty lines", "\r\n\r\n\r\n\r\n\r\n", "", "0", "", "", "~\r\n~\r\n0\r\n~\r\n~\r\n"},
      {"an empty file", "", "", "0", "", "", "~\r\n~\r\n0\r\n~\r\n~\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run run(std::make_shared<MemorySecretStore>());
    config.writeProxyIni(c.file);
    run.t.screen.setVisible(Ctl::ChampProxy, true);
    EXPECT_TRUE(ReadProxySettings(run.t.p, run.online));
    EXPECT_EQ(run.t.screen.text(Ctl::Authent), c.authent);
    EXPECT_EQ(run.t.screen.text(Ctl::Pt), c.port);
    EXPECT_EQ(run.t.screen.text(Ctl::PS), c.server);
    EXPECT_EQ(run.t.screen.text(Ctl::UN), c.user);
    EXPECT_EQ(run.online.proxy.server, c.server);
    EXPECT_EQ(run.online.proxy.port, ReadInteger(c.port));
    EXPECT_FALSE(run.t.screen.visible(Ctl::ChampProxy));
    EXPECT_EQ(config.read("Proxy.ini"), c.rewritten);
    EXPECT_TRUE(run.t.screen.messages.empty());
  }
}

TEST_F(ProxySettings, AMissingFileShowsThePanelAndAsksForOk) {
  EXPECT_FALSE(ReadProxySettings(t.p, online));
  EXPECT_TRUE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgNoProxyFile});
  EXPECT_EQ(config.read("Proxy.ini"), "");
}

TEST_F(ProxySettings, AFieldHoldingTheTildeOrASpaceDoesNotComeBackWhole) {
  fill("~", "", "0", "mon proxy", "~");
  OKClick(t.p, online);
  EXPECT_EQ(online.proxy.server, "mon proxy");  // applied whole in this run
  Run next(store);
  ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_EQ(next.t.screen.text(Ctl::Authent), "");
  EXPECT_EQ(next.t.screen.text(Ctl::PS), "mon");
  EXPECT_EQ(next.t.screen.text(Ctl::UN), "");
}

TEST_F(ProxySettings, EmptyFieldsKeepWhatWasAppliedUntilTheNextRun) {
  fill("", "", "3128", "proxy.lan", "alice");
  OKClick(t.p, online);
  fill("", "", "0", "", "");
  OKClick(t.p, online);
  EXPECT_EQ(online.proxy.server, "proxy.lan");
  EXPECT_EQ(online.proxy.port, 3128);
  EXPECT_EQ(online.proxy.username, "alice");
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n0\r\n~\r\n~\r\n");
  Run next(store);
  ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_TRUE(next.online.proxy.server.empty());
}

TEST_F(ProxySettings, EnterInAnyFieldIsOk) {
  t.screen.setVisible(Ctl::ChampProxy, true);
  t.screen.setText(Ctl::Pt, "8080");
  AuthentKeyPress(t.p, online, 'a');
  EXPECT_TRUE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(config.read("Proxy.ini"), "");
  AuthentKeyPress(t.p, online, 13);
  EXPECT_FALSE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(online.proxy.port, 8080);
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n8080\r\n~\r\n~\r\n");
}

TEST_F(ProxySettings, TheProxyButtonShowsThePanel) {
  ProxyClick(t.p, online);
  EXPECT_TRUE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(t.screen.focused, Ctl::Authent);
  EXPECT_FALSE(t.screen.visible(Ctl::ProxyNote));  // a store answers
}

TEST_F(ProxySettings, ThePasswordGoesToTheSecretStoreAndNeverToTheFile) {
  fill("", "très secret", "3128", "proxy.lan", "alice");
  OKClick(t.p, online);
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
  ASSERT_EQ(store->items.size(), 1u);
  EXPECT_EQ(store->items[0].first, ProxyIniPath());
  EXPECT_EQ(store->items[0].second, "très secret");
  EXPECT_FALSE(t.screen.visible(Ctl::ProxyNote));

  // The next run finds it, whole (spaces included), and uses it.
  Run next(store);
  ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_EQ(next.t.screen.text(Ctl::PW), "très secret");
  EXPECT_EQ(next.online.proxy.password, "très secret");
  // Before every download of a batch the file is read again; the store is asked only once.
  const int calls = store->calls;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_EQ(store->calls, calls);
  EXPECT_EQ(config.read("Proxy.ini").find("secret"), std::string::npos);

  // Emptying the field and pressing OK forgets it for the runs to come.
  next.t.screen.setText(Ctl::PW, "");
  OKClick(next.t.p, next.online);
  EXPECT_TRUE(store->items.empty());
  EXPECT_EQ(next.online.proxy.password, "très secret");  // still applied in this run
  Run third(store);
  ASSERT_TRUE(ReadProxySettings(third.t.p, third.online));
  EXPECT_EQ(third.t.screen.text(Ctl::PW), "");
  EXPECT_EQ(third.online.proxy.password, "");
}

TEST_F(ProxySettings, APasswordLeftInTheClearByAnOlderFileMovesToTheStore) {
  config.writeProxyIni("~\r\nancien\r\n3128\r\nproxy.lan\r\nalice\r\n");
  ASSERT_TRUE(ReadProxySettings(t.p, online));
  EXPECT_EQ(online.proxy.password, "ancien");
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
  ASSERT_EQ(store->items.size(), 1u);
  EXPECT_EQ(store->items[0].second, "ancien");
}

TEST_F(ProxySettings, WithoutAStoreThePasswordLastsTheSessionAndThePanelSaysSo) {
  store->answering = false;
  ProxyClick(t.p, online);
  EXPECT_TRUE(t.screen.visible(Ctl::ProxyNote));
  EXPECT_EQ(t.screen.text(Ctl::ProxyNote), kNoteSessionOnly);
  fill("", "s3cret", "3128", "proxy.lan", "alice");
  OKClick(t.p, online);
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
  // The same run reads the file again before a download and keeps the password.
  t.screen.setText(Ctl::PW, "");
  ASSERT_TRUE(ReadProxySettings(t.p, online));
  EXPECT_EQ(t.screen.text(Ctl::PW), "s3cret");
  EXPECT_EQ(online.proxy.password, "s3cret");
  // A new run has the file but not the password.
  Run next(store);
  ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_EQ(next.online.proxy.password, "");
  EXPECT_EQ(next.online.proxy.username, "alice");
}

TEST_F(ProxySettings, AFileThatCannotBeWrittenChangesNothingElse) {
  // The configuration folder is a file: nothing can be created under it.
  ::mkdir(config.root().c_str(), 0700);
  { std::FILE* f = std::fopen(config.dir().c_str(), "w"); std::fclose(f); }
  fill("", "pw", "3128", "proxy.lan", "alice");
  EXPECT_FALSE(WriteProxySettings(t.p, online));
  OKClick(t.p, online);  // applies all the same, silently
  EXPECT_EQ(online.proxy.server, "proxy.lan");
  EXPECT_TRUE(t.screen.messages.empty());
  EXPECT_TRUE(store->items.empty());
}

TEST(ProxyFormat, IntegersAsTheEditsAreRead) {
  const std::pair<const char*, int> cases[] = {
      {"8080", 8080}, {" 12 ", 12}, {"+7", 7}, {"-3", -3}, {"", 0},      {"abc", 0},
      {"12ab", 0},    {"0x10", 0},  {"99999999999", 0},    {"2147483647", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadInteger(text), value) << text;
  // A line break pasted into a field cannot shift the lines after it.
  EXPECT_EQ(FormatProxyIni("a\r\nb", "1\n2", "s", "u"), "a  b\r\n~\r\n1 2\r\ns\r\nu\r\n");
}

}  // namespace
}  // namespace tavelo
