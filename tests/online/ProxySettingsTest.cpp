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

TEST_F(ProxySettings, ReadingFillsThePanelAndAppliesItWithoutWritingIt) {
  // Before, every download rewrote the file from its first 19 characters a line: a longer host
  // name was cut for good.
  struct Case {
    const char* what;
    const char* file;
    const char* authent;
    const char* port;
    const char* server;
    const char* user;
  };
  const Case cases[] = {
      {"the program's own file", "NTLM\r\n~\r\n8080\r\nproxy.lan\r\nbob\r\n", "NTLM", "8080",
       "proxy.lan", "bob"},
      {"line ends without CR", "~\n~\n3128\nproxy\n~\n", "", "3128", "proxy", ""},
      {"a port with a sign", "~\r\n~\r\n+0080\r\n~\r\n~\r\n", "", "80", "", ""},
      {"words after the first", "a b\r\n~\r\n1 2\r\nhost x\r\nu v\r\n", "a", "1", "host", "u"},
      {"lines longer than 19 characters",
       "~\r\n~\r\n0\r\nproxy.example.local.lan\r\nun.utilisateur.au.long.nom\r\n", "", "0",
       "proxy.example.local.lan", "un.utilisateur.au.long.nom"},
      {"a short file", "Basic\r\n~\r\n", "Basic", "0", "", ""},
      {"empty lines", "\r\n\r\n\r\n\r\n\r\n", "", "0", "", ""},
      {"an empty file", "", "", "0", "", ""},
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
    EXPECT_EQ(run.online.proxy.username, c.user);
    EXPECT_EQ(run.online.proxy.port, ReadInteger(c.port));
    EXPECT_FALSE(run.t.screen.visible(Ctl::ChampProxy));
    EXPECT_EQ(config.read("Proxy.ini"), c.file);
    EXPECT_TRUE(run.t.screen.messages.empty());
  }
  // What OK writes, a later run reads back whole.
  fill("", "", "3128", "proxy.example.local.lan", "un.utilisateur.au.long.nom");
  OKClick(t.p, online);
  Run next(store);
  ASSERT_TRUE(ReadProxySettings(next.t.p, next.online));
  EXPECT_EQ(next.online.proxy.server, "proxy.example.local.lan");
  EXPECT_EQ(next.online.proxy.username, "un.utilisateur.au.long.nom");
}

TEST_F(ProxySettings, APortThatIsNoPortIsRefusedAndNothingIsWritten) {
  config.writeProxyIni("~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
  for (const char* port : {"abc", "0abc", "65536", "70000", "-1", "99999999999", "80 80"}) {
    SCOPED_TRACE(port);
    TestProgram u;
    Online o{nullptr, store};
    ProxyClick(u.p, o);
    u.screen.setText(Ctl::Pt, port);
    u.screen.setText(Ctl::PS, "autre.lan");
    OKClick(u.p, o);
    EXPECT_EQ(u.screen.messages, std::vector<std::string>{kMsgBadProxyPort});
    EXPECT_TRUE(u.screen.visible(Ctl::ChampProxy));
    EXPECT_TRUE(o.proxy.server.empty());
    EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
  }
  // The same in the file: the download stops at the panel instead of using no port at all.
  for (const char* port : {"abc", "70000", "99999999999"}) {
    SCOPED_TRACE(port);
    config.writeProxyIni(std::string("~\r\n~\r\n") + port + "\r\nproxy.lan\r\n~\r\n");
    TestProgram u;
    Online o{nullptr, store};
    EXPECT_FALSE(ReadProxySettings(u.p, o));
    EXPECT_EQ(u.screen.messages, std::vector<std::string>{kMsgBadProxyPort});
    EXPECT_TRUE(u.screen.visible(Ctl::ChampProxy));
    EXPECT_EQ(o.proxy.port, 0);
  }
  // Empty and 0 mean no port, 1 and 65535 are ports.
  for (const auto& [text, value] : {std::pair{"", 0}, {"0", 0}, {"1", 1}, {" 65535 ", 65535}}) {
    TestProgram u;
    Online o{nullptr, store};
    u.screen.setText(Ctl::Pt, text);
    OKClick(u.p, o);
    EXPECT_TRUE(u.screen.messages.empty()) << text;
    EXPECT_EQ(o.proxy.port, value) << text;
  }
}

TEST_F(ProxySettings, ThePanelShowsWhatIsStoredSoThatOkKeepsIt) {
  fill("Basic", "mot2passe", "3128", "proxy.lan", "alice");
  OKClick(t.p, online);
  const std::string saved = config.read("Proxy.ini");
  // A new run: the panel opened before any download shows the values, and OK keeps them.
  Run next(store);
  ProxyClick(next.t.p, next.online);
  EXPECT_EQ(next.t.screen.text(Ctl::Authent), "Basic");
  EXPECT_EQ(next.t.screen.text(Ctl::PW), "mot2passe");
  EXPECT_EQ(next.t.screen.text(Ctl::Pt), "3128");
  EXPECT_EQ(next.t.screen.text(Ctl::PS), "proxy.lan");
  EXPECT_EQ(next.t.screen.text(Ctl::UN), "alice");
  OKClick(next.t.p, next.online);
  EXPECT_EQ(config.read("Proxy.ini"), saved);
  EXPECT_EQ(next.online.proxy.server, "proxy.lan");
  ASSERT_EQ(store->items.size(), 1u);
  EXPECT_EQ(store->items[0].second, "mot2passe");
  // While the panel is open, what the user types there stays.
  next.t.screen.setVisible(Ctl::ChampProxy, true);
  next.t.screen.setText(Ctl::PS, "nouveau.lan");
  ProxyClick(next.t.p, next.online);
  EXPECT_EQ(next.t.screen.text(Ctl::PS), "nouveau.lan");
}

TEST_F(ProxySettings, AFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  // A FIFO under the name made the read wait forever.
  ::mkdir(config.root().c_str(), 0700);
  ::mkdir(config.dir().c_str(), 0700);
  ASSERT_EQ(::mkfifo((config.dir() + "/Proxy.ini").c_str(), 0600), 0);
  EXPECT_FALSE(ReadProxySettings(t.p, online));
  ASSERT_EQ(t.screen.messages.size(), 1u);
  EXPECT_NE(t.screen.messages[0].find("pas un fichier ordinaire"), std::string::npos);
  EXPECT_TRUE(t.screen.visible(Ctl::ChampProxy));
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

TEST_F(ProxySettings, AClearPasswordStaysInTheFileUntilAStoreHoldsIt) {
  // Before, the first run without a store removed the only copy of the password, and a
  // password longer than 19 characters reached the proxy cut.
  const std::string password = "un mot de passe bien plus long";
  const std::string file = "~\r\n" + password + "\r\n3128\r\nproxy.lan\r\nalice\r\n";
  config.writeProxyIni(file);
  store->answering = false;
  for (int run = 0; run < 2; ++run) {
    Run r(store);
    ASSERT_TRUE(ReadProxySettings(r.t.p, r.online));
    EXPECT_EQ(r.online.proxy.password, password);
    EXPECT_EQ(config.read("Proxy.ini"), file);
    OKClick(r.t.p, r.online);  // OK without a change keeps it too
    EXPECT_EQ(config.read("Proxy.ini"), file);
  }
  // Once a store answers, it moves there and leaves the file.
  store->answering = true;
  Run r(store);
  ASSERT_TRUE(ReadProxySettings(r.t.p, r.online));
  EXPECT_EQ(r.online.proxy.password, password);
  ASSERT_EQ(store->items.size(), 1u);
  EXPECT_EQ(store->items[0].second, password);
  EXPECT_EQ(config.read("Proxy.ini"), "~\r\n~\r\n3128\r\nproxy.lan\r\nalice\r\n");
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

TEST_F(ProxySettings, AFileThatCannotBeWrittenIsSaidOnceAndChangesNothingElse) {
  // The configuration folder is a file: nothing can be created under it.
  ::mkdir(config.root().c_str(), 0700);
  { std::FILE* f = std::fopen(config.dir().c_str(), "w"); std::fclose(f); }
  fill("", "pw", "3128", "proxy.lan", "alice");
  EXPECT_FALSE(WriteProxySettings(t.p, online));
  OKClick(t.p, online);  // applies all the same
  EXPECT_EQ(online.proxy.server, "proxy.lan");
  ASSERT_EQ(t.screen.messages.size(), 1u);  // before, nothing was said at all
  EXPECT_NE(t.screen.messages[0].find("n'ont pas pu être enregistrés"), std::string::npos);
  OKClick(t.p, online);
  EXPECT_EQ(t.screen.messages.size(), 1u);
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
