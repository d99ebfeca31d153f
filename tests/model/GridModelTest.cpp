/*
 * Checks the grid model of a 16-by-16 board cut into 4-by-4 regions: the peer tables each cell
 * carries, the symbol alphabet and its numbers, and the candidate operations. The GridOps fixture
 * gives each test a fresh TestProgram and lets it write a cell's candidates directly, so removal,
 * snapshot, reset, consistency and completeness can be checked one at a time.
 */
#include <gtest/gtest.h>

#include "model/GridOperations.h"
#include "model/Modes.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

// Cells are numbered 16 * row + column, so region 0 steps by 16 from one row to the next, and cell
// 255's region starts at 204 = 16 * 12 + 12.
TEST(GridModel, NeighbourTablesFollowRegionsRowsAndColumns) {
  Grand g;
  const Cell& first = g.WorkGrid[0];
  const std::vector<int> region0(first.regionPeers().begin(), first.regionPeers().end());
  EXPECT_EQ(region0, (std::vector<int>{0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35, 48, 49, 50, 51}));
  const Cell& last = g.WorkGrid[255];
  EXPECT_EQ(last.regionPeers().front(), 204);
  EXPECT_EQ(last.regionPeers().back(), 255);
  // Cell (5, 10) is 90: its row peers run 80 to 95 and its column peers run 10, 26, ... up to 250.
  const Cell& c = g.WorkGrid[CellIndex(5, 10)];
  EXPECT_EQ(c.row, 5);
  EXPECT_EQ(c.column, 10);
  for (int l = 0; l < 16; ++l) {
    EXPECT_EQ(c.rowPeers()[l], 80 + l);
    EXPECT_EQ(c.columnPeers()[l], 16 * l + 10);
  }
  EXPECT_EQ(g.ThirdGrid[CellIndex(5, 10)].column, 10);
  EXPECT_EQ(g.ThirdGrid[CellIndex(5, 10)].row, 5);
}

// Symbols 1-9 then A-G stand for 1 to 16; 0 gives "0" but 17 gives nothing, and any text that is
// not a single symbol from 1 to G reads back as 0.
TEST(GridModel, SymbolsAndTheirNumbers) {
  const struct {
    int k;
    const char* symbol;
  } cases[] = {{0, "0"}, {1, "1"}, {9, "9"}, {10, "A"}, {16, "G"}, {17, ""}};
  for (const auto& c : cases) EXPECT_EQ(SymbolOf(c.k), c.symbol) << c.k;
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(IndexOfSymbol(SymbolOf(k)), k);
  for (const char* other : {"0", "H", "a", "", "12", " "}) EXPECT_EQ(IndexOfSymbol(other), 0) << other;
}

class GridOps : public ::testing::Test {
 protected:
  TestProgram t;
  Program& p = t.p;
  Cell& cell(int i) { return p.grand.WorkGrid[i]; }
  // Clears the value and keeps count, string and array in step; array entries past the new count
  // are left as they were.
  void setCandidates(int i, std::string_view cands) {
    Cell& c = cell(i);
    c.value = 0;
    c.candidateString = cands;
    c.candidateCount = static_cast<int>(cands.size());
    for (std::size_t j = 0; j < cands.size(); ++j) c.candidates[j] = cands[j];
  }
};

// With StopSearch unset the call returns false. 'A' shifts down to position 0, and the one
// candidate left becomes the value.
TEST_F(GridOps, RemovingTheFirstOfTwoCandidatesSolvesTheCell) {
  setCandidates(7, "3A");
  EXPECT_FALSE(RemoveCandidate(p, 7, 0));
  EXPECT_EQ(cell(7).candidateCount, 1);
  EXPECT_EQ(cell(7).candidates[0], 'A');
  EXPECT_EQ(cell(7).candidateString, "A");
  EXPECT_EQ(cell(7).value, 'A');
}

TEST_F(GridOps, RemovingTheLastCandidateInUseShiftsNothing) {
  setCandidates(7, "135");
  RemoveCandidate(p, 7, 2);
  EXPECT_EQ(cell(7).candidateString, "13");
  EXPECT_EQ(cell(7).candidates[2], '5');  // the old entry stays past the end
  EXPECT_EQ(cell(7).value, 0);
}

// The return value is StopSearch as it stands after the removal.
TEST_F(GridOps, RemoveCandidateHandsBackStopSearchAndRefusesPositionsNotInUse) {
  setCandidates(7, "135");
  p.state.StopSearch = true;
  EXPECT_TRUE(RemoveCandidate(p, 7, 0));
  EXPECT_EQ(cell(7).candidateString, "35");
  // A position past the end, or a solved cell, is left alone.
  RemoveCandidate(p, 7, 5);
  setCandidates(8, "4");
  RemoveCandidate(p, 8, 0);
  EXPECT_EQ(cell(7).candidateString, "35");
  EXPECT_EQ(cell(8).candidateCount, 1);
}

// Cell 0 is emptied and cell 20 solved after the save; restoring brings back both, so the board
// again equals its givens.
TEST_F(GridOps, SnapshotGivesBackExactlyWhatWasSaved) {
  t.load(testing::OwnGrid("own-givens125.txt", 0));
  ResetCandidates(p);
  setCandidates(20, "29C");
  SaveSnapshot(p);
  const Cell before = cell(20);
  setCandidates(20, "9");
  cell(20).value = '9';
  cell(0).value = 0;
  cell(0).candidateCount = 16;
  RestoreSnapshot(p);
  EXPECT_EQ(cell(20).candidateString, before.candidateString);
  EXPECT_EQ(cell(20).candidateCount, 3);
  EXPECT_EQ(std::string(cell(20).candidates.data(), 3), "29C");
  EXPECT_EQ(cell(20).value, 0);
  EXPECT_EQ(t.grid(), t.givens());
}

// Only the cells' stored values drive the reset: a solved cell's candidates become its own value,
// and every other cell gets all 16 symbols in alphabet order.
TEST_F(GridOps, ResetCandidatesKeepsValuesAndOpensEveryOtherCell) {
  setCandidates(3, "5");
  cell(3).value = '5';
  setCandidates(4, "58");
  ShowPencilMarks(p, 4, "58");  // pencil marks on the board change nothing
  ResetCandidates(p);
  EXPECT_EQ(cell(3).value, '5');
  EXPECT_EQ(cell(3).candidateString, "5");
  EXPECT_EQ(cell(3).candidates[0], '5');
  EXPECT_EQ(cell(4).value, 0);
  EXPECT_EQ(cell(4).candidateCount, 16);
  EXPECT_EQ(cell(4).candidateString, SymbolAlphabet);
  EXPECT_EQ(std::string_view(cell(4).candidates.data(), 16), SymbolAlphabet);
}

TEST_F(GridOps, ConsistencyReadsTheBoardAndTheGivens) {
  EXPECT_TRUE(IsGridConsistent(p));
  // Two equal givens in row 0 clash even when the board shows nothing.
  p.grand.ThirdGrid[0].value = '7';
  p.grand.ThirdGrid[9].value = '7';
  EXPECT_FALSE(IsGridConsistent(p));
  // Pencil mode: nothing clashes.
  SetPencilMarkMode(t.p, true);
  EXPECT_TRUE(IsGridConsistent(p));
  SetPencilMarkMode(t.p, false);
  p.grand.ThirdGrid[9].value = 0;
  // A symbol typed in region 1 counts at the value size, not in small print.
  ShowText(p, 17, "7");
  SetPrint(p, 17, Print::Small);
  EXPECT_TRUE(IsGridConsistent(p));
  SetPrint(p, 17, Print::Value);
  // Cell 17 sits in the same top-left region as cell 0, whose given is still '7'.
  EXPECT_FALSE(IsGridConsistent(p));
}

// Cells 0 and 255 share no row, column or region. The value check reads stored values whatever
// their print, while the board check ignores small print.
TEST_F(GridOps, ValueCheckSeesClashesTheBoardDoesNotShow) {
  cell(0).value = 'B';
  cell(255).value = 'B';
  EXPECT_TRUE(AreValuesConsistent(p));
  cell(15).value = 'B';  // same row as cell 0
  for (int i : {0, 15}) SetPrint(p, i, Print::Small);
  EXPECT_TRUE(IsGridConsistent(p));
  EXPECT_FALSE(AreValuesConsistent(p));
}

// Completeness looks only at whether each value is non-zero, never at clashes.
TEST_F(GridOps, CompleteMeansEveryCellHasAValueEvenIfTheyClash) {
  for (Cell& c : p.grand.WorkGrid) c.value = '1';
  EXPECT_TRUE(IsGridComplete(p));
  cell(255).value = 0;
  EXPECT_FALSE(IsGridComplete(p));
}

}  // namespace
}  // namespace tavelo
