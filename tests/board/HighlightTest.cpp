#include <gtest/gtest.h>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Highlight.h"
#include "board/PencilMarks.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

class Highlight : public ::testing::Test {
 protected:
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  Grid& work = p.grand.WorkGrid;

  void SetUp() override {
    // A game under way: 'A' placed twice, the board showing every cell's candidates, and the
    // player's pencil marks in three cells (one typed in lower case).
    SetChoix(p, kChoixSolving);
    t.type(CellIndex(0, 0), "A");
    t.type(CellIndex(5, 9), "A");
    for (Cell& c : work)
      if (!c.value) c.candidateString = SymbolAlphabet;
    DrawBoard(p, true);
    t.type(CellIndex(2, 3), "3a");
    t.type(CellIndex(9, 9), "B7");
    t.type(CellIndex(0, 8), "12");
  }
};

TEST_F(Highlight, PencilMarksAreWhatThePlayerWroteWhateverTheCandidateList) {
  auto pencil = [&](int cell) { return (ComputeBoardMarks(p, -1)[cell] & kMarkPencil) != 0; };
  for (int cell : {CellIndex(2, 3), CellIndex(9, 9), CellIndex(0, 8)}) EXPECT_TRUE(pencil(cell));
  // The candidates the board wrote, a value, and an empty cell are no pencil marks.
  EXPECT_FALSE(pencil(CellIndex(1, 1)));
  EXPECT_FALSE(pencil(CellIndex(0, 0)));
  ShowText(p, CellIndex(1, 1), "");
  EXPECT_FALSE(pencil(CellIndex(1, 1)));

  // Marks typed, or filled, equal to the cell's candidate list are still the player's.
  const int same = CellIndex(12, 12);
  t.type(same, std::string(work[same].candidateString.view()));
  EXPECT_TRUE(pencil(same));
  ASSERT_TRUE(FillPencilMarks(p));
  EXPECT_EQ(ui.cell(CellIndex(12, 13)).text(), work[CellIndex(12, 13)].candidateString.view());
  EXPECT_TRUE(pencil(CellIndex(12, 13)));

  // The logic's candidates left on the board after its list narrowed stay the logic's.
  DrawBoard(p, true);
  const int stale = CellIndex(13, 13);
  work[stale].candidateString = "12";
  EXPECT_EQ(ui.cell(stale).text(), SymbolAlphabet);
  EXPECT_FALSE(pencil(stale));
  EXPECT_FALSE(pencil(same));  // the board wrote its own list over the marks
}

TEST_F(Highlight, VoirLesMarksValuesAndPencilMarksInYellowButNotTheBoardsCandidates) {
  ui.setItemIndex(Ctl::CC, 10);  // "A"
  CCChange(p);
  for (int i = 0; i < kCells; ++i) {
    const bool yellow = i == CellIndex(0, 0) || i == CellIndex(5, 9) || i == CellIndex(2, 3);
    EXPECT_EQ(ui.cell(i).background(), yellow ? clYellow : clCream) << i;
  }
  // Ctrl + keypad 7 from a cell: the pencil mark 7 of another cell.
  CellKeyDown(p, CellIndex(3, 3), Key::Numpad0 + 7, {.ctrl = true});
  EXPECT_EQ(ui.cell(CellIndex(9, 9)).background(), clYellow);
  EXPECT_EQ(ui.cell(CellIndex(2, 3)).background(), clCream);
  CellKeyDown(p, CellIndex(3, 3), Key::Numpad0, {.ctrl = true});
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(ui.cell(i).background(), clCream) << i;
}

TEST_F(Highlight, TheSelectedCellMarksItsHousesItsSymbolAndTheSmallPrintHoldingIt) {
  const BoardMarks marks = ComputeBoardMarks(p, CellIndex(0, 0));
  const struct {
    int cell;
    std::uint8_t marks;
  } cases[] = {
      {CellIndex(0, 0), kMarkSelected},
      {CellIndex(0, 15), kMarkHouse | kMarkSymbolInMarks},    // its row: candidates hold A
      {CellIndex(15, 0), kMarkHouse | kMarkSymbolInMarks},    // its column
      {CellIndex(3, 3), kMarkHouse | kMarkSymbolInMarks},     // its region
      {CellIndex(2, 3), kMarkHouse | kMarkSymbolInMarks | kMarkPencil},  // "3a"
      {CellIndex(0, 8), kMarkHouse | kMarkPencil},            // "12": no A
      {CellIndex(5, 9), kMarkSameSymbol},
      {CellIndex(9, 9), kMarkPencil},                         // "B7", far away
      {CellIndex(9, 10), kMarkSymbolInMarks},
  };
  for (const auto& c : cases) EXPECT_EQ(marks[c.cell], c.marks) << c.cell;
  // A selected cell showing small print marks its houses only; no selection, the pencil marks.
  const BoardMarks fromMarks = ComputeBoardMarks(p, CellIndex(9, 9));
  EXPECT_EQ(fromMarks[CellIndex(5, 9)], kMarkHouse);
  EXPECT_EQ(fromMarks[CellIndex(0, 0)], 0);
  const BoardMarks none = ComputeBoardMarks(p, -1);
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(none[i], i == CellIndex(2, 3) || i == CellIndex(9, 9) || i == CellIndex(0, 8)
                           ? kMarkPencil : 0) << i;
}

TEST(PlainArrows, MoveToTheNeighbourAndStopAtTheEdges) {
  TestProgram t;
  const struct {
    int from;
    int key;
    int to;
  } moves[] = {
      {CellIndex(2, 5), Key::Right, CellIndex(2, 6)},  {CellIndex(2, 5), Key::Left, CellIndex(2, 4)},
      {CellIndex(2, 5), Key::Up, CellIndex(1, 5)},     {CellIndex(2, 5), Key::Down, CellIndex(3, 5)},
      {CellIndex(2, 15), Key::Right, CellIndex(2, 15)}, {CellIndex(3, 0), Key::Left, CellIndex(3, 0)},
      {CellIndex(0, 7), Key::Up, CellIndex(0, 7)},     {CellIndex(15, 7), Key::Down, CellIndex(15, 7)},
  };
  for (const auto& m : moves) {
    const int focused = t.screen.cell(m.to).focusCount();
    CellKeyDown(t.p, m.from, m.key, {});
    CellKeyUp(t.p, m.from, m.key, {});
    EXPECT_EQ(t.p.state.CurrentCell, m.to) << m.from << " " << m.key;
    EXPECT_EQ(t.screen.cell(m.to).focusCount(), focused + 1) << m.from;
  }
  // With Ctrl or Alt an arrow is no move.
  t.p.state.CurrentCell = 9;
  CellKeyDown(t.p, 40, Key::Right, {.ctrl = true});
  CellKeyDown(t.p, 40, Key::Right, {.alt = true});
  EXPECT_EQ(t.p.state.CurrentCell, 9);
  EXPECT_TRUE(t.screen.messages.empty());
}

}  // namespace
}  // namespace tavelo
