#include <gtest/gtest.h>

#include "board/Clock.h"
#include "app/shell/Shell.h"
#include "board/BoardView.h"
#include "board/Fabrication.h"
#include "files/GameFile.h"
#include "model/BoardState.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

TEST(Shell, TheFirstActivationBringsTheSolvingTabToTheFrontAndLaterOnesDoNothing) {
  TestProgram t;
  ShellState shell;
  BringTabToFront(t.p, kTabFabrication);
  ASSERT_TRUE(t.p.state.FabricationShown);
  FormActivate(t.p, shell);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_FALSE(t.p.state.FabricationShown);  // the Fabrication tab's hide event ran
  EXPECT_FALSE(t.screen.enabled(Ctl::Voir));
  SetFrontTab(t.p, kTabDownload);
  FormActivate(t.p, shell);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabDownload);
}

// A step-by-step solve of a grid whose first steps are shown; `atWait` runs at the first wait
// for "Suite", and "Suite" is pressed at every later one.
struct StepSolve {
  TestProgram t;
  int waitsAfterFirst = 0;
  bool sawFirstWait = false;
  std::string solution;

  explicit StepSolve(std::function<void(Program&)> atWait) {
    const std::string puzzle = testing::OwnGrid("own-givens200.txt", 0);
    solution = *testing::FirstSolution(puzzle);
    t.load(puzzle);
    t.selectStepByStep();
    Button1Click(t.p);
    t.screen.onWait = [this, atWait] {
      if (!sawFirstWait) {
        sawFirstWait = true;
        atWait(t.p);
        return;
      }
      ++waitsAfterFirst;
      SuivantClick(t.p);
    };
  }
};

// A close ends the solve at the step that waits: nothing more of it runs, no report, so that the
// window can go at once.
TEST(Shell, ClosingWhileAStepWaitsEndsTheSolveWithoutAnyBox) {
  StepSolve s([](Program& p) { EXPECT_TRUE(FormCloseQuery(p)); });
  Go(s.t.p);
  EXPECT_TRUE(s.sawFirstWait);
  EXPECT_EQ(s.waitsAfterFirst, 0);
  EXPECT_EQ(s.t.screen.log.size(), 1u);  // only the step that was waiting was shown
  EXPECT_NE(s.t.grid(), s.solution);
  EXPECT_TRUE(s.t.screen.messages.empty());
  EXPECT_FALSE(s.t.p.state.StepDisplayOn);
  EXPECT_FALSE(s.t.p.solve);
}

TEST(Shell, SwitchingTabsWhileAStepWaitsEndsTheSolveAndLeavesTheBoardAsItStood) {
  std::string boardWhenSwitched;
  StepSolve s([&](Program& p) {
    p.screen.setItemIndex(Ctl::CC, 5);
    for (const Cell& c : p.grand.WorkGrid) boardWhenSwitched += c.value ? c.value : '0';
    MenuUserSwitch(p, kTabDownload);
  });
  Go(s.t.p);
  EXPECT_EQ(s.t.screen.itemIndex(Ctl::Menu), kTabDownload);
  EXPECT_EQ(s.t.screen.itemIndex(Ctl::CC), 0);
  // The step was released at once and the solve ended there: nothing of it runs afterwards,
  // and the board is what it was when the player left the tab, its step colours gone.
  EXPECT_TRUE(s.sawFirstWait);
  EXPECT_EQ(s.waitsAfterFirst, 0);
  EXPECT_EQ(s.t.grid(), boardWhenSwitched);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(s.t.screen.cell(i).background(), clCream) << i;
  EXPECT_TRUE(s.t.screen.messages.empty());
  EXPECT_TRUE(s.t.screen.enabled(Ctl::Go));
  EXPECT_FALSE(s.t.screen.enabled(Ctl::Suivant));
}

TEST(Shell, SwitchingToAndFromFabricationRunsItsShowAndHideEvents) {
  TestProgram t;
  t.selectStepByStep();
  MenuUserSwitch(t.p, kTabFabrication);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabFabrication);
  EXPECT_TRUE(t.p.state.FabricationShown);
  EXPECT_TRUE(t.screen.enabled(Ctl::Voir));
  EXPECT_TRUE(t.screen.checked(Ctl::Direct));  // back to direct solving
  EXPECT_EQ(t.screen.height(Ctl::Form), kFormHeightDirect);
  MenuUserSwitch(t.p, kTabResolution);
  EXPECT_FALSE(t.p.state.FabricationShown);
  EXPECT_FALSE(t.screen.enabled(Ctl::Voir));
}

// A game in progress: givens, two of the player's symbols and a cell of pencil marks.
struct GameInProgress {
  TestProgram t;
  std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  std::string solution = *testing::FirstSolution(puzzle);
  std::vector<int> played;
  int marked = -1;
  BoardState before;

  GameInProgress() {
    t.load(puzzle);
    for (int i = 0; i < kCells && (played.size() < 2 || marked < 0); ++i) {
      if (puzzle[i] != '0') continue;
      if (played.size() < 2) {
        t.type(i, std::string(1, solution[i]));
        played.push_back(i);
      } else {
        t.press(i, Key::F2, "");
        t.type(i, "1B");
        t.press(i, Key::F2, "1B");  // pencil-mark mode off again
        marked = i;
      }
    }
    before = Capture(t.p);
  }
  bool unchanged() const { return Capture(t.p) == before; }
};

TEST(Shell, ATabChangeNeverLosesTheGame) {
  {
    SCOPED_TRACE("En ligne and back: the board is left alone");
    GameInProgress g;
    ASSERT_EQ(g.t.screen.cell(g.played[0]).text(), std::string(1, g.solution[g.played[0]]));
    ASSERT_EQ(g.t.screen.cell(g.marked).text(), "1B");
    MenuUserSwitch(g.t.p, kTabDownload);
    EXPECT_TRUE(g.unchanged());
    MenuUserSwitch(g.t.p, kTabResolution);
    EXPECT_TRUE(g.unchanged());
  }
  {
    SCOPED_TRACE("Fabrication shows the givens; the game comes back on leaving it");
    GameInProgress g;
    MenuUserSwitch(g.t.p, kTabFabrication);
    EXPECT_EQ(g.t.grid(), g.puzzle);
    EXPECT_EQ(g.t.screen.cell(g.played[0]).text(), "");
    // What the next start would find is the game, not the board the tab shows.
    const Game kept = GameToKeep(g.t.p);
    EXPECT_EQ(kept.played[g.played[0]], g.solution[g.played[0]]);
    EXPECT_EQ(kept.marks[g.marked], "1B");
    MenuUserSwitch(g.t.p, kTabDownload);
    EXPECT_TRUE(g.unchanged());
  }
  {
    SCOPED_TRACE("a given added on Fabrication makes a new puzzle");
    GameInProgress g;
    MenuUserSwitch(g.t.p, kTabFabrication);
    const int cell = g.played[1];
    g.t.type(cell, std::string(1, g.solution[cell]));
    ASSERT_EQ(g.t.p.grand.ThirdGrid[cell].value, g.solution[cell]);
    EXPECT_EQ(CaptureGame(g.t.p).givens, GameToKeep(g.t.p).givens);
    MenuUserSwitch(g.t.p, kTabResolution);
    std::string expected = g.puzzle;
    expected[cell] = g.solution[cell];
    EXPECT_EQ(g.t.grid(), expected);
    EXPECT_EQ(g.t.givens(), expected);
    EXPECT_EQ(g.t.screen.cell(g.played[0]).text(), "");
    EXPECT_EQ(g.t.screen.cell(g.marked).text(), "");
    EXPECT_FALSE(g.t.p.gameAside);
  }
  {
    SCOPED_TRACE("a grid opened meanwhile is the game now");
    GameInProgress g;
    MenuUserSwitch(g.t.p, kTabFabrication);
    const std::string other = testing::OwnGrid("own-givens125.txt", 1);
    g.t.load(other);
    BringTabToFront(g.t.p, kTabResolution);
    EXPECT_FALSE(g.t.p.gameAside);
    EXPECT_EQ(g.t.grid(), other);
  }
}

TEST(Shell, TheProxyPanelStaysOnlyOnTheDownloadTab) {
  const struct {
    int page;
    bool stays;
  } cases[] = {{kTabDownload, true}, {kTabResolution, false}, {kTabFabrication, false}};
  for (const auto& c : cases) {
    TestProgram t;
    SetFrontTab(t.p, c.page == kTabDownload ? kTabResolution : kTabDownload);
    t.screen.setVisible(Ctl::ChampProxy, true);
    MenuUserSwitch(t.p, c.page);
    EXPECT_EQ(t.screen.visible(Ctl::ChampProxy), c.stays) << c.page;
  }
}

TEST(Shell, TheRecoveryGestureNeedsBothCtrlAndAlt) {
  const struct {
    ShiftState shift;
    bool recovers;
  } cases[] = {{{}, false},
               {{.ctrl = true}, false},
               {{.alt = true}, false},
               {{.ctrl = true, .alt = true}, true},
               {{.shift = true, .ctrl = true, .alt = true}, true}};
  for (const auto& c : cases) {
    TestProgram t;
    t.screen.setVisible(Ctl::Attente, true);
    t.screen.setText(Ctl::Attente, "Ajustage...");
    t.screen.setEnabled(Ctl::TabFab, false);
    t.screen.setEnabled(Ctl::Menu, false);
    DebloqueMouseUp(t.p, c.shift);
    EXPECT_EQ(t.screen.visible(Ctl::Attente), !c.recovers);
    EXPECT_EQ(t.screen.text(Ctl::Attente), c.recovers ? kAttenteCaption : "Ajustage...");
    EXPECT_EQ(t.screen.enabled(Ctl::TabFab), c.recovers);
    EXPECT_FALSE(t.screen.enabled(Ctl::Menu));  // the page control stays as it was
  }
}

// The clock, on a machine whose time of day the test sets.
class Clock : public ::testing::Test {
 protected:
  TestProgram t;
  static constexpr double kSecond = 1.0 / 86400.0;
  void at(double seconds) { t.platform.now = 0.5 + seconds * kSecond; }
  std::string shown() { return t.screen.text(Ctl::Temps); }
  bool running() { return t.screen.enabled(Ctl::Timer); }
};

TEST_F(Clock, DepartStartsAtZeroAndStopsBackToZero) {
  EXPECT_EQ(shown(), "00:00:00");
  EXPECT_FALSE(running());
  at(0);
  DepartClick(t.p);
  EXPECT_TRUE(running());
  EXPECT_EQ(shown(), "00:00:00");
  at(3725);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "01:02:05");
  DepartClick(t.p);
  EXPECT_FALSE(running());
  EXPECT_EQ(shown(), "00:00:00");
}

TEST_F(Clock, APauseIsNotCounted) {
  at(0);
  DepartClick(t.p);
  at(20);
  TimerTimer(t.p);
  t.screen.setChecked(Ctl::Repos, true);
  ReposClick(t.p);
  EXPECT_FALSE(running());
  at(30);
  EXPECT_EQ(shown(), "00:00:20");  // frozen while paused
  t.screen.setChecked(Ctl::Repos, false);
  ReposClick(t.p);
  EXPECT_TRUE(running());
  at(35);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:25");
}

TEST_F(Clock, DepartWhilePausedRestartsFromZeroAndUnticksPause) {
  at(0);
  DepartClick(t.p);
  at(50);
  t.screen.setChecked(Ctl::Repos, true);
  ReposClick(t.p);
  at(80);
  DepartClick(t.p);
  EXPECT_TRUE(running());
  EXPECT_FALSE(t.screen.checked(Ctl::Repos));
  EXPECT_EQ(shown(), "00:00:00");
  at(84);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:04");
}

// "Pause" on a stopped clock holds the time of the stop, and unticking it goes on from there
// (the time between the stop and the resume is not counted); "Départ" still starts from zero.
TEST_F(Clock, PauseOnAStoppedClockHoldsItsTimeAndUntickingGoesOnFromThere) {
  at(0);
  DepartClick(t.p);
  at(10);
  DepartClick(t.p);  // stopped
  EXPECT_EQ(shown(), "00:00:00");
  at(20);
  t.screen.setChecked(Ctl::Repos, true);
  ReposClick(t.p);
  EXPECT_FALSE(running());
  EXPECT_TRUE(t.screen.checked(Ctl::Repos));
  EXPECT_EQ(shown(), "00:00:10");
  at(25);
  t.screen.setChecked(Ctl::Repos, false);
  ReposClick(t.p);
  EXPECT_TRUE(running());
  EXPECT_EQ(shown(), "00:00:10");
  at(28);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:13");
  at(40);
  DepartClick(t.p);  // stopped again, then started from zero
  DepartClick(t.p);
  at(43);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:03");
}

TEST_F(Clock, APauseBeforeTheFirstStartHoldsZero) {
  at(5);
  t.screen.setChecked(Ctl::Repos, true);
  ReposClick(t.p);
  EXPECT_EQ(shown(), "00:00:00");
  at(9);
  t.screen.setChecked(Ctl::Repos, false);
  ReposClick(t.p);
  at(12);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:03");
}

// The display ticks once a second: a pause shows the exact time held, and the clock goes on
// from it without a leap.
TEST_F(Clock, APauseShowsTheTimeItHoldsAndResumesWithoutALeap) {
  at(0);
  DepartClick(t.p);
  at(20.2);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:20");
  at(21.6);
  t.screen.setChecked(Ctl::Repos, true);
  ReposClick(t.p);
  EXPECT_EQ(shown(), "00:00:21");
  at(50);
  t.screen.setChecked(Ctl::Repos, false);
  ReposClick(t.p);
  EXPECT_EQ(shown(), "00:00:21");
  at(50.5);
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:22");
}

TEST(ClockFormat, TimesAcrossMidnightAndHoursPastADay) {
  const struct {
    double fraction;
    const char* text;
  } cases[] = {
      {0.0, "00:00:00"},
      {59.0 / 86400, "00:00:59"},
      {(23 * 3600 + 59 * 60 + 59) / 86400.0, "23:59:59"},
      {1.0, "24:00:00"},                           // a whole day is 24 hours, not zero
      {1.0 + 61.0 / 86400, "24:01:01"},            // hours past a day are kept
      {100.0 / 24, "100:00:00"},
      {416.0 + 15.0 / 24 + 59.0 / 1440 + 59.0 / 86400, "9999:59:59"},
      {1e9, "9999:59:59"},                         // the most the clock counts
      {-10.0 / 86400, "23:59:50"},                 // started before midnight, read after it
      {-1e-15, "00:00:00"},                        // a start read a hair later
      {(3.0 * 3600) / 86400 - 1e-12, "03:00:00"},  // rounding just below a second
  };
  for (const auto& c : cases) EXPECT_EQ(FormatClock(c.fraction), c.text) << c.fraction;
}

TEST_F(Clock, ARunAcrossMidnightKeepsCounting) {
  t.platform.now = 1.0 - 5 * kSecond;  // 23:59:55
  DepartClick(t.p);
  t.platform.now = 7 * kSecond;  // 00:00:07
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "00:00:12");
}

TEST_F(Clock, ARunOfMoreThanADayKeepsItsHours) {
  at(0);
  DepartClick(t.p);
  t.platform.now += 2.0 + 3661 * kSecond;
  TimerTimer(t.p);
  EXPECT_EQ(shown(), "49:01:01");
}

}  // namespace
}  // namespace tavelo
