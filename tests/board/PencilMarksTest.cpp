// Pencil marks filled in and cleaned, the symbols left to place, and what a screen reader says
// of a cell, on the headless screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/PencilMarks.h"
#include "board/Fabrication.h"
#include "board/SolveHandlers.h"
#include "board/HintHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

// Tests filling and cleaning pencil marks, the count of symbols left to place, and the text a
// screen reader gets for a cell, all on the headless screen. The fixture loads a grid, takes its
// first solution and switches to solving. `play` types the solution's symbol into the nth empty
// cell and records it in `grid`, the test's own copy of the board. `Left` works out from such a
// board what an open cell should show, so the tests can compare the screen against their own
// count. `board` takes a snapshot of every cell's text, which lets a test check that a refused
// call changed nothing.
class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    puzzle = testing::OwnGrid("own-givens110.txt", 0);
    solution = *testing::FirstSolution(puzzle);
    t.load(puzzle);
    SetChoix(p, kChoixSolving);
  }
  // The symbols a cell's row, column and region leave, given the symbols of `grid`.
  static std::string Left(const std::string& grid, int cell) {
    std::string left;
    const int row = cell / 16, column = cell % 16;
    // Regions are 4 by 4: row 5, column 9 gives 4*1 + 2 = 6.
    const int region = 4 * (row / 4) + column / 4;
    for (char symbol : SymbolAlphabet) {
      bool seen = false;
      // A symbol seen at any of the 16 positions of the row, the column or the region is not left.
      for (int k = 0; k < 16; ++k)
        seen = seen || grid[UnitCell(UnitKind::Row, row, k)] == symbol ||
               grid[UnitCell(UnitKind::Column, column, k)] == symbol ||
               grid[UnitCell(UnitKind::Region, region, k)] == symbol;
      if (!seen) left += symbol;
    }
    return left;
  }
  int emptyCell(int n) const {
    for (int i = 0; i < kCells; ++i)
      if (puzzle[i] == '0' && n-- == 0) return i;
    return -1;
  }
  void play(int n) {
    const int cell = emptyCell(n);
    t.type(cell, std::string(1, solution[cell]));
    // Keeps the test's copy of the board in step with what was typed, for `Left` and for the check
    // against `t.grid()`.
    grid[cell] = solution[cell];
  }
  std::string board() const {
    std::string b;
    for (int i = 0; i < kCells; ++i) b += ui.cell(i).text() + "|";
    return b;
  }

  std::string puzzle, solution;
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  std::string grid = puzzle;
};

TEST_F(Marks, FillingGivesEveryEmptyCellTheSymbolsItsUnitsLeave) {
  // `grid` is copied from the puzzle here, after SetUp has loaded it.
  grid = puzzle;
  play(0);
  play(1);
  t.type(emptyCell(2), "5c");  // marks of the player's are replaced too
  ASSERT_TRUE(FillPencilMarks(p));
  for (int i = 0; i < kCells; ++i) {
    const HeadlessCellView& v = ui.cell(i);
    if (grid[i] != '0') {
      EXPECT_EQ(v.text(), std::string(1, grid[i])) << i;
      EXPECT_EQ(v.fontSize(), ValueFontSize) << i;
      // Givens are drawn in black and played symbols in red.
      EXPECT_EQ(v.textColor(), puzzle[i] != '0' ? clBlack : clRed) << i;
    } else {
      EXPECT_EQ(v.text(), Left(grid, i)) << i;
      EXPECT_EQ(v.fontSize(), CandidateFontSize) << i;
      EXPECT_EQ(v.textColor(), clRed) << i;
      EXPECT_NE(v.text().find(solution[i]), std::string::npos) << i;
    }
  }
  // The marks are a game's pencil marks: the cells stay open, and the same board fills the same.
  EXPECT_EQ(t.grid(), grid);
  const std::string filled = board();
  // A second fill must produce exactly the same board.
  ASSERT_TRUE(FillPencilMarks(p));
  EXPECT_EQ(board(), filled);
}

TEST_F(Marks, FillingWaitsForTheEndOfARunAndIsRefusedOnTheFabricationTab) {
  const std::string before = board();
  struct Case {
    const char* name;
    // A pointer to member lets one loop raise and lower each running flag in turn.
    bool State::*flag;
  } cases[] = {{"generation", &State::GeneratorRunning}, {"adjustment", &State::AdjustRunning}};
  for (const Case& c : cases) {
    p.state.*c.flag = true;
    EXPECT_FALSE(FillPencilMarks(p)) << c.name;
    p.state.*c.flag = false;
  }
  // Any pending solve object must make filling refuse.
  p.solve = std::make_unique<Kept>();  // a step waiting for "Suite"
  EXPECT_FALSE(FillPencilMarks(p));
  p.solve.reset();
  BringTabToFront(p, kTabFabrication);
  const std::string fabrication = board();
  EXPECT_FALSE(FillPencilMarks(p));
  EXPECT_EQ(board(), fabrication);
  // Switching back restores the board that was shown before the fabrication tab.
  BringTabToFront(p, kTabResolution);
  EXPECT_EQ(board(), before);
}

TEST_F(Marks, APlacedSymbolLeavesThePencilMarksOfItsUnitsWhenAsked) {
  const int cell = emptyCell(0);
  const char symbol = solution[cell];
  const int row = cell / 16, column = cell % 16;
  for (const bool clean : {false, true}) {
    SCOPED_TRACE(clean ? "cleaning" : "not cleaning");
    TestProgram fresh;
    fresh.load(puzzle);
    SetChoix(fresh.p, kChoixSolving);
    fresh.p.prefs.autoClean = clean;
    ASSERT_TRUE(FillPencilMarks(fresh.p));
    // A note in lower case is the same symbol.
    const int lower = [&] {
      for (int i = 0; i < kCells; ++i)
        if (i != cell && i / 16 == row && puzzle[i] == '0') return i;
      return -1;
    }();
    const std::string lowerMarks = std::string("3") + static_cast<char>(std::tolower(symbol));
    fresh.type(lower, lowerMarks);
    fresh.type(cell, std::string(1, symbol));
    EXPECT_EQ(fresh.screen.cell(cell).text(), std::string(1, symbol));
    for (int i = 0; i < kCells; ++i) {
      if (i == cell || puzzle[i] != '0') continue;
      // Peers share the row, the column, or the band of four rows (i / 64) and the group of four
      // columns. For example, cell 70 (row 4, column 6) and cell 100 (row 6, column 4) share band
      // 1 and column group 1.
      const bool peer = i / 16 == row || i % 16 == column ||
                        (i / 64 == cell / 64 && i % 16 / 4 == column / 4);
      const std::string& text = fresh.screen.cell(i).text();
      std::string expected = i == lower ? lowerMarks : Left(puzzle, i);
      // Cleaning also removes the lower-case mark, because it counts as the placed symbol.
      if (clean && peer) std::erase(expected, i == lower ? lowerMarks[1] : symbol);
      EXPECT_EQ(text, expected) << CellName(i);
    }
    // A symbol refused (one its row holds already) cleans nothing.
    int clash = -1;
    for (int i = 0; i < kCells; ++i)
      if (i / 16 == row && i != cell && puzzle[i] == '0' && i != lower) clash = i;
    ASSERT_GE(clash, 0);
    std::vector<std::string> placed;
    for (int i = 0; i < kCells; ++i) placed.push_back(fresh.screen.cell(i).text());
    fresh.type(clash, std::string(1, symbol));
    // The refused entry leaves that cell blank, and every other cell keeps its text.
    EXPECT_EQ(fresh.screen.cell(clash).text(), "");
    for (int i = 0; i < kCells; ++i) {
      if (i == clash) continue;
      EXPECT_EQ(fresh.screen.cell(i).text(), placed[i]) << CellName(i);
    }
  }
}

TEST_F(Marks, SymbolsLeftCountWhatTheBoardShowsInLargePrint) {
  std::array<int, 16> expected;
  expected.fill(16);
  for (char c : puzzle)
    if (c != '0') --expected[IndexOfSymbol(c) - 1];
  EXPECT_EQ(SymbolsLeft(p), expected);
  play(0);
  --expected[IndexOfSymbol(solution[emptyCell(0)]) - 1];
  t.type(emptyCell(1), "12345");  // pencil marks place nothing
  EXPECT_EQ(SymbolsLeft(p), expected);
  Go(p);  // the whole grid solved: nothing left
  std::array<int, 16> none{};
  EXPECT_EQ(SymbolsLeft(p), none);
}

TEST_F(Marks, EachCellSaysWhereItIsAndWhatItShows) {
  struct Case {
    std::string text;
    Print print;
    Ink ink;
    Shade shade;
    const char* spoken;
  } cases[] = {
      {"7", Print::Value, Ink::Given, Shade::Plain, "C3 L5, 7, donnée"},
      {"b", Print::Value, Ink::Player, Shade::Plain, "C3 L5, B, jouée"},
      {"4", Print::Value, Ink::Hint, Shade::Plain, "C3 L5, 4, jouée"},
      {"", Print::Value, Ink::Given, Shade::Plain, "C3 L5, vide"},
      {"149", Print::Small, Ink::Solver, Shade::Plain, "C3 L5, vide, candidats 1 4 9"},
      {"7", Print::Small, Ink::Player, Shade::Plain, "C3 L5, vide, candidats 7"},
      {"3ag", Print::Small, Ink::Player, Shade::Plain, "C3 L5, vide, candidats 3 A G"},
      {"7", Print::Value, Ink::Given, Shade::Highlight, "C3 L5, 7, donnée, surlignée"},
      {"5", Print::Value, Ink::Player, Shade::Wrong, "C3 L5, 5, jouée, fausse"},
  };
  const int cell = CellIndex(4, 2);
  for (const Case& c : cases) {
    ShowText(p, cell, c.text);
    // The spoken text depends on the print, ink and shade painted, not only on the text: "b" in
    // value print is read as "B", and blank text is read as "vide".
    Paint(p, cell, CellLook{c.print, c.ink, c.shade, {}});
    EXPECT_EQ(CellSpokenText(p, cell), c.spoken);
  }
  // Names give the column, then the row, both counted from 1: CellIndex(4, 2) is "C3 L5", so cell
  // 255 is "C16 L16".
  EXPECT_EQ(CellName(255), "C16 L16");
}

}  // namespace
}  // namespace tavelo
