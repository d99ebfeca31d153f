// Pairs, aligned pairs in a region and hidden pairs on small fixture boards.

#include <gtest/gtest.h>

#include "solver/Techniques.h"
#include "tests/support/ExactCover.h"
#include "tests/solver/TechniqueFixture.h"

namespace tavelo {
namespace {

using testing::AllBut;
using testing::TechniqueBoard;
using V = std::vector<int>;
using Lines = std::vector<std::string>;

// ------------------------------------------------------------------------------- pairs

struct PairCase {
  const char* name;
  UnitKind kind;
  int unit;
  int first, partner, target;  // positions in the unit
  Lines lines;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class NakedPairsPerUnit : public ::testing::TestWithParam<PairCase> {};

TEST_P(NakedPairsPerUnit, ClearTheirTwoSymbolsFromTheUnitOneLineEach) {
  const PairCase& c = GetParam();
  TechniqueBoard b;
  const int first = UnitCell(c.kind, c.unit, c.first);
  const int partner = UnitCell(c.kind, c.unit, c.partner);
  const int target = UnitCell(c.kind, c.unit, c.target);
  b.fillUnit(c.kind, c.unit, AllBut("3A"), {c.first, c.partner, c.target});
  b.set(first, "3A");
  b.set(partner, "3A");
  b.set(target, "34AF");
  b.showSteps(Ctl::Jumaux);

  EXPECT_TRUE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(), c.lines);
  for (const auto& s : b.steps) {
    EXPECT_EQ(s.yellow, (V{std::min(first, partner), std::max(first, partner)}));
    EXPECT_EQ(s.aqua, V{target});
  }
  EXPECT_EQ(b.text(target), "4F");
  EXPECT_EQ(b.text(first), "3A");
  EXPECT_EQ(b.text(partner), "3A");
  EXPECT_TRUE(b.allCream());
}

INSTANTIATE_TEST_SUITE_P(
    Units, NakedPairsPerUnit,
    ::testing::Values(
        // The example of the rules: row 5, columns 2 and 9, target column 12.
        PairCase{"Row", UnitKind::Row, 4, 1, 8, 11,
                 {"JUMEAUX 3A en L5 (C2 et C9) : élimination du 3 en C12",
                  "JUMEAUX 3A en L5 (C2 et C9) : élimination du A en C12"}},
        PairCase{"Column", UnitKind::Column, 10, 2, 13, 0,
                 {"JUMEAUX 3A en C11 (L3 et L14) : élimination du 3 en L1",
                  "JUMEAUX 3A en C11 (L3 et L14) : élimination du A en L1"}},
        // Region 7: rows 5-8, columns 9-12; the pair on a diagonal, the target below.
        PairCase{"Region", UnitKind::Region, 6, 0, 5, 9,
                 {"JUMEAUX 3A en R7 (C9 L5 et C10 L6) : élimination du 3 en C10 L7",
                  "JUMEAUX 3A en R7 (C9 L5 et C10 L6) : élimination du A en C10 L7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NakedPairs, AThirdCellWithTheSamePairIsNeitherPartnerNorTarget) {
  TechniqueBoard b;
  b.fillUnit(UnitKind::Row, 0, AllBut("12"), {0, 5, 10, 12});
  b.set(0, 0, "12");
  b.set(0, 5, "12");
  b.set(0, 10, "12");
  b.set(0, 12, "1239");
  b.showSteps(Ctl::Jumaux);
  EXPECT_TRUE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(), (Lines{"JUMEAUX 12 en L1 (C1 et C6) : élimination du 1 en C13",
                              "JUMEAUX 12 en L1 (C1 et C6) : élimination du 2 en C13"}));
  EXPECT_EQ(b.text(0, 10), "12");
  EXPECT_EQ(b.text(0, 12), "39");
}

TEST(NakedPairs, ATargetLeftWithOneCandidateIsSolvedAndCleansItsPeers) {
  TechniqueBoard b;
  b.fillUnit(UnitKind::Row, 0, AllBut("12"), {0, 5, 9});
  b.set(0, 0, "12");
  b.set(0, 5, "12");
  b.set(0, 9, "129");
  EXPECT_TRUE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.cell(0, 9).value, '9');
  // Simple elimination ran: 9 is gone from the target's column and region.
  EXPECT_FALSE(b.cell(8, 9).candidateString.contains('9'));
  EXPECT_FALSE(b.cell(2, 10).candidateString.contains('9'));
  EXPECT_TRUE(b.t.screen.log.empty());  // no box ticked, nothing shown
}

TEST(NakedPairs, NothingToDo) {
  {  // no cell with exactly two candidates
    TechniqueBoard b;
    b.set(0, 0, "123");
    b.set(0, 5, "123");
    EXPECT_FALSE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  }
  {  // two different pairs
    TechniqueBoard b;
    b.set(0, 0, "12");
    b.set(0, 5, "13");
    EXPECT_FALSE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
    EXPECT_EQ(b.text(0, 9), SymbolAlphabet);
  }
  {  // a search stopped before the call
    TechniqueBoard b;
    b.set(0, 0, "12");
    b.set(0, 5, "12");
    b.p.state.StopSearch = true;
    EXPECT_FALSE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
    EXPECT_EQ(b.text(0, 9), SymbolAlphabet);
  }
}

TEST(NakedPairs, DisplayOffRemovesWithoutLinesOrColours) {
  for (bool pap : {false, true}) {
    TechniqueBoard b;
    b.set(0, 0, "12");
    b.set(0, 5, "12");
    if (pap) b.showSteps(Ctl::Alignement);  // another box ticked
    EXPECT_TRUE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
    EXPECT_TRUE(b.steps.empty());
    EXPECT_TRUE(b.t.screen.log.empty());
    EXPECT_EQ(b.text(0, 9), AllBut("12"));
  }
}

TEST(NakedPairs, ARemovalStoppedBySearchEndReturnsFalse) {
  TechniqueBoard b;
  b.set(0, 0, "12");
  b.set(0, 5, "12");
  b.showSteps(Ctl::Jumaux);
  b.t.screen.onWait = [&] {  // the user's handler stops the search during the first pause
    b.p.state.StopSearch = true;
    SuivantClick(b.p);
  };
  EXPECT_FALSE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.t.screen.log.size(), 1u);  // the first removal was made, then the call ended
  EXPECT_EQ(b.text(0, 1), AllBut("1"));
}

TEST(NakedPairs, ARemovalThatCompletesTheGridEndsTheCall) {
  const std::string solution = *testing::FirstSolution(testing::OwnGrid("own-givens200.txt", 0));
  TechniqueBoard b;
  b.solveAs(solution);
  const int a = CellIndex(0, 0), partner = CellIndex(0, 5), target = CellIndex(0, 9);
  std::string pair{solution[a], solution[partner]}, rest{solution[a], solution[target]};
  std::sort(pair.begin(), pair.end());
  std::sort(rest.begin(), rest.end());
  b.set(a, pair);
  b.set(partner, pair);
  b.set(target, rest);
  // Once the target is solved, simple elimination solves two more cells, the second takes the
  // partner's symbol from the first pair cell, and the pair follows.
  ASSERT_TRUE(testing::OpenChain(b, solution, target, a, solution[partner]));
  b.showSteps(Ctl::Jumaux);
  EXPECT_TRUE(Follow(b.p, EliminateNakedPairs(SolvingOf(b.p))));
  EXPECT_TRUE(b.p.state.GridComplete);
  EXPECT_EQ(b.t.grid(), solution);
  EXPECT_EQ(b.steps.size(), 1u);
}

// ------------------------------------------------------------------------------- aligned pairs

struct AlignedCase {
  const char* name;
  char symbol;
  // The cells holding the symbol (every other cell of the line and the region lacks it).
  std::vector<std::pair<int, int>> holders;
  int line;    // 0: the column of the first holder, 1: its row
  std::vector<std::pair<int, int>> segment;  // yellow cells
  std::pair<int, int> target;
  Lines lines;
};

void PrintTo(const AlignedCase& c, std::ostream* os) { *os << c.name; }

class AlignedPairsPerCase : public ::testing::TestWithParam<AlignedCase> {};

TEST_P(AlignedPairsPerCase, RemoveTheSymbolFromTheTarget) {
  const AlignedCase& c = GetParam();
  TechniqueBoard b;
  const std::string without = AllBut(std::string(1, c.symbol));
  const auto [r, col] = c.holders.front();
  // The symbol is absent from the line and the region of the first holder, then put back in
  // the holders.
  const int region = 4 * (r / 4) + col / 4;
  b.fillUnit(UnitKind::Region, region, without, {});
  b.fillUnit(c.line == 0 ? UnitKind::Column : UnitKind::Row, c.line == 0 ? col : r, without, {});
  for (auto [hr, hc] : c.holders) b.set(hr, hc, SymbolAlphabet);
  b.showSteps(Ctl::Alignement);

  EXPECT_TRUE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(), c.lines);
  ASSERT_EQ(b.steps.size(), 1u);
  V segment;
  for (auto [sr, sc] : c.segment) segment.push_back(CellIndex(sr, sc));
  EXPECT_EQ(b.steps[0].yellow, segment);
  EXPECT_EQ(b.steps[0].aqua, V{CellIndex(c.target.first, c.target.second)});
  EXPECT_EQ(b.text(c.target.first, c.target.second), without);
  EXPECT_TRUE(b.allCream());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignedPairsPerCase,
    ::testing::Values(
        // The example of the rules: 7 in rows 1 and 3 of column 3 inside region 1, and in row
        // 12 of the column.
        AlignedCase{"ColumnPointing", '7', {{0, 2}, {2, 2}, {11, 2}}, 0,
                    {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, {11, 2},
                    {"DOUBLON de 7 alignés sur la C3 et seuls en région 1 : suppession du 7 en L12"}},
        AlignedCase{"ColumnClaiming", '7', {{0, 2}, {2, 2}, {1, 0}}, 0,
                    {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, {1, 0},
                    {"DOUBLON de 7 alignés et seuls sur la C3 en région 1 : suppession du 7 en C1 L2"}},
        AlignedCase{"RowPointing", 'A', {{4, 8}, {4, 10}, {4, 1}}, 1,
                    {{4, 8}, {4, 9}, {4, 10}, {4, 11}}, {4, 1},
                    {"DOUBLON de A alignés sur la L5 et seuls en région 7 : suppession du A en C2"}},
        AlignedCase{"RowClaiming", 'G', {{4, 8}, {4, 10}, {6, 9}}, 1,
                    {{4, 8}, {4, 9}, {4, 10}, {4, 11}}, {6, 9},
                    {"DOUBLON de G alignés et seuls sur la L5 en région 7 : suppession du G en C10 L7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlignedPairs, PointingClearsTheWholeLineOutsideTheRegion) {
  TechniqueBoard b;
  // 5 stands in column 6 only in rows 9 and 10 of region 11; the rest of the column is open.
  b.fillUnit(UnitKind::Region, 9, AllBut("5"), {});
  b.set(9, 5, SymbolAlphabet);
  b.set(10, 5, SymbolAlphabet);
  b.showSteps(Ctl::Alignement);
  EXPECT_TRUE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  ASSERT_EQ(b.steps.size(), 12u);
  EXPECT_EQ(b.steps.front().line,
            "DOUBLON de 5 alignés sur la C6 et seuls en région 10 : suppession du 5 en L1");
  EXPECT_EQ(b.steps.back().line,
            "DOUBLON de 5 alignés sur la C6 et seuls en région 10 : suppession du 5 en L16");
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(b.cell(r, 5).candidateString.contains('5'), r == 9 || r == 10) << r;
}

TEST(AlignedPairs, NothingWhenTheSegmentOrTheRestsDoNotFit) {
  {  // one place in the segment
    TechniqueBoard b;
    b.fillUnit(UnitKind::Region, 0, AllBut("7"), {});
    b.set(0, 2, SymbolAlphabet);
    EXPECT_FALSE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  }
  {  // three places in the segment
    TechniqueBoard b;
    b.fillUnit(UnitKind::Region, 0, AllBut("7"), {});
    for (int r : {0, 1, 2}) b.set(r, 2, SymbolAlphabet);
    EXPECT_FALSE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  }
  {  // both rests zero: the symbol has two places in the line and the region, the same ones
    TechniqueBoard b;
    b.fillUnit(UnitKind::Region, 0, AllBut("7"), {});
    b.fillUnit(UnitKind::Column, 2, AllBut("7"), {});
    b.set(0, 2, SymbolAlphabet);
    b.set(2, 2, SymbolAlphabet);
    // The rows of the two cells hold 7 elsewhere, in other regions, which changes nothing here.
    EXPECT_FALSE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  }
  {  // both rests positive
    TechniqueBoard b;
    b.fillUnit(UnitKind::Region, 0, AllBut("7"), {});
    b.fillUnit(UnitKind::Column, 2, AllBut("7"), {});
    for (auto [r, c] : {std::pair{0, 2}, {2, 2}, {1, 0}, {12, 2}}) b.set(r, c, SymbolAlphabet);
    EXPECT_FALSE(Follow(b.p, EliminateAlignedPairs(SolvingOf(b.p))));
  }
}

// ------------------------------------------------------------------------------- hidden pairs

struct HiddenPairCase {
  const char* name;
  UnitKind kind;
  int unit;
  int x, y;  // positions
  const char* line;
};

void PrintTo(const HiddenPairCase& c, std::ostream* os) { *os << c.name; }

class HiddenPairsPerUnit : public ::testing::TestWithParam<HiddenPairCase> {};

TEST_P(HiddenPairsPerUnit, TrimBothCellsToThePair) {
  const HiddenPairCase& c = GetParam();
  TechniqueBoard b;
  const int x = UnitCell(c.kind, c.unit, c.x), y = UnitCell(c.kind, c.unit, c.y);
  b.fillUnit(c.kind, c.unit, AllBut("3A"), {c.x, c.y});
  b.set(x, "13568A");
  b.set(y, SymbolAlphabet);
  b.showSteps(Ctl::JumauxCaches);
  EXPECT_TRUE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(), Lines{c.line});
  ASSERT_EQ(b.steps.size(), 1u);
  EXPECT_EQ(b.steps[0].yellow, (V{std::min(x, y), std::max(x, y)}));
  EXPECT_TRUE(b.steps[0].aqua.empty());
  for (int i : {x, y}) {
    EXPECT_EQ(b.text(i), "3A");
    EXPECT_EQ(b.cell(i).candidateCount, 2);
    EXPECT_EQ(b.cell(i).candidates[0], '3');
    EXPECT_EQ(b.cell(i).candidates[1], 'A');
  }
  EXPECT_TRUE(b.allCream());
}

INSTANTIATE_TEST_SUITE_P(
    Units, HiddenPairsPerUnit,
    ::testing::Values(
        HiddenPairCase{"Row", UnitKind::Row, 4, 1, 8,
                       "JUMEAUX CACHES : 3A en L5 (C2 et C9) : dégraissage..."},
        HiddenPairCase{"Column", UnitKind::Column, 15, 14, 3,
                       "JUMEAUX CACHES : 3A en C16 (L4 et L15) : dégraissage..."},
        HiddenPairCase{"Region", UnitKind::Region, 6, 2, 13,
                       "JUMEAUX CACHES : 3A en R7 (C11 L5 et C10 L8) : dégraissage..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenPairs, ABarePairIsLeftAloneAndHalfABarePairIsTrimmed) {
  {
    TechniqueBoard b;
    b.fillUnit(UnitKind::Row, 4, AllBut("3A"), {1, 8});
    b.set(4, 1, "3A");
    b.set(4, 8, "3A");
    b.showSteps(Ctl::JumauxCaches);
    EXPECT_FALSE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
    EXPECT_TRUE(b.steps.empty());
  }
  {
    TechniqueBoard b;
    b.fillUnit(UnitKind::Row, 4, AllBut("3A"), {1, 8});
    b.set(4, 1, "3A");
    b.set(4, 8, "37A");
    b.showSteps(Ctl::JumauxCaches);
    EXPECT_TRUE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
    EXPECT_EQ(b.lines(), Lines{"JUMEAUX CACHES : 3A en L5 (C2 et C9) : dégraissage..."});
    EXPECT_EQ(b.text(4, 8), "3A");
  }
}

TEST(HiddenPairs, SymbolsInTwoCellsEachButNotTheSameTwo) {
  TechniqueBoard b;
  b.fillUnit(UnitKind::Row, 4, AllBut("3A"), {1, 8, 12});
  b.set(4, 1, "35A");
  b.set(4, 8, "356");
  b.set(4, 12, "56A");
  EXPECT_FALSE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.text(4, 1), "35A");
}

TEST(HiddenPairs, SolvedCellsAreNotCounted) {
  TechniqueBoard b;
  b.fillUnit(UnitKind::Row, 4, AllBut("3A"), {1, 5, 8});
  b.set(4, 1, "35A");
  b.set(4, 5, "3");  // solved: not a third place of 3
  b.set(4, 8, "36A");
  EXPECT_TRUE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.text(4, 1), "3A");
  EXPECT_EQ(b.text(4, 8), "3A");
}

TEST(HiddenPairs, APairFoundInARowIsBareWhenTheRegionPassReachesIt) {
  TechniqueBoard b;
  // 3 and A only in columns 1 and 2 of row 5, both in region 5; in the region they stand in
  // those two cells as well.
  b.fillUnit(UnitKind::Row, 4, AllBut("3A"), {0, 1});
  b.fillUnit(UnitKind::Region, 4, AllBut("3A"), {0, 1});
  b.showSteps(Ctl::JumauxCaches);
  EXPECT_TRUE(Follow(b.p, EliminateHiddenPairs(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(), Lines{"JUMEAUX CACHES : 3A en L5 (C1 et C2) : dégraissage..."});
}

}  // namespace
}  // namespace tavelo
