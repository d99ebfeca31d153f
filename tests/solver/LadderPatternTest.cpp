// The second ladder's patterns on boards drawn by hand: each finds its deduction, exactly, with
// the cells and words the step records, and none is taken for another.

#include <gtest/gtest.h>

#include "solver/Ladder.h"
#include "tests/solver/LadderFixture.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::At;
using testing::LadderBoard;
using testing::Removed;
using testing::Removing;

const LadderOptions kNoUniqueness{};
const LadderOptions kUnique{true};

std::vector<int> ColumnExcept(int column, std::initializer_list<int> rows) {
  std::vector<int> cells;
  for (int r = 0; r < 16; ++r)
    if (std::find(rows.begin(), rows.end(), r) == rows.end()) cells.push_back(At(r, column));
  return cells;
}

// Symbol 5 in rows 3 and 10 only at columns 4 and 13 (0-based 2, 9 and 3, 12).
LadderBoard XWingBoard() {
  LadderBoard b;
  b.only(RowUnit(2), 5, {At(2, 3), At(2, 12)});
  b.only(RowUnit(9), 5, {At(9, 3), At(9, 12)});
  return b;
}

TEST(LadderFish, XWing) {
  LadderBoard b = XWingBoard();
  Step s;
  ASSERT_TRUE(FindFish(b.p, 2, 0, kNoUniqueness, s));
  EXPECT_EQ(s.technique, Tech::XWing);
  EXPECT_EQ(s.weight, 32);
  std::vector<int> targets = ColumnExcept(3, {2, 9});
  const std::vector<int> more = ColumnExcept(12, {2, 9});
  targets.insert(targets.end(), more.begin(), more.end());
  EXPECT_EQ(Removed(s), Removing(5, targets));
  EXPECT_EQ(s.baseUnits, (std::vector<int>{RowUnit(2), RowUnit(9)}));
  EXPECT_EQ(s.coverUnits, (std::vector<int>{ColumnUnit(3), ColumnUnit(12)}));
  EXPECT_EQ(s.causes, (std::vector<int>{At(2, 3), At(2, 12), At(9, 3), At(9, 12)}));
  EXPECT_TRUE(Describe(s).starts_with(
      "X-WING de 5 sur les L3 et L10 (C4 et C13) : élimination du 5 en C4 L1, C13 L1, C4 L2,"))
      << Describe(s);
  // The whole ladder comes to it first: nothing easier is on the board.
  Step first;
  ASSERT_TRUE(FindLadderStep(b.p, kNoUniqueness, first));
  EXPECT_EQ(first.technique, Tech::XWing);
  // No finned or larger fish is taken for it.
  EXPECT_FALSE(FindFish(b.p, 2, 1, kNoUniqueness, s));
  EXPECT_FALSE(FindFish(b.p, 3, 0, kNoUniqueness, s));
}

TEST(LadderFish, FinnedAndSashimiXWings) {
  // Row 10 has a fin at column 14, in the region of rows 9-12 and columns 13-16.
  LadderBoard finned;
  finned.only(RowUnit(2), 5, {At(2, 3), At(2, 12)});
  finned.only(RowUnit(9), 5, {At(9, 3), At(9, 12), At(9, 13)});
  Step s;
  EXPECT_FALSE(FindFish(finned.p, 2, 0, kNoUniqueness, s));
  ASSERT_TRUE(FindFish(finned.p, 2, 1, kNoUniqueness, s));
  EXPECT_EQ(s.technique, Tech::FinnedXWing);
  EXPECT_EQ(s.fins, std::vector<int>{At(9, 13)});
  EXPECT_EQ(Removed(s), Removing(5, {At(8, 12), At(10, 12), At(11, 12)}));
  EXPECT_EQ(Describe(s),
            "X-WING A NAGEOIRE de 5 sur les L3 et L10 (C4 et C13), nageoire en C14 L10 : "
            "élimination du 5 en C13 L9, C13 L11 et C13 L12");

  // Without its fin, row 10 would keep one place in the cover: sashimi.
  LadderBoard sashimi;
  sashimi.only(RowUnit(2), 5, {At(2, 3), At(2, 12)});
  sashimi.only(RowUnit(9), 5, {At(9, 3), At(9, 13)});
  EXPECT_FALSE(FindFish(sashimi.p, 2, 1, kNoUniqueness, s));
  ASSERT_TRUE(FindFish(sashimi.p, 2, 2, kNoUniqueness, s));
  EXPECT_EQ(s.technique, Tech::SashimiXWing);
  // Every target sees every fin, and lies on a cover column outside the base rows.
  ASSERT_FALSE(s.removals.empty());
  for (const Candidate& r : s.removals) {
    for (int fin : s.fins) EXPECT_TRUE(Sees(r.cell, fin)) << CellLabel(r.cell);
    EXPECT_TRUE(std::find(s.coverUnits.begin(), s.coverUnits.end(), ColumnUnit(r.cell % 16)) !=
                s.coverUnits.end());
    EXPECT_NE(r.cell / 16, 2);
    EXPECT_NE(r.cell / 16, 9);
  }
}

TEST(LadderFish, SwordfishByColumnsAndAnEightFish) {
  // Symbol B in columns 2, 7 and 12 only at rows 1, 5 and 14, two places each.
  LadderBoard b;
  b.only(ColumnUnit(1), 11, {At(0, 1), At(4, 1)});
  b.only(ColumnUnit(6), 11, {At(4, 6), At(13, 6)});
  b.only(ColumnUnit(11), 11, {At(0, 11), At(13, 11)});
  Step s;
  EXPECT_FALSE(FindFish(b.p, 2, 0, kNoUniqueness, s));
  ASSERT_TRUE(FindFish(b.p, 3, 0, kNoUniqueness, s));
  EXPECT_EQ(s.technique, Tech::Swordfish);
  EXPECT_EQ(s.baseUnits, (std::vector<int>{ColumnUnit(1), ColumnUnit(6), ColumnUnit(11)}));
  EXPECT_EQ(s.coverUnits, (std::vector<int>{RowUnit(0), RowUnit(4), RowUnit(13)}));
  EXPECT_EQ(s.removals.size(), 3u * 13u);
  for (const Candidate& r : s.removals) EXPECT_TRUE(r.cell / 16 == 0 || r.cell / 16 == 4 || r.cell / 16 == 13);

  // Symbol 2 in rows 1-8 only within columns 1-8: the other rows lose it there.
  LadderBoard eight;
  for (int r = 0; r < 8; ++r)
    for (int c = 8; c < 16; ++c) eight.p.remove(At(r, c), 2);
  for (int size = 2; size < 8; ++size)
    for (int form = 0; form < 3; ++form) EXPECT_FALSE(FindFish(eight.p, size, form, kNoUniqueness, s));
  ASSERT_TRUE(FindFish(eight.p, 8, 0, kNoUniqueness, s));
  EXPECT_EQ(s.technique, Tech::Fish8);
  EXPECT_EQ(s.removals.size(), 64u);
  EXPECT_TRUE(Describe(s).starts_with("POISSON DE 8 de 2 sur les L1, L2, L3")) << Describe(s);
}

TEST(LadderLocked, ThreePlacesInARegionOrALine) {
  // Symbol 9 in region 1 only on row 2, at three places: the cascade's pairs pass it by.
  LadderBoard region;
  region.only(RegionUnit(0), 9, {At(1, 0), At(1, 1), At(1, 3)});
  Step s;
  ASSERT_TRUE(FindLockedRegion(region.p, kNoUniqueness, s));
  std::vector<int> rest;
  for (int c = 4; c < 16; ++c) rest.push_back(At(1, c));
  EXPECT_EQ(Removed(s), Removing(9, rest));
  EXPECT_TRUE(Describe(s).starts_with(
      "CANDIDATS ALIGNES : les 9 de la R1 sont tous sur la L2 : élimination du 9 en C5 L2, C6 L2"))
      << Describe(s);

  // Symbol 9 in column 6 only in region 6 (rows 5-8, columns 5-8).
  LadderBoard line;
  line.only(ColumnUnit(5), 9, {At(4, 5), At(5, 5), At(7, 5)});
  ASSERT_TRUE(FindLockedLine(line.p, kNoUniqueness, s));
  EXPECT_EQ(s.removals.size(), 12u);
  for (const Candidate& r : s.removals) {
    EXPECT_EQ(RegionOf(r.cell), 5);
    EXPECT_NE(r.cell % 16, 5);
  }
}

TEST(LadderPatterns, SkyscraperKiteAndTurbot) {
  Step s;
  // Rows 2 and 11 hold 5 at two places each, both at column 3: one of C7 L2 and C6 L11 has
  // it, so the cells of column 6 in C7 L2's region and of column 7 in C6 L11's lose it.
  LadderBoard sky;
  sky.only(RowUnit(1), 5, {At(1, 2), At(1, 6)});
  sky.only(RowUnit(10), 5, {At(10, 2), At(10, 5)});
  ASSERT_TRUE(FindSkyscraper(sky.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(5, {At(0, 5), At(2, 5), At(3, 5), At(8, 6), At(9, 6), At(11, 6)}));
  EXPECT_EQ(s.causes, (std::vector<int>{At(1, 6), At(1, 2), At(10, 2), At(10, 5)}));
  EXPECT_EQ(Describe(s),
            "GRATTE-CIEL de 5 : le 5 de la L2 est en C7 L2 ou C3 L2, celui de la L11 en C3 L11 "
            "ou C6 L11 ; C3 L2 et C3 L11 se voient, donc C7 L2 ou C6 L11 a le 5 : élimination "
            "du 5 en C6 L1, C6 L3, C6 L4, C7 L9, C7 L10 et C7 L12");
  EXPECT_FALSE(FindTwoStringKite(sky.p, kNoUniqueness, s));

  // Row 1 and column 3 hold 6 at two places, one of each in region 1.
  LadderBoard kite;
  kite.only(RowUnit(0), 6, {At(0, 1), At(0, 9)});
  kite.only(ColumnUnit(2), 6, {At(2, 2), At(12, 2)});
  ASSERT_TRUE(FindTwoStringKite(kite.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(6, {At(12, 9)}));
  EXPECT_FALSE(FindSkyscraper(kite.p, kNoUniqueness, s));

  // A region's two places joined to a row's: neither of the named shapes.
  LadderBoard turbot;
  turbot.only(RegionUnit(0), 7, {At(0, 0), At(3, 3)});
  turbot.only(RowUnit(8), 7, {At(8, 3), At(8, 10)});
  EXPECT_FALSE(FindSkyscraper(turbot.p, kNoUniqueness, s));
  EXPECT_FALSE(FindTwoStringKite(turbot.p, kNoUniqueness, s));
  ASSERT_TRUE(FindTurbotFish(turbot.p, kNoUniqueness, s));
  // Either C1 L1 or C11 L9 holds 7: their one common peer with a 7 left loses it.
  EXPECT_EQ(Removed(s), Removing(7, {At(0, 10)}));
}

TEST(LadderPatterns, EmptyRectangle) {
  // Region 1's 4s lie on its row 2 and column 2; column 9 holds 4 at rows 2 and 10.
  LadderBoard b;
  b.only(RegionUnit(0), 4, {At(1, 0), At(1, 2), At(2, 1), At(3, 1)});
  b.only(ColumnUnit(8), 4, {At(1, 8), At(9, 8)});
  Step s;
  ASSERT_TRUE(FindEmptyRectangle(b.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(4, {At(9, 1)}));
  EXPECT_EQ(Describe(s),
            "RECTANGLE VIDE de 4 : les 4 de la R1 sont sur la L2 ou la C2 ; le 4 de la C9 est en "
            "C9 L2 ou C9 L10 : élimination du 4 en C2 L10");
}

TEST(LadderWings, XYAndXYZWings) {
  LadderBoard xy;
  xy.set(At(0, 0), "12");
  xy.set(At(0, 5), "13");
  xy.set(At(5, 0), "23");
  Step s;
  ASSERT_TRUE(FindXYWing(xy.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(3, {At(5, 5)}));
  EXPECT_EQ(s.causes, (std::vector<int>{At(0, 0), At(0, 5), At(5, 0)}));
  EXPECT_EQ(Describe(s), "XY-WING (123) : pivot C1 L1, ailes C6 L1 et C1 L6 ; l'une d'elles a le 3 : "
                         "élimination du 3 en C6 L6");
  EXPECT_FALSE(FindXYZWing(xy.p, kNoUniqueness, s));

  // Pivot 123 with wings 13 along its row and 23 in its region: the cells that see all three
  // lose 3. (Three cells of one region would be a triple, not a wing.)
  LadderBoard xyz;
  xyz.set(At(0, 0), "123");
  xyz.set(At(0, 6), "13");
  xyz.set(At(2, 1), "23");
  ASSERT_TRUE(FindXYZWing(xyz.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(3, {At(0, 1), At(0, 2), At(0, 3)}));
  EXPECT_FALSE(FindXYWing(xyz.p, kNoUniqueness, s));
}

TEST(LadderWings, WAndWXYZWings) {
  LadderBoard w;
  w.set(At(0, 0), "12");
  w.set(At(5, 9), "12");
  w.only(RowUnit(3), 1, {At(3, 0), At(3, 9)});
  Step s;
  ASSERT_TRUE(FindWWing(w.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(2, {At(0, 9), At(5, 0)}));
  EXPECT_EQ(Describe(s), "W-WING : C1 L1 et C10 L6 ont 1 et 2 ; le 1 de la L4 est en C1 L4 ou C10 L4, "
                         "donc l'une des deux a le 2 : élimination du 2 en C10 L1 et C1 L6");

  // Pivot 1234, wings 14, 24 and 34: only 4 does not see itself across them.
  LadderBoard wxyz;
  wxyz.set(At(0, 0), "1234");
  wxyz.set(At(0, 5), "14");
  wxyz.set(At(0, 9), "24");
  wxyz.set(At(1, 1), "34");
  ASSERT_TRUE(FindWXYZWing(wxyz.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(4, {At(0, 1), At(0, 2), At(0, 3)}));
  EXPECT_EQ(s.symbols.back(), 4);
}

TEST(LadderSets, NakedAndHiddenSetsOfFive) {
  LadderBoard naked;
  for (int c = 0; c < 5; ++c) naked.set(At(0, c), c % 2 ? "12345" : "123");
  Step s;
  ASSERT_TRUE(FindNakedSet(naked.p, 5, s));
  EXPECT_EQ(s.technique, Tech::NakedSet5);
  EXPECT_EQ(s.removals.size(), 11u * 5u);
  EXPECT_EQ(s.unit, RowUnit(0));
  EXPECT_TRUE(Describe(s).starts_with(
      "QUINTUPLETS (12345) dans la L1 en C1, C2, C3, C4 et C5 : élimination du 1 en C6 L1"))
      << Describe(s);
  EXPECT_FALSE(FindNakedSet(naked.p, 6, s));

  // Symbols 1-5 of column 8 only in its rows 1-5.
  LadderBoard hidden;
  for (int s5 = 1; s5 <= 5; ++s5)
    hidden.only(ColumnUnit(7), s5, {At(0, 7), At(1, 7), At(2, 7), At(3, 7), At(4, 7)});
  ASSERT_TRUE(FindHiddenSet(hidden.p, 5, s));
  EXPECT_EQ(s.technique, Tech::HiddenSet5);
  EXPECT_EQ(s.removals.size(), 5u * 11u);
  for (const Candidate& r : s.removals) {
    EXPECT_GT(r.symbol, 5);
    EXPECT_LT(r.cell / 16, 5);
  }
  EXPECT_TRUE(Describe(s).starts_with(
      "QUINTUPLETS CACHES (12345) dans la C8 en L1, L2, L3, L4 et L5 : élimination du 6 en C8 L1"))
      << Describe(s);
}

TEST(LadderUniqueness, RectanglesOfTheFourTypes) {
  // Rows 1-2, columns 1 and 6: two regions.
  const int a = At(0, 0), b = At(0, 5), c = At(1, 5), d = At(1, 0);
  Step s;
  LadderBoard one;
  one.set(a, "12"), one.set(b, "12"), one.set(d, "12"), one.set(c, "1234");
  ASSERT_TRUE(FindUniqueRectangle(one.p, 1, s));
  EXPECT_EQ(Removed(s), (std::vector<std::pair<int, int>>{{c, 1}, {c, 2}}));
  EXPECT_EQ(Describe(s), "RECTANGLE UNIQUE (type 1) de 1 et 2 en C1 L1, C6 L1, C6 L2 et C1 L2 ; "
                         "sans quoi la grille aurait deux solutions : élimination du 1 en C6 L2 ; "
                         "du 2 en C6 L2");

  LadderBoard two;
  two.set(a, "12"), two.set(b, "12"), two.set(d, "123"), two.set(c, "123");
  ASSERT_TRUE(FindUniqueRectangle(two.p, 2, s));
  EXPECT_EQ(s.removals.size(), 14u);  // the rest of row 2: nothing else sees both roof cells
  for (const Candidate& r : s.removals) {
    EXPECT_EQ(r.symbol, 3);
    EXPECT_TRUE(Sees(r.cell, c) && Sees(r.cell, d));
  }

  LadderBoard four;
  four.set(a, "12"), four.set(b, "12"), four.set(d, "1234"), four.set(c, "125");
  four.only(RowUnit(1), 1, {c, d});
  EXPECT_FALSE(FindUniqueRectangle(four.p, 1, s));
  EXPECT_FALSE(FindUniqueRectangle(four.p, 2, s));
  ASSERT_TRUE(FindUniqueRectangle(four.p, 4, s));
  EXPECT_EQ(Removed(s), (std::vector<std::pair<int, int>>{{d, 2}, {c, 2}}));

  // The roof's extras 3 and 4 and a cell 34 of row 2 make a naked pair there.
  LadderBoard three;
  three.set(a, "12"), three.set(b, "12"), three.set(d, "123"), three.set(c, "124");
  three.set(At(1, 12), "34");
  ASSERT_TRUE(FindUniqueRectangle(three.p, 3, s));
  EXPECT_EQ(s.unit, RowUnit(1));
  EXPECT_EQ(s.removals.size(), 2u * 13u);
  for (const Candidate& r : s.removals) EXPECT_TRUE(r.symbol == 3 || r.symbol == 4);

  // Four regions: no deadly pattern, nothing to say.
  LadderBoard far;
  far.set(At(0, 0), "12"), far.set(At(0, 5), "12"), far.set(At(5, 0), "12"), far.set(At(5, 5), "1234");
  EXPECT_FALSE(FindUniqueRectangle(far.p, 1, s));
}

// From a solution grid, the cells of 1, 2 and 3 open as 12, 23 and 31: every symbol twice in
// every unit, every cell bivalue (a pattern with no single solution). `tri` also keeps its
// third symbol.
LadderBoard BugBoard(int tri) {
  const std::string solution = testing::PatternSolution();
  LadderBoard b;
  for (int c = 0; c < kCells; ++c)
    if (IndexOfSymbol(solution[c]) > 3) b.p.place(c, IndexOfSymbol(solution[c]));
  for (int c = 0; c < kCells; ++c) {
    const int v = IndexOfSymbol(solution[c]);
    if (v <= 3) b.set(c, c == tri ? "123" : v == 1 ? "12" : v == 2 ? "23" : "13");
  }
  return b;
}

TEST(LadderUniqueness, BugPlusOne) {
  const int tri = static_cast<int>(testing::PatternSolution().find('1'));
  Step s;
  EXPECT_FALSE(FindBug1(BugBoard(-1).p, kUnique, s));
  // The one cell of three candidates: 3 stands three times in each of its units, so it goes
  // there (a pattern drawn for the test, not a position of a real puzzle).
  ASSERT_TRUE(FindBug1(BugBoard(tri).p, kUnique, s));
  EXPECT_EQ(s.placements, (std::vector<Candidate>{{tri, 3}}));
  EXPECT_EQ(s.technique, Tech::Bug1);
  EXPECT_TRUE(Describe(s).starts_with("BUG+1 : toutes les cases vides ont deux candidats sauf C1 L1"))
      << Describe(s);
}

TEST(LadderUniqueness, TheLadderLeavesThemOutUnlessTheGridIsUnique) {
  LadderBoard b;
  b.set(At(0, 0), "12"), b.set(At(0, 5), "12"), b.set(At(1, 0), "12"), b.set(At(1, 5), "1234");
  Step s;
  ASSERT_TRUE(FindLadderStep(b.p, kUnique, s));
  EXPECT_EQ(s.technique, Tech::UniqueRectangle1);
  if (FindLadderStep(b.p, kNoUniqueness, s)) {
    EXPECT_NE(s.technique, Tech::UniqueRectangle1);
    for (const Candidate& r : s.removals) EXPECT_FALSE(r.cell == At(1, 5) && r.symbol <= 2);
  }
}

TEST(LadderColours, SimpleColoursTrapAndWrap) {
  // 1 alternates along row 1, column 9 and row 9: C1 L1 and C9 L9 one colour, C9 L1 and C2 L9
  // the other.
  LadderBoard trap;
  trap.only(RowUnit(0), 1, {At(0, 0), At(0, 8)});
  trap.only(ColumnUnit(8), 1, {At(0, 8), At(8, 8)});
  trap.only(RowUnit(8), 1, {At(8, 8), At(8, 1)});
  Step s;
  ASSERT_TRUE(FindSimpleColours(trap.p, kNoUniqueness, s));
  ASSERT_EQ(s.chains.size(), 1u);
  EXPECT_EQ(s.chains[0].links.size(), 4u);
  // Every target sees both colours; none is coloured.
  CellSet on, off;
  for (const Link& l : s.chains[0].links) (l.on ? on : off).add(l.cells[0]);
  EXPECT_EQ(on.count(), 2);
  EXPECT_EQ(off.count(), 2);
  // C2 L2-L4 see C1 L1 and C2 L9; C1 L10-L12 see C1 L1 and C2 L9.
  EXPECT_EQ(Removed(s), Removing(1, {At(1, 1), At(2, 1), At(3, 1), At(9, 0), At(10, 0), At(11, 0)}));
  for (const Candidate& r : s.removals) {
    EXPECT_FALSE(on.has(r.cell) || off.has(r.cell));
    EXPECT_TRUE(kBoard.peers[r.cell].intersects(on) && kBoard.peers[r.cell].intersects(off));
  }

  // Two cells of one colour in a unit: that colour is false. 2 alternates C1 L1 - C5 L1 -
  // C5 L6 - C2 L6 - C2 L2: C1 L1, C5 L6 and C2 L2 share a colour, and C1 L1 sees C2 L2.
  LadderBoard wrap;
  wrap.only(RowUnit(0), 2, {At(0, 0), At(0, 4)});
  wrap.only(ColumnUnit(4), 2, {At(0, 4), At(5, 4)});
  wrap.only(RowUnit(5), 2, {At(5, 4), At(5, 1)});
  wrap.only(ColumnUnit(1), 2, {At(5, 1), At(1, 1)});
  ASSERT_TRUE(FindSimpleColours(wrap.p, kNoUniqueness, s));
  EXPECT_EQ(Removed(s), Removing(2, {At(0, 0), At(1, 1), At(5, 4)}));
}

TEST(LadderColours, MultiColours) {
  // Two clusters of 3: C1 L1 = C9 L1 along row 1, C2 L3 = C2 L13 down column 2. C1 L1 and
  // C2 L3 see each other in region 1, so one of C9 L1 and C2 L13 holds 3.
  LadderBoard b;
  b.only(RowUnit(0), 3, {At(0, 0), At(0, 8)});
  b.only(ColumnUnit(1), 3, {At(2, 1), At(12, 1)});
  Step s;
  ASSERT_TRUE(FindMultiColours(b.p, kNoUniqueness, s));
  EXPECT_EQ(s.chains.size(), 2u);
  EXPECT_EQ(Removed(s), Removing(3, {At(12, 8)}));
}

}  // namespace
}  // namespace tavelo
