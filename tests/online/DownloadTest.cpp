// The download by level against a real HTTP server on 127.0.0.1: the request as it arrives,
// the answer as it is read, the board after it, and every way a request can fail.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include "files/FileHandlers.h"
#include "online/Download.h"
#include "online/Proxy.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

const char* const kAcceptHeader =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
    "application/vnd.ms-excel, application/msword, application/x-shockwave-flash, */*";
const char* const kUserAgentHeader =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    config.writeNoProxy();
    useSite(server.address());
  }
  void useSite(const std::string& site, const std::string& more = "") {
    config.writeSettings("# test settings\nsite=" + site + "\nconnect_timeout=2\ntimeout=2\n" + more);
  }
  std::string emptyGrid() const { return std::string(256, '0'); }

  TempConfig config;  // first: everything below reads the configuration it sets up
  LocalHttpServer server{Reply{200, AnswerPage(OwnGrid("own-givens200.txt", 0))}};
  TestProgram t;
  std::shared_ptr<CountingHttpClient> http =
      std::make_shared<CountingHttpClient>(std::make_shared<CurlHttpClient>());
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  Online online{http, secrets};
  const std::string grid = OwnGrid("own-givens200.txt", 0);
};

TEST_F(Download, SendsTheFormPostAndSetsUpTheSolvingTab) {
  // Item index 3 is sent as AutreNiveau=4: the level number is the list index plus one.
  t.screen.setItemIndex(Ctl::Niveau, 3);            // "Niveau 4"
  SetFrontTab(t.p, kTabDownload);   // clicked from the download tab
  t.screen.setEnabled(Ctl::Suivant, true);
  // The click starts a long run; SettleLongRuns drives it to its end so that every assertion below
  // sees the finished download.
  SiteLogoClick(t.p, online);  // as the window's click: a long run, followed as the window does
  SettleLongRuns(t.p, t.screen);

  ASSERT_EQ(server.requestCount(), 1);
  const ReceivedRequest r = server.requests()[0];
  // The request goes out as HTTP/1.0 even though the Connection header below asks for Keep-Alive;
  // both are compared exactly.
  EXPECT_EQ(r.requestLine, "POST /tavelo16x16.php HTTP/1.0");
  EXPECT_EQ(r.body, "focus=on&AutreNiveau=4");
  EXPECT_EQ(r.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(r.header("Accept"), kAcceptHeader);
  EXPECT_EQ(r.header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(r.header("Accept-Language"), "fr");
  EXPECT_EQ(r.header("Connection"), "Keep-Alive");
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
  // 22 is the byte count of the body: 8 for "focus=on", 1 for "&" and 13 for "AutreNiveau=4".
  EXPECT_EQ(r.header("Content-Length"), "22");
  EXPECT_EQ(r.header("User-Agent"), kUserAgentHeader);
  // With no session line in the settings, this default cookie value is sent.
  EXPECT_EQ(r.header("Cookie"), "PHPSESSID=0123456789abcdef0123456789abcdef");
  // Each of these headers must arrive exactly once; a second copy would make headerCount return 2.
  for (const char* once : {"Accept", "Accept-Encoding", "Cookie", "Content-Type", "User-Agent"})
    EXPECT_EQ(r.headerCount(once), 1) << once;
  // No proxy is configured here, so no proxy credentials may appear in the request.
  EXPECT_EQ(r.headerCount("Proxy-Authorization"), 0);

  // The grid: every symbol a given in black, every other cell empty in red.
  EXPECT_EQ(t.givens(), grid);
  // The board holds only the downloaded givens; no cell is left over from an earlier position.
  EXPECT_EQ(t.grid(), grid);
  for (int i = 0; i < kCells; ++i) {
    // A '0' cell shows empty text in red; any other cell shows its symbol character in black.
    EXPECT_EQ(t.screen.cell(i).textColor(), grid[i] == '0' ? clRed : clBlack) << i;
    EXPECT_EQ(t.screen.cell(i).text(), grid[i] == '0' ? "" : std::string(1, grid[i])) << i;
  }
  // The solving tab, ready for "Résoudre".
  EXPECT_FALSE(t.screen.enabled(Ctl::Suivant));
  // These controls are enabled again once the download is over, while Suivant stays off.
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info, Ctl::SiteLogo, Ctl::Ajustage})
    EXPECT_TRUE(t.screen.enabled(c)) << ControlName(c);
  // A successful download switches to the solving tab and sets Choix to 1.
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), 1);
  // Exactly one pause of 1000 after a successful download; the failure cases expect none.
  EXPECT_EQ(t.platform.sleeps, std::vector<int>{1000});
  EXPECT_TRUE(t.screen.messages.empty());
}

TEST_F(Download, EachLevelAsksForItsNumber) {
  // Items 0 to 5 must ask for levels 1 to 6, one request each, called directly rather than through
  // the click.
  for (int item = 0; item < 6; ++item) {
    t.screen.setItemIndex(Ctl::Niveau, item);
    ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
    EXPECT_EQ(server.requests().back().body, "focus=on&AutreNiveau=" + std::to_string(item + 1));
  }
}

TEST_F(Download, TheSessionCookieComesFromTheSettingsWhenItIsValid) {
  // A session of 32 lowercase hex characters is sent as it stands.
  useSite(server.address(), "session=00112233445566778899aabbccddeeff\n");
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(server.requests().back().header("Cookie"), "PHPSESSID=00112233445566778899aabbccddeeff");
  // Anything else never reaches a header: the default is sent instead.
  for (const char* bad : {"00112233445566778899AABBCCDDEEFF", "0011\r\nX-Injected: 1",
                          "00112233445566778899aabbccddeef", "00112233445566778899aabbccddeeff0"}) {
    // Each bad value falls back to the default cookie: uppercase hex, an embedded line break, 31
    // characters, and 33 characters.
    useSite(server.address(), std::string("session=") + bad + "\n");
    ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
    const ReceivedRequest r = server.requests().back();
    EXPECT_EQ(r.header("Cookie"), "PHPSESSID=0123456789abcdef0123456789abcdef") << bad;
    // The line break in the second value must not produce a header line of its own.
    EXPECT_EQ(r.headerCount("X-Injected"), 0);
  }
}

TEST_F(Download, AGzipAnswerIsDecoded) {
  // The same page, sent gzip-compressed, must give the same givens.
  server.setStanding(Reply{200, AnswerPage(grid), /*gzip=*/true});
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(t.givens(), grid);
}

TEST_F(Download, TheWindowStaysAliveWhileTheAnswerComesSlowly) {
  Reply slow{200, AnswerPage(grid)};
  // The reply starts after 800 ms and then trickles its body, so the download spends a long time
  // waiting.
  slow.trickle = true;
  slow.delayMs = 800;
  server.setStanding(slow);
  int pumps = 0;
  bool logoEverEnabled = false;
  // The hook runs each time the download pumps window events, and counts only while
  // online.downloading is set.
  t.screen.onProcessEvents = [&] {
    if (!online.downloading) return;
    ++pumps;
    logoEverEnabled |= t.screen.enabled(Ctl::SiteLogo);
    // A click on the picture (or a batch run) now must not start a second download.
    SiteLogoClick(t.p, online);
  };
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_GE(pumps, 5);  // polled every few tens of milliseconds, not frozen for 800 ms
  EXPECT_FALSE(logoEverEnabled);
  // The nested clicks made during pumping add no request: the client and the server each see one.
  EXPECT_EQ(http->count, 1);
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(t.givens(), grid);
  // The site logo is disabled throughout the transfer and enabled again when it ends.
  EXPECT_TRUE(t.screen.enabled(Ctl::SiteLogo));
}

TEST_F(Download, EveryFailureAsksTheRetryQuestionAndNoLeavesTheBoardAsItWas) {
  struct Case {
    const char* what;
    Reply reply;
    bool refused = false;  // nothing listens on the port
  };
  Reply silent;
  // A silent reply accepts the request and never answers.
  silent.silent = true;
  Reply tooSlow{200, AnswerPage(grid)};
  // 4000 ms is longer than the 1 s timeouts written for each case below.
  tooSlow.delayMs = 4000;
  // One byte over kMaxAnswerBytes.
  Reply tooLarge{200, std::string(kMaxAnswerBytes + 1, 'x')};
  const Case cases[] = {
      {"no answer at all", silent},
      {"an answer slower than the timeout", tooSlow},
      {"a server error", Reply{500, "<html>erreur</html>"}},
      {"not found", Reply{404, AnswerPage(grid)}},
      {"an answer far too large", tooLarge},
      {"nobody listening", Reply{}, true},
      // Answers that arrive whole but hold no grid are failures too.
      {"an empty page", Reply{200, ""}},
      {"a page of text", Reply{200, "<html><body>Plus de grilles aujourd'hui.</body></html>"}},
      {"entries that are all skipped",
       Reply{200, "<p>tavelo[16][0]=val(\"5\") tavelo[x][1]=val(\"6\")</p>\n</html>\n"}},
      {"entries without a symbol", Reply{200, AnswerPage(emptyGrid())}},
  };
  const std::string before = OwnGrid("own-givens160.txt", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh program for each case, so messages and sleeps from one case cannot carry over to the
    // next.
    TestProgram u;
    u.load(before);
    // The player puts '5' in the first empty cell, so the test can check that a failure leaves
    // played values as well as givens.
    SetValue(u.p, static_cast<int>(before.find('0')), '5');  // a symbol the player placed
    const std::string played = u.grid();
    server.setStanding(c.reply);
    // For the refused case, the site is a free loopback port where nothing listens; all cases use
    // 1 s timeouts so the slow ones end quickly.
    useSite(c.refused ? "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) : server.address(),
            "connect_timeout=1\ntimeout=1\n");
    // The counting client is shared across cases, so each case compares against the count taken
    // before it. With no yes answer queued, exactly one attempt is made.
    const int requests = http->count;
    EXPECT_FALSE(DownloadByLevel(u.p, online, u.turns()));
    EXPECT_EQ(http->count, requests + 1);
    EXPECT_EQ(u.screen.messages, std::vector<std::string>{kMsgRetry});
    EXPECT_TRUE(u.screen.enabled(Ctl::SiteLogo));
    EXPECT_EQ(u.givens(), before);
    EXPECT_EQ(u.grid(), played);
    // A failed download makes no pause.
    EXPECT_TRUE(u.platform.sleeps.empty());
    // Every failure records some text in lastError.
    EXPECT_FALSE(online.lastError.empty());
  }
}

TEST_F(Download, AHostilePageOfTheLargestSizeIsReadWithinTheTimeouts) {
  // Markers that never close made the reading of the answer quadratic: minutes for this page,
  // after the transfer and outside every timeout.
  std::string page;
  while (page.size() + kAnswerMarker.size() <= kMaxAnswerBytes) page += kAnswerMarker;
  // The page holds as many unclosed markers as fit within kMaxAnswerBytes, so it is not refused
  // for its size.
  server.setStanding(Reply{200, page});
  EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns()));
  // The download must end with this specific error rather than a timeout.
  EXPECT_EQ(online.lastError, kErrorNoGridInAnswer);
}

// A keyring that takes seconds to answer, as the desktop's does while it starts.
class SlowSecretStore final : public SecretStore {
 public:
  // Each method waits about 4 s through the comma operator and then returns; lookup returns an
  // empty string.
  std::optional<std::string> lookup(const std::string&) override { return wait(), std::string(); }
  bool store(const std::string&, const std::string&) override { return wait(), true; }
  bool clear(const std::string&) override { return wait(), true; }
  // Counts every call, so a test can check that the store was never asked.
  int calls = 0;

 private:
  void wait() {
    ++calls;
    ::usleep(4000 * 1000);
  }
};

TEST_F(Download, TheRetryQuestionComesAtOnceWhenTheServerAnswersAtOnce) {
  // Before, every download asked the secret store for the proxy password, even with no proxy:
  // the first downloads waited seconds for the desktop's keyring to start, before anything
  // was sent.
  auto store = std::make_shared<SlowSecretStore>();
  Online o{http, store};
  // With 30 s timeouts, the 3 s bound below can only hold if no 4 s store call comes before the
  // request.
  useSite(server.address(), "connect_timeout=30\ntimeout=30\n");
  // Both an HTTP error and a page with no grid must reach the question at once.
  for (const Reply& reply : {Reply{501, "<html>Not Implemented</html>"},
                             Reply{200, "<html>pas de grille</html>"}}) {
    server.setStanding(reply);
    // Two attempts per reply, so a store call made only on a later download would also be caught.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      // -1 marks that no message has come yet; only the time of the first message is kept.
      double secondsToQuestion = -1;
      t.screen.onMessage = [&](std::string_view) {
        if (secondsToQuestion < 0)
          secondsToQuestion =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      };
      EXPECT_FALSE(DownloadByLevel(t.p, o, t.turns()));
      EXPECT_GE(secondsToQuestion, 0.0);
      EXPECT_LT(secondsToQuestion, 3.0);  // the timeouts are 30 s
    }
  }
  // No proxy is configured, so the store is never called at all.
  EXPECT_EQ(store->calls, 0);
}

TEST_F(Download, YesAsksAgainUntilTheAnswerComes) {
  // Queued replies are served first, in order; the third request gets the standing reply with the
  // grid.
  server.queue(Reply{500, "non"});
  server.queue(Reply{500, "toujours non"});
  // Two yes answers give three requests: two failures, then the success.
  t.screen.yesNoAnswers = {true, true};
  int pumpsBetweenTries = 0;
  // Records the pump count at each question, so the final check shows the window was still pumped
  // after the last question.
  t.screen.onMessage = [&](std::string_view) { pumpsBetweenTries = t.screen.processEventsCount; };
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(server.requestCount(), 3);
  EXPECT_EQ(t.screen.messages, (std::vector<std::string>{kMsgRetry, kMsgRetry}));
  EXPECT_EQ(t.givens(), grid);
  EXPECT_EQ(t.platform.sleeps, std::vector<int>{1000});  // once, after the request that succeeded
  EXPECT_GT(t.screen.processEventsCount, pumpsBetweenTries);
}

TEST_F(Download, WithoutASiteNothingIsSentAndTheBoardStays) {
  const std::string before = OwnGrid("own-givens160.txt", 0);
  t.load(before);
  // Settings with no site= line.
  config.writeSettings("connect_timeout=2\n");
  EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns()));
  ASSERT_EQ(t.screen.messages.size(), 1u);
  const std::string& message = t.screen.messages[0];
  // The message names the settings file and shows how a site line should start.
  EXPECT_NE(message.find(config.dir() + "/tavelo.conf"), std::string::npos) << message;
  EXPECT_NE(message.find("site=https://"), std::string::npos) << message;
  EXPECT_EQ(http->count, 0);
  EXPECT_EQ(t.givens(), before);
  EXPECT_TRUE(t.screen.enabled(Ctl::SiteLogo));

  // An address that is not just a scheme, a host and a port is refused, and said so.
  for (const char* bad : {"ftp://127.0.0.1", "http://127.0.0.1/autre/page.php",
                          "http://user:pw@127.0.0.1", "http://127.0.0.1:99999", "127.0.0.1",
                          "http://127.0.0.1?x=1", "http://exa mple"}) {
    // Cleared so that each address is checked for exactly one message.
    t.screen.messages.clear();
    // Refused shapes in the list: another scheme, a path, user info, a port above 65535, no
    // scheme, a query, and a space in the host.
    config.writeSettings(std::string("site=") + bad + "\n");
    EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns())) << bad;
    ASSERT_EQ(t.screen.messages.size(), 1u);
    EXPECT_NE(t.screen.messages[0].find("n'est pas valable"), std::string::npos) << bad;
  }
  // None of the refused addresses led to a call on the client.
  EXPECT_EQ(http->count, 0);
  EXPECT_EQ(t.givens(), before);
}

TEST_F(Download, TheEnvironmentAndTheCommandLineOverrideTheSite) {
  // Port 1 has nothing listening, so success proves that TAVELO_SITE won over the file.
  config.writeSettings("site=http://127.0.0.1:1\n");  // nothing there
  ::setenv("TAVELO_SITE", server.address().c_str(), 1);
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(server.requestCount(), 1);

  ::setenv("TAVELO_SITE", "http://127.0.0.1:1", 1);
  // siteOverride wins over the environment variable, which now points nowhere. Its trailing slash
  // is dropped, as the expected URL has a single slash before the page.
  online.siteOverride = server.address() + "/";
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(server.requestCount(), 2);
  EXPECT_EQ(http->last.url, server.address() + "/tavelo16x16.php");
}

TEST_F(Download, WithoutProxyIniTheBoardStaysAndNothingIsSent) {
  const std::string before = OwnGrid("own-givens160.txt", 0);
  t.load(before);
  // Removes the Proxy.ini that SetUp wrote.
  std::remove((config.dir() + "/Proxy.ini").c_str());
  EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgNoProxyFile});
  // The proxy panel is shown so the user can fill it.
  EXPECT_TRUE(t.screen.visible(Ctl::ChampProxy));
  EXPECT_EQ(t.givens(), before);
  EXPECT_EQ(http->count, 0);
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_TRUE(t.screen.enabled(Ctl::SiteLogo));
}

TEST_F(Download, AGridAfterAPageWithoutOneReplacesTheBoard) {
  // The first reply has no grid; after the yes, the standing reply brings the grid.
  server.queue(Reply{200, "<html><body>Plus de grilles aujourd'hui.</body></html>"});
  t.load(OwnGrid("own-givens160.txt", 0));
  t.screen.yesNoAnswers = {true};
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgRetry});
  EXPECT_EQ(t.givens(), grid);
  EXPECT_TRUE(t.screen.enabled(Ctl::Go));
  EXPECT_TRUE(t.screen.enabled(Ctl::SiteLogo));
  // The later success leaves lastError empty.
  EXPECT_TRUE(online.lastError.empty());
}

TEST_F(Download, HostilePagesNeverWriteOutsideTheGrid) {
  // Under the sanitizers, any read or write past a page or a grid fails the test.
  std::string page = "<html>";
  // There are 300 entries. Row i goes past 15 from i = 16 on, and column i*7%40 spans 0 to 39 (i =
  // 5 gives tavelo[5][35]). Values cycle through 18 characters, among them 'Z' and '0'.
  for (int i = 0; i < 300; ++i) {
    page += "tavelo[" + std::to_string(i) + "][" + std::to_string(i * 7 % 40) + "]=val(\"" +
            std::string(1, "123456789ABCDEFGZ0"[i % 18]) + "\")";
    // Entries whose index is a multiple of three are followed by an unfinished "tavelo[" instead
    // of a newline.
    page += i % 3 ? "\n" : "tavelo[";
  }
  // The page ends inside an unterminated value for the last cell.
  page += "tavelo[15][15]=\"";
  server.setStanding(Reply{200, page});
  // The download still succeeds, because some entries are in range, such as i = 0 giving
  // tavelo[0][0] with "1".
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  for (int i = 0; i < kCells; ++i) {
    const char v = t.p.grand.ThirdGrid[i].value;
    // Every cell must be empty or hold a value for which IndexOfSymbol returns nonzero.
    EXPECT_TRUE(v == 0 || IndexOfSymbol(v) != 0) << i;
  }
}

TEST_F(Download, HttpsChecksTheCertificate) {
  // A TLS server whose certificate no authority vouches for: the request must fail on it,
  // never go on unchecked.
  if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "openssl is not installed";
  const std::string dir = MakeTempDir("tavelo-tls-");
  ASSERT_EQ(RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", dir + "/key.pem",
                        "-out", dir + "/cert.pem", "-subj", "/CN=127.0.0.1", "-days", "1",
                        "-addext", "subjectAltName=IP:127.0.0.1"},
                       dir + "/req.log"),
            0);
  const int port = FreeLoopbackPort();
  {
    // The server lives only inside this block, so it is stopped before RemoveTree deletes its
    // files.
    ChildProcess tls({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                      "-cert", dir + "/cert.pem", "-key", dir + "/key.pem", "-www", "-quiet"},
                     dir + "/server.log");
    // Waits up to 250 × 20 ms = 5 s for the port to accept, stopping early if the child exits.
    for (int i = 0; i < 250 && tls.alive() && !PortAccepts(port); ++i) ::usleep(20000);
    ASSERT_TRUE(PortAccepts(port));
    useSite("https://127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns()));
    EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgRetry});
    // The error must name the refused certificate, not some other failure.
    EXPECT_NE(online.lastError.find("certificat du serveur refusé"), std::string::npos) << online.lastError;
  }
  RemoveTree(dir);
}

// The values "5", "A", "0" and " " make two givens (black) and two empty cells (red).
TEST(DownloadAnswer, SymbolsMakeGivensAndAnythingElseEmptyCells) {
  TempConfig config;
  config.writeNoProxy();
  // Nothing listens on port 9, but the scripted client answers without any network.
  config.writeSettings("site=http://127.0.0.1:9\n");
  auto http = std::make_shared<ScriptedHttpClient>();
  http->answers = {HttpResponse{true, 200,
                                "<p>tavelo[0][0]=val(\"5\") tavelo[0][1]=val(\"A\") "
                                "tavelo[0][2]=val(\"0\") tavelo[0][3]=val(\" \")</p>\n</html>",
                                ""}};
  TestProgram t;
  Online online{http, std::make_shared<NoSecretStore>()};
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns()));
  // "5A000": cells 0 to 3 come from the four entries, and cell 4 is named by none of them.
  EXPECT_EQ(t.givens().substr(0, 5), "5A000");
  EXPECT_EQ(t.screen.cell(0).textColor(), clBlack);
  EXPECT_EQ(t.screen.cell(1).textColor(), clBlack);
  EXPECT_EQ(t.screen.cell(2).textColor(), clRed);
  EXPECT_EQ(t.screen.cell(3).textColor(), clRed);
  // A given has one candidate; an empty cell has all 16.
  EXPECT_EQ(t.p.grand.WorkGrid[0].candidateCount, 1);
  EXPECT_EQ(t.p.grand.WorkGrid[2].candidateCount, 16);
}

}  // namespace
}  // namespace tavelo
