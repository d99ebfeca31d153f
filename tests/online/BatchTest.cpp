// The hidden batch mode: Ctrl+Alt+S on the level list, the count field, and the run itself
// (downloads answered from a script, without network).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "online/Batch.h"
#include "online/Download.h"
#include "online/Proxy.h"
#include "board/LongRun.h"
#include "board/SolveHandlers.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using namespace tavelo::testing;

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    config.writeNoProxy();
    config.writeSettings("site=http://127.0.0.1:9\n");
    for (int i = 0; i < 10; ++i)
      http->answers.push_back(HttpResponse{true, 200, AnswerPage(OwnGrid("own-givens200.txt", i)), ""});
    // What nbAppels shows at each download.
    t.screen.onProcessEvents = [this] {
      if (online.downloading && http->requests.size() > shown.size())
        shown.push_back(t.screen.text(Ctl::nbAppels));
    };
  }
  void arm() { NiveauKeyUp(t.p, Key::S, ShiftState{false, true, true}); }

  TempConfig config;
  std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
  TestProgram t;
  Online online{http, std::make_shared<NoSecretStore>()};
  std::vector<std::string> shown;
};

TEST_F(Batch, OnlyCtrlAltSOpensTheCountField) {
  struct Case {
    int key;
    ShiftState shift;
    bool opens;
  };
  const Case cases[] = {
      {Key::S, {false, true, true}, true},   {Key::S, {true, true, true}, true},
      {Key::S, {false, true, false}, false}, {Key::S, {false, false, true}, false},
      {Key::S, {false, false, false}, false}, {'A', {false, true, true}, false},
  };
  for (const Case& c : cases) {
    TestProgram u;
    u.screen.setText(Ctl::nbAppels, "7");
    NiveauKeyUp(u.p, c.key, c.shift);
    EXPECT_EQ(u.screen.visible(Ctl::nbAppels), c.opens);
    EXPECT_EQ(u.p.state.BatchStop, c.opens);
    EXPECT_EQ(u.screen.text(Ctl::nbAppels), c.opens ? "100" : "7");
    if (c.opens) {
      EXPECT_EQ(u.screen.focused, Ctl::nbAppels);
    }
  }
}

TEST_F(Batch, EnterRunsTheCountGivenAndCountsDown) {
  arm();
  t.screen.setText(Ctl::nbAppels, "3");
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_EQ(http->requests.size(), 3u);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(t.screen.text(Ctl::nbAppels), "0");
  EXPECT_FALSE(t.screen.visible(Ctl::nbAppels));
  EXPECT_TRUE(t.p.state.ShowSolveReport);
  EXPECT_FALSE(t.p.state.BatchStop);
  EXPECT_FALSE(t.screen.busyCursor[static_cast<int>(Ctl::Panel1)]);
  EXPECT_TRUE(t.screen.messages.empty());  // no report between the grids
  // The last grid is solved on the board.
  EXPECT_TRUE(t.p.state.GridComplete);
  for (const Cell& c : t.p.grand.WorkGrid) EXPECT_NE(c.value, 0);
}

TEST_F(Batch, TheRunShowsTheHourglassAndHidesTheReport) {
  arm();
  t.screen.setText(Ctl::nbAppels, "1");
  bool busy = false, report = true;
  t.screen.onProcessEvents = [&] {
    busy |= t.screen.busyCursor[static_cast<int>(Ctl::Panel1)];
    report &= t.p.state.ShowSolveReport;
  };
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_TRUE(busy);
  EXPECT_FALSE(report);
}

TEST_F(Batch, AKeyTypedDuringTheRunStopsItAfterTheCurrentGrid) {
  arm();
  t.screen.setText(Ctl::nbAppels, "5");
  t.screen.onProcessEvents = [this] {
    if (online.downloading && http->requests.size() > shown.size())
      shown.push_back(t.screen.text(Ctl::nbAppels));
    if (http->requests.size() == 2 && !online.downloading) nbAppelsKeyPress(t.p, online, 'x');
  };
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_EQ(http->requests.size(), 2u);
  EXPECT_EQ(t.screen.text(Ctl::nbAppels), "4");  // what it showed during the last grid
  EXPECT_FALSE(t.screen.visible(Ctl::nbAppels));
}

TEST_F(Batch, EnterAlsoStopsARun) {
  arm();
  t.screen.setText(Ctl::nbAppels, "4");
  // Enter pressed twice while the first grid is solved: the second does not undo the first.
  int presses = 0;
  t.screen.onProcessEvents = [&] {
    while (http->requests.size() == 1 && !online.downloading && presses < 2) {
      ++presses;
      nbAppelsKeyPress(t.p, online, Key::Enter);
    }
  };
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(t.screen.text(Ctl::nbAppels), "4");
}

TEST_F(Batch, AnImpossibleGridStopsTheRunAfterOneMessage) {
  std::string bad = OwnGrid("own-givens200.txt", 0);
  // Two equal givens in the first row.
  const std::size_t empty = bad.find('0');
  ASSERT_LT(empty, 16u);
  bad[empty] = bad[empty == 0 ? 1 : 0];
  http->answers.insert(http->answers.begin(), HttpResponse{true, 200, AnswerPage(bad), ""});
  arm();
  t.screen.setText(Ctl::nbAppels, "5");
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgImpossible});
  EXPECT_EQ(t.screen.text(Ctl::nbAppels), "5");
  EXPECT_FALSE(t.p.state.BatchStop);
}

TEST_F(Batch, ACountThatIsNoPositiveNumberRunsNothing) {
  for (const char* count : {"0", "abc", "-3", ""}) {
    arm();
    t.screen.setText(Ctl::nbAppels, count);
    nbAppelsKeyPress(t.p, online, Key::Enter);
    SettleLongRuns(t.p, t.screen);
    EXPECT_TRUE(http->requests.empty()) << count;
    EXPECT_FALSE(t.screen.visible(Ctl::nbAppels)) << count;
    EXPECT_NE(t.screen.text(Ctl::nbAppels), "") << count;
  }
}

TEST_F(Batch, EnterStartsARunOnlyWhenArmed) {
  t.screen.setVisible(Ctl::nbAppels, true);
  t.screen.setText(Ctl::nbAppels, "1");
  nbAppelsKeyPress(t.p, online, Key::Enter);  // not armed: only arms
  SettleLongRuns(t.p, t.screen);
  EXPECT_TRUE(http->requests.empty());
  EXPECT_TRUE(t.p.state.BatchStop);
  nbAppelsKeyPress(t.p, online, Key::Enter);
  SettleLongRuns(t.p, t.screen);
  EXPECT_EQ(http->requests.size(), 1u);
  // Any other key typed while the field waits re-arms it, and fixes a text that is no number.
  t.screen.setText(Ctl::nbAppels, "x");
  nbAppelsKeyPress(t.p, online, '7');
  EXPECT_TRUE(t.p.state.BatchStop);
  EXPECT_EQ(t.screen.text(Ctl::nbAppels), "0");
}

TEST_F(Batch, ADownloadWithoutAGridEndsTheRunWithAMessage) {
  // Before, the run went on and solved whatever was on the board (or an emptied board).
  const std::string before = OwnGrid("own-givens160.txt", 0);
  struct Case {
    const char* what;
    bool removeProxyFile;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no proxy file", true, {kMsgNoProxyFile, kMsgBatchNoGrid}},
      {"a page without a grid", false, {kMsgRetry, kMsgBatchNoGrid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram u;
    u.load(before);
    config.writeNoProxy();
    if (c.removeProxyFile) std::remove((config.dir() + "/Proxy.ini").c_str());
    http->answers = {HttpResponse{true, 200, "<html>rien</html>", ""}};
    http->requests.clear();
    NiveauKeyUp(u.p, Key::S, ShiftState{false, true, true});
    u.screen.setText(Ctl::nbAppels, "2");
    nbAppelsKeyPress(u.p, online, Key::Enter);
    SettleLongRuns(u.p, u.screen);
    EXPECT_EQ(http->requests.size(), c.removeProxyFile ? 0u : 1u);
    EXPECT_EQ(u.screen.messages, c.messages);
    EXPECT_EQ(u.screen.text(Ctl::nbAppels), "2");
    EXPECT_EQ(u.givens(), before);
    EXPECT_EQ(u.grid(), before);
    EXPECT_FALSE(online.batchRunning);
  }
}

// The window closes while a request waits for its answer, from a click on the picture or in a
// batch: the request is given up, the board stays as it was, no box comes, and nothing is left
// running or marked as running.
TEST_F(Batch, ClosingTheWindowWhileARequestWaitsGivesItUpQuietly) {
  const std::string before = OwnGrid("own-givens160.txt", 0);
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "a batch" : "a download");
    TestProgram u;
    u.load(before);
    http->requests.clear();
    if (batch) {
      NiveauKeyUp(u.p, Key::S, ShiftState{false, true, true});
      u.screen.setText(Ctl::nbAppels, "3");
      nbAppelsKeyPress(u.p, online, Key::Enter);
    } else {
      SiteLogoClick(u.p, online);
    }
    ASSERT_TRUE(LongRunWaiting(u.p));  // the request waits for its answer
    ASSERT_EQ(http->requests.size(), 1u);
    EndLongRuns(u.p);
    EXPECT_FALSE(LongRunWaiting(u.p));
    EXPECT_FALSE(online.downloading);
    EXPECT_FALSE(online.batchRunning);
    EXPECT_TRUE(u.screen.messages.empty());
    EXPECT_TRUE(u.screen.enabled(Ctl::SiteLogo));
    EXPECT_EQ(u.givens(), before);
    EXPECT_EQ(u.grid(), before);
    EXPECT_EQ(http->requests.size(), 1u);
  }
}

}  // namespace
}  // namespace tavelo
