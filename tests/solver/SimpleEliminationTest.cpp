/*
 * Runs simple elimination and isolated candidates on a TestProgram with a headless screen, then
 * checks the logged lines, the cell colours while a step is shown, the work grid's values and the
 * TechniquesUsed flag. The shared fixture opens every cell with F and G, so each test only sets
 * the cells it is about. Steps are shown only after showSteps, which must run before Follow. A
 * test that looks inside a step sets onWait, which reads the colours and then clicks Suivant so
 * the step can finish. Each technique is built from SolvingOf, and Follow runs it and returns a
 * boolean that the tests check.
 */
#include <gtest/gtest.h>

#include "model/GridOperations.h"
#include "board/StepHandlers.h"
#include "solver/Techniques.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::SetCandidates;
using testing::SetValue;
using testing::TestProgram;

// Every cell open with the candidates F and G, which no cell holds as a value: nothing happens
// in them, so a fixture only has to set the cells it is about.
class Fixture : public ::testing::Test {
 protected:
  // F and G are in every cell and held as a value by none, so they never cause a step.
  Fixture() {
    for (int i = 0; i < kCells; ++i) SetCandidates(p, i, "FG");
  }
  // Picks step-by-step mode, ticks the technique's box and answers the suite prompt at once; it
  // must run before Follow for steps to be shown.
  void showSteps(Ctl box) {
    t.selectStepByStep();
    t.screen.setChecked(box, true);
    t.answerSuiteAtOnce();
  }
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
};

using EliminateSimpleTest = Fixture;

TEST_F(EliminateSimpleTest, AStableGridGivesFalseAndShowsNothing) {
  SetValue(p, 0, '1');
  // Cell 100 is row 6, column 4, region 5, and shares no unit with cell 0, so its 1 stays.
  SetCandidates(p, 100, "12");  // not a peer of cell 0
  showSteps(Ctl::Elimination);
  EXPECT_FALSE(Follow(p, EliminateSimple(SolvingOf(p))));
  EXPECT_TRUE(ui.log.empty());
  // With nothing removed, the technique is not recorded as used.
  EXPECT_FALSE(p.state.TechniquesUsed[kSimpleElimination]);
}

TEST_F(EliminateSimpleTest, TheLineNamesBothCellsAndTheStepColoursThem) {
  SetCandidates(p, CellIndex(4, 2), "78");
  SetValue(p, CellIndex(4, 8), '7');
  showSteps(Ctl::Elimination);
  Rgb target = 0, cause = 0;
  // The colours are read while the step waits, then Suivant lets it go on, so the colours after
  // Follow show that they were reset.
  ui.onWait = [&] {
    target = ViewOf(p, CellIndex(4, 2)).background();
    cause = ViewOf(p, CellIndex(4, 8)).background();
    SuivantClick(p);
  };
  EXPECT_TRUE(Follow(p, EliminateSimple(SolvingOf(p))));
  ASSERT_EQ(ui.log.size(), 1u);
  EXPECT_EQ(ui.log[0], "ELIMINATION SIMPLE DE CANDIDAT (7) en C3 L5, car 7 en C9 L5");
  EXPECT_EQ(target, clAqua);
  EXPECT_EQ(cause, clYellow);
  EXPECT_EQ(ViewOf(p, CellIndex(4, 2)).background(), clCream);
  EXPECT_EQ(ViewOf(p, CellIndex(4, 8)).background(), clCream);
  // Losing 7 leaves 8 alone, so the cell is solved.
  EXPECT_EQ(p.grand.WorkGrid[CellIndex(4, 2)].value, '8');
  EXPECT_TRUE(p.state.TechniquesUsed[kSimpleElimination]);
}

TEST_F(EliminateSimpleTest, ASolvedCellIsClearedFromItsPeersBeforeTheSweepGoesOn) {
  // Cell 34 loses 1 and is solved with 2; the nested sweep then takes 2 from cell 2, which lies
  // before it, before the outer sweep reaches cell 200.
  SetCandidates(p, 2, "25");
  SetCandidates(p, 34, "12");
  SetValue(p, 35, '1');
  SetCandidates(p, 200, "9A");
  SetValue(p, 201, '9');
  showSteps(Ctl::Elimination);
  EXPECT_TRUE(Follow(p, EliminateSimple(SolvingOf(p))));
  EXPECT_EQ(ui.log, (std::vector<std::string>{
                        "ELIMINATION SIMPLE DE CANDIDAT (1) en C3 L3, car 1 en C4 L3",
                        "ELIMINATION SIMPLE DE CANDIDAT (2) en C3 L1, car 2 en C3 L3",
                        "ELIMINATION SIMPLE DE CANDIDAT (9) en C9 L13, car 9 en C10 L13",
                    }));
  EXPECT_EQ(p.grand.WorkGrid[2].value, '5');
}

TEST_F(EliminateSimpleTest, TwoCandidatesHeldByPeersGoInOneVisit) {
  // The 1 at cell 1 (same row) and the 2 at cell 16 (same column) both go in one visit to cell 0,
  // leaving 3.
  SetCandidates(p, 0, "123");
  SetValue(p, 1, '1');
  SetValue(p, 16, '2');
  showSteps(Ctl::Elimination);
  Follow(p, EliminateSimple(SolvingOf(p)));
  EXPECT_EQ(ui.log, (std::vector<std::string>{
                        "ELIMINATION SIMPLE DE CANDIDAT (1) en C1 L1, car 1 en C2 L1",
                        "ELIMINATION SIMPLE DE CANDIDAT (2) en C1 L1, car 2 en C1 L2",
                    }));
  EXPECT_EQ(p.grand.WorkGrid[0].value, '3');
}

TEST_F(EliminateSimpleTest, AStopEndsTheSweepAtOnce) {
  SetCandidates(p, 0, "123");
  SetValue(p, 1, '1');
  SetValue(p, 16, '2');
  // With the stop already set, only the first removal happens: cell 0 loses 1, keeps 23, and the
  // call returns false.
  p.state.StopSearch = true;
  EXPECT_FALSE(Follow(p, EliminateSimple(SolvingOf(p))));
  EXPECT_EQ(p.grand.WorkGrid[0].candidateString, "23");
}

using IsolatedTest = Fixture;

TEST_F(IsolatedTest, EachUnitKindWritesItsLine) {
  // Each listed cell holds 7; the case name is the unit that first finds 7 with only one place.
  struct Case {
    const char* name;
    std::vector<int> cells;  // the cells holding 7 among their candidates
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"row", {CellIndex(3, 5)}, {"CANDIDAT ISOLE : 7 seul sur la L4 en C6"}},
      {"column", {CellIndex(3, 5), CellIndex(3, 9)}, {"CANDIDAT ISOLE : 7 seul sur la C6 en L4"}},
      {"region",
       {CellIndex(0, 0), CellIndex(0, 5), CellIndex(5, 0), CellIndex(5, 5)},
       {"CANDIDAT ISOLE : 7 seul en R1 en C1 L1", "CANDIDAT ISOLE : 7 seul en R6 en C6 L6"}},
  };
  for (const Case& c : cases) {
    // A fresh program for each case, so one case's placements never reach the next.
    TestProgram local;
    for (int i = 0; i < kCells; ++i) SetCandidates(local.p, i, "FG");
    for (int cell : c.cells) SetCandidates(local.p, cell, "7FG");
    local.selectStepByStep();
    local.screen.setChecked(Ctl::CandidatIsole, true);
    local.answerSuiteAtOnce();
    EXPECT_TRUE(Follow(local.p, FindIsolatedCandidates(SolvingOf(local.p)))) << c.name;
    EXPECT_EQ(local.screen.log, c.lines) << c.name;
    EXPECT_EQ(local.p.grand.WorkGrid[c.cells.front()].value, '7') << c.name;
  }
}

TEST_F(IsolatedTest, TheCellTurnsYellowBeforeTheSymbolIsPlaced) {
  SetCandidates(p, 40, "7FG");
  showSteps(Ctl::CandidatIsole);
  // This starts true so that, if no wait ever happens, the check below fails.
  bool placedDuringWait = true;
  Rgb colour = 0;
  ui.onWait = [&] {
    colour = ViewOf(p, 40).background();
    placedDuringWait = p.grand.WorkGrid[40].value != 0;
    SuivantClick(p);
  };
  EXPECT_TRUE(Follow(p, FindIsolatedCandidates(SolvingOf(p))));
  EXPECT_EQ(colour, clYellow);
  EXPECT_FALSE(placedDuringWait);
  EXPECT_EQ(ViewOf(p, 40).background(), clCream);
}

TEST_F(IsolatedTest, ASymbolWithTwoPlacesWaitsUntilOneOfThemLosesIt) {
  SetCandidates(p, 0, "7FG");
  SetCandidates(p, 5, "7FG");
  // Cells 0, 5, 16 and 21 pair up in rows 0 and 1, columns 0 and 5 and regions 0 and 1, so every
  // unit has two places for 7.
  SetCandidates(p, 16, "7FG");  // column 0 and region 1 hold 7 twice too
  SetCandidates(p, 21, "7FG");
  EXPECT_FALSE(Follow(p, FindIsolatedCandidates(SolvingOf(p))));
  // Without cell 21, row 1 has only cell 16 and column 5 has only cell 5, so both get 7.
  SetCandidates(p, 21, "FG");  // now 7 has one place in row 1 (index 16) and in column 5
  EXPECT_TRUE(Follow(p, FindIsolatedCandidates(SolvingOf(p))));
  EXPECT_EQ(p.grand.WorkGrid[16].value, '7');
  EXPECT_EQ(p.grand.WorkGrid[5].value, '7');
}

TEST_F(IsolatedTest, APlacementThatCompletesTheGridEndsAtOnce) {
  // Every cell solved but two in one row, each open with the two symbols missing there: the row
  // cannot decide, the column of the first can, and its simple elimination ends the grid.
  const std::string solution = testing::PatternSolution();
  for (int i = 0; i < kCells; ++i) SetValue(p, i, solution[i]);
  // Row 6 leaves only a and b at columns 7 and 11, so the row cannot choose, but each of those
  // columns has one open cell.
  const char a = solution[CellIndex(6, 7)], b = solution[CellIndex(6, 11)];
  // The candidate string is written in ascending character order.
  const std::string both = a < b ? std::string{a, b} : std::string{b, a};
  SetCandidates(p, CellIndex(6, 7), both);
  SetCandidates(p, CellIndex(6, 11), both);
  showSteps(Ctl::CandidatIsole);
  EXPECT_TRUE(Follow(p, FindIsolatedCandidates(SolvingOf(p))));
  EXPECT_TRUE(p.state.GridComplete);
  ASSERT_EQ(ui.log.size(), 1u);
  // rfind from position 0 returning 0 checks that the line starts with the prefix.
  EXPECT_EQ(ui.log[0].rfind("CANDIDAT ISOLE : ", 0), 0u);
  EXPECT_NE(ui.log[0].find("seul sur la C8"), std::string::npos);
  EXPECT_EQ(t.grid(), solution);
}

}  // namespace
}  // namespace tavelo
