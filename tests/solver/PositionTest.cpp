// The position the second ladder reads: its candidates, the places of each symbol in each unit
// and the cells of each symbol must always agree, whatever order placements and removals come in.

#include "solver/Position.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

// Every derived view of the position recomputed from its values and candidates.
void ExpectConsistent(const Position& p) {
  // openCells() is checked against a count taken from the values themselves, not against another
  // derived view.
  int open = 0;
  for (int c = 0; c < kCells; ++c) {
    if (p.value(c)) {
      // A placed cell must keep no candidates, or the per-unit views below would count it twice.
      EXPECT_EQ(p.candidates(c), 0) << CellLabel(c);
    } else {
      ++open;
    }
    // cellsOf(s) must be exactly the set of cells where has(c, s) holds, for all 16 symbols.
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(p.cellsOf(s).has(c), p.has(c, s)) << CellLabel(c);
  }
  EXPECT_EQ(p.openCells(), open);
  // Each unit is rebuilt from its 16 places through cellAt, the same table the position's own
  // views use.
  for (int u = 0; u < kUnitCount; ++u) {
    SymbolMask placed = 0;
    for (int pos = 0; pos < 16; ++pos) {
      const int c = kBoard.cellAt[u][pos];
      if (p.value(c)) placed |= SymbolMaskOf(p.value(c));
    }
    EXPECT_EQ(p.placedIn(u), placed) << UnitLabel(u);
    for (int s = 1; s <= 16; ++s) {
      // The mask sets bit pos when the cell at place pos still holds s; if only places 0 and 3
      // hold it, the expected value is 0b1001, which is 9.
      std::uint16_t places = 0;
      for (int pos = 0; pos < 16; ++pos)
        if (p.has(kBoard.cellAt[u][pos], s)) places |= static_cast<std::uint16_t>(1u << pos);
      EXPECT_EQ(p.places(u, s), places) << UnitLabel(u) << " symbol " << s;
    }
  }
}

TEST(Position, BoardGeometry) {
  for (int c = 0; c < kCells; ++c) {
    // 15 row peers, 15 column peers and the 9 region cells outside both (16 - 4 - 4 + 1) make 39.
    EXPECT_EQ(kBoard.peers[c].count(), 39);
    EXPECT_FALSE(kBoard.peers[c].has(c));
    for (int k = 0; k < 3; ++k) {
      // unitsOf and placeIn must invert cellAt: place placeIn[c][k] of unit unitsOf[c][k] is c
      // itself.
      const int u = kBoard.unitsOf[c][k];
      EXPECT_EQ(kBoard.cellAt[u][kBoard.placeIn[c][k]], c);
      EXPECT_TRUE(kBoard.unitCells[u].has(c));
    }
    // The third unit slot of every cell is its region.
    EXPECT_EQ(kBoard.unitsOf[c][2], RegionUnit(RegionOf(c)));
  }
  // Region 6 (R7): rows 4-7, columns 8-11; its first place is its top-left cell.
  EXPECT_EQ(kBoard.cellAt[RegionUnit(6)][0], CellIndex(4, 8));
  // Labels give the column first and the row second, both counted from 1, so row 11, column 4
  // reads "C5 L12".
  EXPECT_EQ(CellLabel(CellIndex(11, 4)), "C5 L12");
  EXPECT_EQ(UnitLabel(RowUnit(2)), "L3");
  EXPECT_EQ(UnitLabel(ColumnUnit(11)), "C12");
  EXPECT_EQ(UnitLabel(RegionUnit(4)), "R5");
}

TEST(Position, FromTextLeavesTheCandidatesNoPeerHolds) {
  const std::string solution = testing::PatternSolution();
  std::string puzzle = solution;
  // Every third cell is blanked, alternating between the two empty markers: cell 0 gets '0', cell
  // 3 gets '.', cell 6 gets '0', so both spellings must read as empty.
  for (int c = 0; c < kCells; c += 3) puzzle[c] = c % 2 ? '.' : '0';
  const Position p = Position::FromText(puzzle);
  ExpectConsistent(p);
  EXPECT_FALSE(p.broken());
  for (int c = 0; c < kCells; ++c) {
    if (c % 3) {
      EXPECT_EQ(p.value(c), IndexOfSymbol(solution[c]));
      continue;
    }
    // The expected candidates are all symbols minus those that remaining peers hold as givens.
    SymbolMask expected = kAllSymbols;
    kBoard.peers[c].forEach([&](int peer) {
      if (puzzle[peer] != '0' && puzzle[peer] != '.') expected &= ~SymbolMaskOf(IndexOfSymbol(puzzle[peer]));
    });
    EXPECT_EQ(p.candidates(c), expected) << CellLabel(c);
    // The puzzle comes from a valid solution, so the solution's symbol can never be taken away by
    // a peer.
    EXPECT_TRUE(p.has(c, IndexOfSymbol(solution[c])));
  }
  // text() writes every empty cell as '0', whichever marker it was read with.
  EXPECT_EQ(p.text(), [&] {
    std::string t = puzzle;
    for (char& ch : t) ch = ch == '.' ? '0' : ch;
    return t;
  }());
  // Lower-case letters are symbols too.
  std::string lower = solution;
  // Lower-case input reads back in the solution's own case.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
  EXPECT_EQ(Position::FromText(lower).text(), solution);
}

TEST(Position, RandomPlacementsAndRemovalsKeepEveryViewInStep) {
  // The fixed seed makes every run replay the same moves.
  std::mt19937 random(12);
  for (int round = 0; round < 20; ++round) {
    Position p;
    for (int move = 0; move < 300; ++move) {
      const int c = static_cast<int>(random() % kCells);
      const int s = static_cast<int>(random() % 16) + 1;
      // Placed cells are skipped, so moves touch only open cells.
      if (p.value(c)) continue;
      // About one move in four is a placement, made only when the candidate is still there; the
      // rest are removals.
      if (random() % 4 == 0) {
        if (p.has(c, s)) p.place(c, s);
      } else {
        const bool had = p.has(c, s);
        // remove reports whether the candidate was present, so removing one that is already gone
        // returns false.
        EXPECT_EQ(p.remove(c, s), had);
      }
    }
    ExpectConsistent(p);
  }
}

TEST(Position, BrokenPositions) {
  Position empty;
  EXPECT_FALSE(empty.broken());

  Position noCandidate;
  // With all 16 candidates removed, the cell has none left.
  for (int s = 1; s <= 16; ++s) noCandidate.remove(CellIndex(3, 3), s);
  EXPECT_TRUE(noCandidate.broken());

  // Symbol 7 has no place left in row 5 (but every cell keeps other candidates).
  Position noPlace;
  // Removing 7 from all 16 cells of row 5 leaves the row no place for it.
  for (int col = 0; col < 16; ++col) noPlace.remove(CellIndex(5, col), 7);
  EXPECT_TRUE(noPlace.broken());

  // A symbol placed twice in a column: the second placement clashes.
  Position clash;
  clash.place(CellIndex(0, 0), 4);
  // (9, 0) shares column 0 with the placed 4 and has already lost it, so keeping {4, 5} leaves
  // only 5.
  clash.keep(CellIndex(9, 0), SymbolMaskOf(4) | SymbolMaskOf(5));
  EXPECT_FALSE(clash.has(CellIndex(9, 0), 4));
  EXPECT_FALSE(clash.broken());

  const Position solved = Position::FromText(testing::PatternSolution());
  EXPECT_TRUE(solved.solved());
  EXPECT_FALSE(solved.broken());
}

TEST(Position, PlaceTakesTheSymbolFromPeersOnly) {
  Position p;
  const int c = CellIndex(6, 9);
  // Only symbol 12 is placed, so any other change in the loop below would come from the placement
  // itself.
  p.place(c, 12);
  EXPECT_EQ(p.value(c), 12);
  for (int other = 0; other < kCells; ++other) {
    if (other == c) continue;
    EXPECT_EQ(p.has(other, 12), !kBoard.peers[c].has(other)) << CellLabel(other);
    // Peers go from 16 candidates to 15 and every other cell keeps all 16, so no other symbol
    // moves.
    EXPECT_EQ(CountBits(p.candidates(other)), kBoard.peers[c].has(other) ? 15 : 16);
  }
  // None of c's three units has a place left for 12, c included, because a placed cell keeps no
  // candidates.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.places(kBoard.unitsOf[c][k], 12), 0);
  ExpectConsistent(p);
}

}  // namespace
}  // namespace tavelo
