#include <gtest/gtest.h>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Fabrication.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

// The first row of a valid solution: far too few givens for any technique to finish.
std::string FirstRowOnly() {
  return testing::PatternSolution().substr(0, 16) + std::string(240, '0');
}

TEST(VoirClick, LeavesOnlyTheGivensInBlackOnCream) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  TestProgram t;
  t.load(puzzle);
  Go(t.p);  // solved: every cell has a value, found ones in red
  SetShade(t.p, 17, Shade::Highlight);
  SetShade(t.p, 200, Shade::Target);
  ASSERT_TRUE(IsGridComplete(t.p));

  VoirClick(t.p);
  EXPECT_EQ(t.grid(), puzzle);
  EXPECT_FALSE(t.p.state.QuietPlacement);
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = t.p.grand.WorkGrid[i];
    const HeadlessCellView& view = t.screen.cell(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(view.background(), clCream);
    if (puzzle[i] != '0') {
      EXPECT_EQ(view.text(), std::string(1, puzzle[i]));
      EXPECT_EQ(view.textColor(), clBlack);
      EXPECT_EQ(c.candidateCount, 1);
      EXPECT_EQ(c.candidateString, std::string_view(&puzzle[i], 1));
    } else {
      EXPECT_EQ(view.text(), "");
      EXPECT_EQ(view.textColor(), clRed);
      EXPECT_EQ(c.candidateCount, 16);
      EXPECT_EQ(c.value, '\0');
    }
  }
}

TEST(VoirClick, EmptiesEveryCellOfAnEmptyGrid) {
  TestProgram t;
  t.load(std::string(256, '0'));
  for (int i : {0, 100, 255}) ShowText(t.p, i, "7");
  VoirClick(t.p);
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(t.screen.cell(i).text(), "") << i;
    EXPECT_EQ(t.p.grand.WorkGrid[i].value, '\0') << i;
  }
}

TEST(TabFab, ShowingItFromStepByStepSolvingSwitchesToDirectAndConstructionMode) {
  TestProgram t;
  t.load(OwnGrid("own-givens125.txt", 0));
  t.selectStepByStep();
  ASSERT_EQ(t.screen.height(Ctl::Form), kFormHeightSteps);
  t.screen.appendLog("une ligne");
  Go(t.p);  // a solve leaves found symbols on the board

  BringTabToFront(t.p, kTabFabrication);
  EXPECT_TRUE(t.screen.checked(Ctl::Direct));
  EXPECT_FALSE(t.screen.checked(Ctl::PaP));
  EXPECT_FALSE(t.p.state.StepDisplayOn);
  EXPECT_FALSE(t.p.state.StepModeOn);
  EXPECT_FALSE(t.p.state.HoldStep);
  EXPECT_EQ(t.screen.height(Ctl::Form), kFormHeightDirect);
  EXPECT_EQ(t.screen.height(Ctl::Memo), 0);
  EXPECT_EQ(t.screen.height(Ctl::Techniques), 0);
  EXPECT_TRUE(t.screen.log.empty());
  EXPECT_TRUE(t.p.state.FabricationShown);
  EXPECT_TRUE(t.screen.enabled(Ctl::Voir));
  EXPECT_TRUE(ConstructionMode(t.p));
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSetup);
  EXPECT_EQ(t.grid(), t.givens());  // back to the givens
}

TEST(TabFab, ShowingItReleasesAWaitingStep) {
  TestProgram t;
  t.load(OwnGrid("own-givens125.txt", 0));
  t.selectStepByStep();
  t.screen.setChecked(Ctl::Elimination, true);
  int waits = 0;
  t.screen.onWait = [&] {
    // The user goes to the Fabrication tab while the first step waits for "Suite".
    if (++waits == 1) BringTabToFront(t.p, kTabFabrication);
  };
  Go(t.p);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(t.screen.log.size(), 0u);  // the tab cleared the log; no step waited afterwards
}

TEST(TabFab, LeavingItEndsConstructionModeSoThatASolveMayGuessAgain) {
  TestProgram t;
  t.load(FirstRowOnly());
  BringTabToFront(t.p, kTabFabrication);
  t.p.state.BuildingGivens = true;
  t.screen.setVisible(Ctl::Attente, true);
  Go(t.p);
  EXPECT_FALSE(t.p.state.GuessStage);  // no guessing in construction mode

  BringTabToFront(t.p, kTabResolution);
  EXPECT_FALSE(t.screen.enabled(Ctl::Voir));
  EXPECT_FALSE(ConstructionMode(t.p));
  EXPECT_FALSE(t.p.state.FabricationShown);
  EXPECT_FALSE(t.p.state.BuildingGivens);
  EXPECT_FALSE(t.screen.visible(Ctl::Attente));
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSetup);

  t.screen.messages.clear();
  // Once the guess stage has begun, the search is stopped: every try then ends at once.
  t.screen.onMessage = [&](std::string_view m) {
    if (m == kMsgGuessing) t.p.state.StopSearch = true;
  };
  Go(t.p);
  EXPECT_TRUE(t.p.state.GuessStage);
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_EQ(t.screen.messages.front(), kMsgGuessing);
}

TEST(TabFab, ChoosingALevelEnablesTheTabsButtons) {
  TestProgram t;
  for (Ctl c : {Ctl::Voir, Ctl::Bcandidats, Ctl::Auto}) t.screen.setEnabled(c, false);
  SetNivFab(t.p, 2);
  EXPECT_EQ(t.screen.itemIndex(Ctl::NivFab), 2);
  for (Ctl c : {Ctl::Voir, Ctl::Bcandidats, Ctl::Auto}) EXPECT_TRUE(t.screen.enabled(c));
  // Selecting the item already selected raises no click.
  for (Ctl c : {Ctl::Voir, Ctl::Bcandidats, Ctl::Auto}) t.screen.setEnabled(c, false);
  SetNivFab(t.p, 2);
  EXPECT_FALSE(t.screen.enabled(Ctl::Auto));
}

TEST(Bcandidats, ShowsTheCandidatesOfAGridTheCascadeCannotFinishWithoutGuessing) {
  TestProgram t;
  t.load(FirstRowOnly());
  BringTabToFront(t.p, kTabFabrication);
  t.screen.messages.clear();
  BcandidatsClick(t.p);
  EXPECT_FALSE(t.p.state.GuessStage);
  EXPECT_FALSE(t.p.state.GridComplete);
  EXPECT_TRUE(t.screen.messages.empty());  // neither a report nor the guess stage's box
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = t.p.grand.WorkGrid[i];
    const HeadlessCellView& view = t.screen.cell(i);
    SCOPED_TRACE(i);
    if (c.value) {
      EXPECT_EQ(view.text(), std::string(1, c.value));
      EXPECT_EQ(view.fontSize(), ValueFontSize);
    } else {
      EXPECT_EQ(view.text(), c.candidateString.view());
      EXPECT_EQ(view.fontSize(), CandidateFontSize);
      EXPECT_EQ(view.textColor(), clRed);
      EXPECT_LT(c.candidateCount, 16);  // the givens of the first row took their share
    }
  }
}

TEST(Bcandidats, ShowsTheWholeSolutionOfAGridTheCascadeFinishes) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  TestProgram t;
  t.load(puzzle);
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, 0);  // even at level I: "Candidats" is the full cascade
  BcandidatsClick(t.p);
  EXPECT_TRUE(t.p.state.GridComplete);
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(t.screen.cell(i).text(), std::string(1, t.p.grand.WorkGrid[i].value)) << i;
}

// The user types a symbol into a cell of the board.
void Type(TestProgram& t, int cell, char symbol) {
  ShowText(t.p, cell, std::string(1, symbol));
  CellKeyUp(t.p, cell, static_cast<unsigned char>(symbol), ShiftState{});
}

TEST(ManualConstruction, TypedGivensAreCheckedAndTheGridGoesToPlayOnceTheLevelFinishesIt) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  TestProgram t;
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, 1);  // level II

  // A symbol that clashes with a given of its row is refused, and the cell stays empty.
  const int first = static_cast<int>(puzzle.find_first_not_of('0'));
  Type(t, first, puzzle[first]);
  const int sameRow = first / 16 * 16 + (first % 16 == 15 ? 0 : 15);
  ASSERT_EQ(puzzle[sameRow], '0');
  Type(t, sameRow, puzzle[first]);
  EXPECT_EQ(t.p.grand.ThirdGrid[sameRow].value, '\0');
  EXPECT_EQ(t.p.grand.WorkGrid[sameRow].value, '\0');
  ASSERT_FALSE(t.screen.messages.empty());
  t.screen.messages.clear();

  int typed = 1;
  for (int i = first + 1; i < kCells && t.screen.itemIndex(Ctl::Choix) == kChoixSetup; ++i) {
    if (puzzle[i] == '0') continue;
    Type(t, i, static_cast<char>(std::tolower(puzzle[i])));  // letters may be typed in lower case
    ++typed;
    EXPECT_EQ(t.p.grand.ThirdGrid[i].value, puzzle[i]) << i;
  }
  EXPECT_TRUE(t.screen.messages.empty());
  // The last given typed let level II finish the grid: it is ready to be played.
  ASSERT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSolving) << typed << " givens typed";
  for (Ctl c : {Ctl::Ajustage, Ctl::Go, Ctl::Aller, Ctl::Info}) EXPECT_TRUE(t.screen.enabled(c));
  EXPECT_TRUE(t.p.state.AllTechniques);
  const std::string givens = t.givens();
  EXPECT_TRUE(testing::KeepsGivens(givens, *testing::FirstSolution(puzzle)));
  EXPECT_EQ(testing::CountSolutions(givens), 1);
}

TEST(ManualConstruction, AGridTheLevelCannotFinishShowsWhatTheLevelReachesInLargePrint) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);  // needs isolated candidates
  TestProgram t;
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, 0);  // level I
  for (int i = 0; i < kCells; ++i)
    if (puzzle[i] != '0') Type(t, i, puzzle[i]);
  EXPECT_EQ(t.givens(), puzzle);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSetup);
  EXPECT_FALSE(t.screen.enabled(Ctl::Ajustage));
  // The whole solution is on the board, what level I reaches large and the rest small.
  const std::string solution = *testing::FirstSolution(puzzle);
  int small = 0;
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(t.screen.cell(i).text(), std::string(1, solution[i])) << i;
    if (t.screen.cell(i).fontSize() == CandidateFontSize) ++small;
    if (puzzle[i] != '0') {
      EXPECT_EQ(t.screen.cell(i).fontSize(), ValueFontSize) << i;
    }
  }
  EXPECT_GT(small, 0);
  EXPECT_TRUE(t.p.state.AllTechniques);
}

}  // namespace
}  // namespace tavelo
