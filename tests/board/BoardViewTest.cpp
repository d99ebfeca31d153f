/*
 * Checks the board's look through its handlers on a headless screen. The first tests check the
 * pixel positions of the cell views and the column, row and region hints. The rest build a
 * TestProgram, call handlers such as CCChange and SetChoix, and read the colours, fonts, checked
 * boxes and log back from the screen.
 */
#include <gtest/gtest.h>

#include "board/BoardView.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

TEST(BoardView, CellViewsSitOnA35PixelGridWithWiderGapsBetweenRegions) {
  EXPECT_EQ(CellViewLeft(0), 3);
  EXPECT_EQ(CellViewTop(0), 3);
  // The pitch is 35 pixels, so column 4 would start at 3 + 4 × 35 = 143. The 145 adds a 2-pixel
  // gap after the first region.
  EXPECT_EQ(CellViewLeft(4), 145);
  EXPECT_EQ(CellViewTop(0), 3);
  // 3 + 15 × 35 = 528, plus three 2-pixel region gaps, gives 534.
  EXPECT_EQ(CellViewLeft(15), 534);
  EXPECT_EQ(CellViewTop(15), 534);
  // The last view ends 4 pixels before the edge of the 573-pixel board.
  EXPECT_EQ(CellViewLeft(15) + 35, 569);
}

TEST(BoardView, HintsNameColumnRowAndRegion) {
  // CellIndex(5, 10) is row 5, column 10, counted from 0, and the hint counts from 1. Row 5 falls
  // in region row 1 and column 10 in region column 2, so the region is 1 × 4 + 2 + 1 = 7.
  EXPECT_EQ(CellHint(CellIndex(5, 10)), "C 11  L 6\n   R 7");
  EXPECT_EQ(CellHint(255), "C 16  L 16\n   R 16");
  EXPECT_EQ(CellHint(0), "C 1  L 1\n   R 1");
}

TEST(BoardView, VoirLesHighlightsExactlyTheCellsHoldingTheSymbol) {
  TestProgram t;
  Program& p = t.p;
  Grid& g = p.grand.WorkGrid;
  g[3].value = 'A';
  g[200].value = 'A';
  g[17].value = 'B';
  g[40].candidateString = "A3";  // A among the candidates only: not highlighted
  g[40].candidateCount = 2;
  t.screen.setItemIndex(Ctl::CC, 10);  // "A"
  CCChange(p);
  // Cells 3 and 200 hold 'A' as their value. Cell 40 has it only as a candidate, and cell 17 holds
  // another symbol.
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(t.screen.cell(i).background(), i == 3 || i == 200 ? clYellow : clCream) << i;
  t.screen.setItemIndex(Ctl::CC, 0);  // "0" clears every highlight
  CCChange(p);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(t.screen.cell(i).background(), clCream) << i;
}

TEST(BoardView, ChoixSetsTheLookOfEmptyViewsForTheMode) {
  TestProgram t;
  Program& p = t.p;
  t.screen.appendLog("une ligne");
  ShowText(p, 5, "7");
  SetInk(p, 5, Ink::Given);
  SetPrint(p, 6, Print::Small);

  // Switching to the solving mode clears the log, enables Candidat, shows Solution and checks
  // Direct.
  SetChoix(p, kChoixSolving);
  EXPECT_TRUE(t.screen.log.empty());
  EXPECT_TRUE(t.screen.enabled(Ctl::Candidat));
  EXPECT_TRUE(t.screen.visible(Ctl::Solution));
  EXPECT_TRUE(t.screen.checked(Ctl::Direct));
  EXPECT_FALSE(t.screen.checked(Ctl::PaP));
  EXPECT_EQ(t.screen.cell(6).textColor(), clRed);
  EXPECT_EQ(t.screen.cell(6).fontSize(), CandidateFontSize);  // the solving mode keeps the size
  EXPECT_EQ(t.screen.cell(5).textColor(), clBlack);           // a view showing text is left alone

  SetChoix(p, kChoixSetup);
  EXPECT_EQ(t.screen.cell(6).textColor(), clBlack);
  EXPECT_EQ(t.screen.cell(6).fontSize(), ValueFontSize);
}

TEST(BoardView, SelectingTheChosenItemAgainRaisesNoClick) {
  TestProgram t;
  t.screen.appendLog("une ligne");
  // The setup mode is already chosen, so nothing is clicked: the log keeps its line and Solution
  // stays hidden.
  SetChoix(t.p, kChoixSetup);  // already selected at start
  EXPECT_EQ(t.screen.log.size(), 1u);
  EXPECT_FALSE(t.screen.visible(Ctl::Solution));
}

}  // namespace
}  // namespace tavelo
