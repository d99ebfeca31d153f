/*
 * Tests the step-by-step display through a TestProgram whose headless screen records control
 * heights, ticked boxes, log lines and cell views. Each test drives the program's handlers (Go,
 * SuivantClick, PaPClick, RefaireClick, Button1Click) and then reads the screen and p.state. The
 * screen's onWait hook plays the user: it runs while a shown step is paused, and what it clicks
 * there decides how the solve goes on.
 */
#include <gtest/gtest.h>

#include "board/BoardView.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "solver/Techniques.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

// Each test gets a fresh TestProgram. p and ui are references into t, so they must stay declared
// after t, because members are initialised in declaration order.
class StepDisplay : public ::testing::Test {
 protected:
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
};

TEST_F(StepDisplay, PaPAndDirectSwitchTheWindowThePanelsAndTheFlags) {
  t.selectStepByStep();
  EXPECT_EQ(ui.height(Ctl::Form), 750);
  EXPECT_EQ(ui.height(Ctl::Memo), 110);
  EXPECT_EQ(ui.height(Ctl::Techniques), 337);
  // Choosing step-by-step sets all three flags together, and SelectDirect clears all three
  // together.
  EXPECT_TRUE(p.state.StepDisplayOn && p.state.StepModeOn && p.state.HoldStep);
  SelectDirect(p);
  EXPECT_EQ(ui.height(Ctl::Form), 640);
  EXPECT_EQ(ui.height(Ctl::Memo), 0);
  EXPECT_EQ(ui.height(Ctl::Techniques), 0);
  EXPECT_FALSE(p.state.StepDisplayOn || p.state.StepModeOn || p.state.HoldStep);
  EXPECT_TRUE(ui.checked(Ctl::Direct));
  EXPECT_FALSE(ui.checked(Ctl::PaP));
}

TEST_F(StepDisplay, WithoutATickedBoxASolveShowsNothingAndNeverWaits) {
  t.load(OwnGrid("own-givens125.txt", 0));
  t.selectStepByStep();
  int waits = 0;
  // Any wait would be released at once by Suivant, so a zero count shows that no step paused.
  ui.onWait = [&] {
    ++waits;
    SuivantClick(p);
  };
  Go(p);
  EXPECT_TRUE(ui.log.empty());
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(IsGridComplete(p));
}

TEST_F(StepDisplay, EveryShownStepWaitsForSuiteUnlessSuiteCameFirst) {
  t.load(OwnGrid("own-givens160.txt", 0));
  t.selectStepByStep();
  ui.setChecked(Ctl::Elimination, true);
  int waitsBeforeRelease = 0;
  std::vector<std::size_t> linesAtRelease;
  ui.onWait = [&] {
    // Go keeps calling onWait until the step is released, so every third call releases one step.
    if (++waitsBeforeRelease % 3 == 0) {  // the user reads a while, then presses "Suite"
      linesAtRelease.push_back(ui.log.size());
      SuivantClick(p);
    }
  };
  // "Suite" pressed before the solve: the first step goes through without waiting.
  SuivantClick(p);
  Go(p);
  ASSERT_GT(ui.log.size(), 3u);
  // Suite pressed before Go lets the first shown line pass, so N lines give N-1 releases. Release
  // n happens while the log holds n+2 lines. For example, 4 lines give releases at sizes 2, 3 and
  // 4.
  EXPECT_EQ(linesAtRelease.size(), ui.log.size() - 1);
  for (std::size_t n = 0; n < linesAtRelease.size(); ++n) EXPECT_EQ(linesAtRelease[n], n + 2);
}

TEST_F(StepDisplay, ChoosingDirectDuringAStepReleasesItAndTheRestRunsSilently) {
  t.load(OwnGrid("own-givens160.txt", 0));
  t.selectStepByStep();
  ui.setChecked(Ctl::Elimination, true);
  // Switching to Direct and clicking PaP inside the wait releases the paused step, so only its one
  // line is ever logged.
  ui.onWait = [&] {
    SetStepByStepChecked(p, false);
    SetDirectChecked(p, true);
    PaPClick(p);
  };
  Go(p);
  EXPECT_EQ(ui.log.size(), 1u);
  EXPECT_TRUE(IsGridComplete(p));
}

TEST_F(StepDisplay, TickingABoxDuringAWaitShowsThatTechniqueFromThenOn) {
  t.load(OwnGrid("own-givens125.txt", 0));
  t.selectStepByStep();
  ui.setChecked(Ctl::Elimination, true);
  ui.onWait = [&] {
    ui.setChecked(Ctl::CandidatIsole, true);
    SuivantClick(p);
  };
  Go(p);
  // rfind with position 0 is a starts-with test on each log line.
  const auto isolated = std::count_if(ui.log.begin(), ui.log.end(), [](const std::string& l) {
    return l.rfind("CANDIDAT ISOLE : ", 0) == 0;
  });
  EXPECT_GT(isolated, 0);
}

TEST_F(StepDisplay, DrawBoardShowsValuesAndCandidatesOnlyWhenAsked) {
  t.load(OwnGrid("own-givens125.txt", 0));
  // The first '0' of the givens is an open cell, and the first other character is a given.
  const int empty = static_cast<int>(t.givens().find('0'));
  const int given = static_cast<int>(t.givens().find_first_not_of('0'));
  testing::SetValue(p, empty, '5');  // a found symbol: red
  const int other = static_cast<int>(t.givens().find('0', empty + 1));
  ShowText(p, other, "whatever");
  // With false, DrawBoard keeps text written by ShowText. With true, it rewrites the open cell
  // with its full candidate alphabet at candidate size, in red.
  DrawBoard(p, false);
  EXPECT_EQ(ViewOf(p, empty).text(), "5");
  EXPECT_EQ(ViewOf(p, empty).textColor(), clRed);
  EXPECT_EQ(ViewOf(p, given).textColor(), clBlack);
  EXPECT_EQ(ViewOf(p, given).fontSize(), ValueFontSize);
  EXPECT_EQ(ViewOf(p, other).text(), "whatever");
  DrawBoard(p, true);
  EXPECT_EQ(ViewOf(p, other).text(), SymbolAlphabet);
  EXPECT_EQ(ViewOf(p, other).fontSize(), CandidateFontSize);
  EXPECT_EQ(ViewOf(p, other).textColor(), clRed);
}

// After a full solve plus a log line and a shaded cell, Refaire must bring back the puzzle alone:
// open cells with all 16 candidates, cream backgrounds, an empty log and the buttons enabled
// again.
TEST_F(StepDisplay, RefaireKeepsTheGivensAndReopensEverythingElse) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  t.load(puzzle);
  Go(p);
  ui.appendLog("une ligne");
  SetShade(p, 0, Shade::Cause);
  RefaireClick(p);
  EXPECT_EQ(t.grid(), puzzle);
  EXPECT_EQ(t.givens(), puzzle);
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    EXPECT_EQ(ViewOf(p, i).background(), clCream);
    if (puzzle[i] == '0') {
      EXPECT_EQ(TextOf(p, i), "");
      EXPECT_EQ(c.candidateCount, 16);
    } else {
      EXPECT_EQ(c.candidateString.view(), std::string(1, puzzle[i]));
    }
  }
  EXPECT_TRUE(ui.log.empty());
  EXPECT_TRUE(ui.enabled(Ctl::Go) && ui.enabled(Ctl::Aller) && ui.enabled(Ctl::Info));
}

TEST_F(StepDisplay, ToutCocherTicksAllTenAndNeverUnticks) {
  // Two clicks check that the button only ticks and does not toggle.
  Button1Click(p);
  Button1Click(p);
  for (Ctl box : {Ctl::Elimination, Ctl::CandidatIsole, Ctl::Jumaux, Ctl::Alignement,
                  Ctl::JumauxCaches, Ctl::Triplets, Ctl::TripletsCaches, Ctl::Unicite,
                  Ctl::Quadruplets, Ctl::Quadrupletscaches})
    EXPECT_TRUE(ui.checked(box)) << ControlName(box);
}

}  // namespace
}  // namespace tavelo
