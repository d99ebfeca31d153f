// Downloads through a real tinyproxy with Basic authorization on 127.0.0.1: the right password
// gets the grid through, a wrong one gets the retry question and never reaches the site.

#include <gtest/gtest.h>

#include <memory>

#include "online/Download.h"
#include "online/Proxy.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

class ThroughProxy : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TinyProxy::Program().empty()) GTEST_SKIP() << "tinyproxy is not installed";
    proxy = std::make_unique<TinyProxy>("alice", "p4ssw0rd");
    ASSERT_TRUE(proxy->running()) << proxy->log();
    config.writeSettings("site=" + server.address() + "\nconnect_timeout=3\ntimeout=5\n");
  }
  // The proxy panel as a user fills it, then OK.
  void typeProxy(const std::string& password) {
    t.screen.setText(Ctl::Authent, "Basic");
    t.screen.setText(Ctl::PW, password);
    t.screen.setText(Ctl::Pt, std::to_string(proxy->port()));
    t.screen.setText(Ctl::PS, "127.0.0.1");
    t.screen.setText(Ctl::UN, "alice");
    OKClick(t.p, online);
  }

  TempConfig config;
  const std::string grid = OwnGrid("own-givens140.txt", 2);
  LocalHttpServer server{Reply{200, AnswerPage(grid)}};
  std::unique_ptr<TinyProxy> proxy;
  TestProgram t;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  Online online{std::make_shared<CurlHttpClient>(), secrets};
};

TEST_F(ThroughProxy, TheRightPasswordBringsTheGrid) {
  typeProxy("p4ssw0rd");
  t.screen.setItemIndex(Ctl::Niveau, 5);
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns())) << online.lastError << "\n" << proxy->log();
  EXPECT_EQ(t.givens(), grid);
  ASSERT_EQ(server.requestCount(), 1);
  const ReceivedRequest r = server.requests()[0];
  EXPECT_EQ(r.requestLine, "POST /tavelo16x16.php HTTP/1.0");
  EXPECT_EQ(r.body, "focus=on&AutreNiveau=6");
  EXPECT_EQ(r.header("Cookie"), "PHPSESSID=0123456789abcdef0123456789abcdef");
  EXPECT_EQ(r.headerCount("Proxy-Authorization"), 0);  // the proxy keeps it to itself
  // It went through the proxy, and the password went nowhere else.
  EXPECT_NE(proxy->log().find("POST http://127.0.0.1:" + std::to_string(server.port()) +
                              "/tavelo16x16.php"),
            std::string::npos)
      << proxy->log();
  EXPECT_EQ(config.read("Proxy.ini").find("p4ss"), std::string::npos);
  EXPECT_TRUE(t.screen.messages.empty());
}

TEST_F(ThroughProxy, AWrongPasswordAsksTheRetryQuestionAndNeverReachesTheSite) {
  typeProxy("mauvais");
  EXPECT_FALSE(DownloadByLevel(t.p, online, t.turns()));
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgRetry});
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(t.givens(), std::string(256, '0'));
  EXPECT_EQ(online.lastError.find("mauvais"), std::string::npos);
}

TEST_F(ThroughProxy, AfterAWrongPasswordTheCorrectedPanelIsUsedOnYes) {
  typeProxy("mauvais");
  // While the question is open the user corrects the password in the panel.
  t.screen.yesNoAnswers = {true};
  t.screen.onMessage = [&](std::string_view) { typeProxy("p4ssw0rd"); };
  ASSERT_TRUE(DownloadByLevel(t.p, online, t.turns())) << online.lastError;
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(t.givens(), grid);
}

TEST_F(ThroughProxy, TheSavedSettingsAndStoredPasswordServeTheNextRun) {
  typeProxy("p4ssw0rd");
  TestProgram next;
  Online nextOnline{std::make_shared<CurlHttpClient>(), secrets};
  ASSERT_TRUE(DownloadByLevel(next.p, nextOnline, next.turns())) << nextOnline.lastError;
  EXPECT_EQ(next.givens(), grid);
  EXPECT_EQ(nextOnline.proxy.port, proxy->port());
}

}  // namespace
}  // namespace tavelo
