// Triples and quadruplets, naked and hidden, on small fixture boards.

#include <gtest/gtest.h>

#include "solver/Techniques.h"
#include "tests/solver/TechniqueFixture.h"

namespace tavelo {
namespace {

using testing::AllBut;
using testing::TechniqueBoard;
using V = std::vector<int>;
using Lines = std::vector<std::string>;

// Cells given by unit position, and their candidates.
struct Placed {
  // Position within the unit, 0 to 15, turned into a cell by UnitCell.
  int pos;
  // The cell's candidates as a string of symbol characters.
  const char* candidates;
};

// One parameterised case: how the unit is filled, and the lines, colours and candidates expected
// afterwards.
struct SetCase {
  const char* name;
  UnitKind kind;
  int unit;
  const char* absent;  // the other cells of the unit lack these symbols
  std::vector<Placed> cells;
  std::vector<int> causes;  // positions coloured yellow
  std::vector<int> targets;  // positions coloured aqua, one per line (none for hidden sets)
  // The expected log lines, in the order they are written.
  Lines lines;
  // The candidate strings expected at these positions once the technique has run.
  std::vector<Placed> after;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

using Technique = Steps (*)(const Solving&);

// Every other cell of the unit gets all symbols except absent, so only the listed cells hold the
// set's symbols; the listed cells are then given their own candidates.
void SetUp(TechniqueBoard& b, const SetCase& c) {
  std::vector<int> listed;
  for (const Placed& pl : c.cells) listed.push_back(pl.pos);
  b.fillUnit(c.kind, c.unit, AllBut(c.absent), listed);
  for (const Placed& pl : c.cells) b.set(UnitCell(c.kind, c.unit, pl.pos), pl.candidates);
}

void RunSetCase(const SetCase& c, Technique technique, Ctl box) {
  // Without a step to show, the removals take a path of their own: the same board solved
  // silently must end exactly as the one whose every step was shown.
  TechniqueBoard quiet;
  SetUp(quiet, c);
  // The quiet board runs the same technique with no step shown, to compare its end state with the
  // board whose steps are shown.
  const bool quietResult = RunToEnd(technique(SolvingOf(quiet.p)));

  TechniqueBoard b;
  SetUp(b, c);
  b.showSteps(box);

  // Follow runs the steps with their display, as the suite answer set up by showSteps allows.
  EXPECT_TRUE(Follow(b.p, technique(SolvingOf(b.p))));
  EXPECT_TRUE(quietResult);
  // Both runs must leave the same candidate string in every one of the kCells cells.
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(quiet.p.grand.WorkGrid[i].candidateString, b.p.grand.WorkGrid[i].candidateString) << i;
  // The silent run must write no line at all.
  EXPECT_TRUE(quiet.t.screen.log.empty());
  EXPECT_EQ(b.lines(), c.lines);
  V causes;
  for (int pos : c.causes) causes.push_back(UnitCell(c.kind, c.unit, pos));
  // The yellow cells of each step are expected in ascending cell order, whatever order the case
  // lists them in.
  std::sort(causes.begin(), causes.end());
  for (std::size_t i = 0; i < b.steps.size(); ++i) {
    EXPECT_EQ(b.steps[i].yellow, causes) << i;
    // Hidden sets colour no aqua cell; for naked sets step i's aqua cell is target i, and any step
    // past the listed targets is not checked.
    if (c.targets.empty()) {
      EXPECT_TRUE(b.steps[i].aqua.empty()) << i;
    } else if (i < c.targets.size()) {
      EXPECT_EQ(b.steps[i].aqua, V{UnitCell(c.kind, c.unit, c.targets[i])}) << i;
    }
  }
  for (const Placed& pl : c.after)
    EXPECT_EQ(b.text(UnitCell(c.kind, c.unit, pl.pos)), pl.candidates) << pl.pos;
  // Every cell's colour must be back to cream once the steps are over.
  EXPECT_TRUE(b.allCream());
}

// ------------------------------------------------------------------------------- triples

class NakedTriplesPerUnit : public ::testing::TestWithParam<SetCase> {};
TEST_P(NakedTriplesPerUnit, ClearTheTripleFromTheUnit) {
  // The Triplets box is the one ticked before the steps are run.
  RunSetCase(GetParam(), EliminateNakedTriples, Ctl::Triplets);
}

// Row case: position 0 starts with 1245 and loses only 5, the one symbol it shares with the
// triple, leaving 124.
INSTANTIATE_TEST_SUITE_P(
    Units, NakedTriplesPerUnit,
    ::testing::Values(
        // The example of the rules: 3, 5, 9 in row 2, columns 4, 7 and 12, 5 removed from
        // column 1.
        SetCase{"Row", UnitKind::Row, 1, "359",
                {{3, "35"}, {6, "39"}, {11, "59"}, {0, "1245"}},
                {3, 6, 11}, {0},
                {"TRIPLETS (359) dans la L2 en C4, C7 et C12 : suppression du 5 en C1"},
                {{0, "124"}, {3, "35"}}},
        // A line target loses both its symbols at once; the cells are named in the order of
        // collection, not of position.
        SetCase{"Column", UnitKind::Column, 5, "ABG",
                {{9, "AG"}, {2, "BG"}, {14, "AB"}, {6, "12AG"}},
                {2, 9, 14}, {6, 6},
                {"TRIPLETS (ABG) dans la C6 en L10, L15 et L3 : suppression du A en L7",
                 "TRIPLETS (ABG) dans la C6 en L10, L15 et L3 : suppression du G en L7"},
                {{6, "12"}}},
        // A region target loses one symbol; the next target comes first, the rest goes in
        // the repeated region pass.
        SetCase{"Region", UnitKind::Region, 9, "124",
                {{1, "12"}, {6, "24"}, {12, "14"}, {3, "12EF"}, {10, "24EF"}},
                {1, 6, 12}, {3, 10, 3, 10},
                {"TRIPLETS (124) dans la R10 en C6 L9, C5 L12 et C7 L10 : élimination du 1 en C8 L9",
                 "TRIPLETS (124) dans la R10 en C6 L9, C5 L12 et C7 L10 : élimination du 2 en C7 L11",
                 "TRIPLETS (124) dans la R10 en C6 L9, C5 L12 et C7 L10 : élimination du 2 en C8 L9",
                 "TRIPLETS (124) dans la R10 en C6 L9, C5 L12 et C7 L10 : élimination du 4 en C7 L11"},
                {{3, "EF"}, {10, "EF"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs 12, 23 and 13 together hold exactly 1, 2 and 3, so the other 13 cells of row 7 lose
// those three symbols.
TEST(NakedTriples, ThreeCellsOfTwoSymbolsEachClearTheWholeRow) {
  TechniqueBoard b;
  b.set(7, 2, "12");
  b.set(7, 9, "23");
  b.set(7, 13, "13");
  EXPECT_TRUE(Follow(b.p, EliminateNakedTriples(SolvingOf(b.p))));
  for (int c = 0; c < 16; ++c) {
    if (c == 2 || c == 9 || c == 13) continue;
    EXPECT_EQ(b.text(7, c), AllBut("123")) << c;
  }
}

// Each case must leave the row untouched, which is checked at column 1 where no case puts a cell.
TEST(NakedTriples, CombinationsThatMustNotBeTaken) {
  struct Case {
    const char* name;
    std::vector<const char*> cells;
  } cases[] = {
      {"a symbol held once: 123, 12, 12", {"123", "12", "12"}},
      {"two qualifying cells", {"12", "12"}},
      {"four cells within three symbols", {"12", "13", "23", "12"}},
  };
  for (const Case& c : cases) {
    TechniqueBoard b;
    // Cells go to columns 0, 4, 8 and 12 (4 * i), so column 1 keeps the full alphabet.
    for (std::size_t i = 0; i < c.cells.size(); ++i) b.set(3, static_cast<int>(4 * i), c.cells[i]);
    EXPECT_FALSE(Follow(b.p, EliminateNakedTriples(SolvingOf(b.p)))) << c.name;
    EXPECT_EQ(b.text(3, 1), SymbolAlphabet) << c.name;
  }
}

// The set includes G, the sixteenth symbol; cell 14 starts with 1G and loses G.
TEST(NakedTriples, CombinationsWithTheSixteenthSymbol) {
  TechniqueBoard b;
  b.fillUnit(UnitKind::Row, 0, AllBut("EFG"), {1, 6, 11});
  b.set(0, 1, "EG");
  b.set(0, 6, "FG");
  b.set(0, 11, "EF");
  b.set(0, 14, "1G");
  b.showSteps(Ctl::Triplets);
  EXPECT_TRUE(Follow(b.p, EliminateNakedTriples(SolvingOf(b.p))));
  EXPECT_EQ(b.lines(),
            Lines{"TRIPLETS (EFG) dans la L1 en C2, C12 et C7 : suppression du G en C15"});
  // With only 1 left, cell 14 is solved, and the follow-up removal takes 1 from (9, 14) in the
  // same column.
  EXPECT_EQ(b.cell(0, 14).value, '1');  // solved, and simple elimination ran
  EXPECT_FALSE(b.cell(9, 14).candidateString.contains('1'));
}

// ------------------------------------------------------------------------------- quadruplets

class NakedQuadrupletsPerUnit : public ::testing::TestWithParam<SetCase> {};
TEST_P(NakedQuadrupletsPerUnit, ClearTheQuadrupletFromTheUnit) {
  RunSetCase(GetParam(), EliminateNakedQuadruplets, Ctl::Quadruplets);
}

// Row case: position 3 starts with 125F and loses 1 and then 2 in two steps, leaving 5F.
INSTANTIATE_TEST_SUITE_P(
    Units, NakedQuadrupletsPerUnit,
    ::testing::Values(
        SetCase{"Row", UnitKind::Row, 8, "1234",
                {{0, "12"}, {5, "23"}, {9, "34"}, {14, "14"}, {3, "125F"}},
                {0, 5, 9, 14}, {3, 3},
                {"Quadruplets (2341) dans la L9 en C1, C15, C6 et C10 : suppression du 1 en C4",
                 "Quadruplets (2341) dans la L9 en C1, C15, C6 et C10 : suppression du 2 en C4"},
                {{3, "5F"}}},
        SetCase{"Column", UnitKind::Column, 12, "69CD",
                {{1, "69"}, {4, "9C"}, {7, "CD"}, {11, "6D"}, {15, "39D"}},
                {1, 4, 7, 11}, {15, 15},
                {"QUADRUPLETS (9CD6) dans la C13 en L2, L12, L5 et L8 : suppression du 9 en L16",
                 "QUADRUPLETS (9CD6) dans la C13 en L2, L12, L5 et L8 : suppression du D en L16"},
                {{15, "3"}}},
        SetCase{"Region", UnitKind::Region, 0, "1234",
                {{0, "12"}, {5, "234"}, {10, "13"}, {15, "24"}, {2, "1237"}},
                {0, 5, 10, 15}, {2, 2, 2},
                {"QUADRUPLET (2341) dans la R1 en C1 L1, C3 L3, C2 L2 et C4 L4 : élimination du 1 en C3 L1",
                 "QUADRUPLET (2341) dans la R1 en C1 L1, C3 L3, C2 L2 et C4 L4 : élimination du 2 en C3 L1",
                 "QUADRUPLET (2341) dans la R1 en C1 L1, C3 L3, C2 L2 et C4 L4 : élimination du 3 en C3 L1"},
                {{2, "7"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three cells covering 123 are not enough for a quadruplet, so column 1 keeps the full alphabet.
TEST(NakedQuadruplets, NeedFourQualifyingCells) {
  TechniqueBoard b;
  b.set(3, 0, "12");
  b.set(3, 4, "23");
  b.set(3, 8, "13");
  EXPECT_FALSE(Follow(b.p, EliminateNakedQuadruplets(SolvingOf(b.p))));
  EXPECT_EQ(b.text(3, 1), SymbolAlphabet);
}

// ------------------------------------------------------------------------------- hidden triples

class HiddenTriplesPerUnit : public ::testing::TestWithParam<SetCase> {};
TEST_P(HiddenTriplesPerUnit, TrimTheCellsOfTheSet) {
  // Hidden triples are shown when the TripletsCaches box is ticked.
  RunSetCase(GetParam(), EliminateHiddenTriples, Ctl::TripletsCaches);
}

// Row case: 2, 7 and B appear only at positions 5, 9 and 2, so position 9 (25B) loses 5 and keeps
// 2B.
INSTANTIATE_TEST_SUITE_P(
    Units, HiddenTriplesPerUnit,
    ::testing::Values(
        // The example of the rules: 2, 7 and B confined in row 4 to columns 6, 10 and 3.
        SetCase{"Row", UnitKind::Row, 3, "27B",
                {{5, "27"}, {9, "25B"}, {2, "7B"}},
                {2, 5, 9}, {},
                {"TRIPLETS CACHES (27B) dans la L4 en C6, C10 et C3 : suppession du 5 en C10"},
                {{9, "2B"}}},
        // A cell with two extra candidates loses both before the next cell of the set.
        SetCase{"Column", UnitKind::Column, 12, "48C",
                {{0, "148C"}, {7, "489D"}, {15, "8C"}},
                {0, 7, 15}, {},
                {"TRIPLETS CACHES (48C) dans la C13 en L1, L8 et L16 : suppession du 1 en L1",
                 "TRIPLETS CACHES (48C) dans la C13 en L1, L8 et L16 : suppession du 9 en L8",
                 "TRIPLETS CACHES (48C) dans la C13 en L1, L8 et L16 : suppession du D en L8"},
                {{0, "48C"}, {7, "48"}}},
        SetCase{"Region", UnitKind::Region, 15, "39G",
                {{0, "39"}, {5, "3AG"}, {15, "9G"}},
                {0, 5, 15}, {},
                {"TRIPLETS CACHES (39G) dans la R16 en C13 L13, C14 L14 et C16 L16 : élimination du A en C14 L14"},
                {{5, "3G"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenTriples, SetsThatAreNotTaken) {
  {  // one of the three cells holds a single symbol of the set
    TechniqueBoard b;
    // The absent symbols restrict 2, 7 and B to positions 5, 9 and 2, but position 2 holds only 7
    // from the set.
    b.fillUnit(UnitKind::Row, 3, AllBut("27B"), {5, 9, 2});
    b.set(3, 5, "27B");
    b.set(3, 9, "25B");
    b.set(3, 2, "7C");
    EXPECT_FALSE(Follow(b.p, EliminateHiddenTriples(SolvingOf(b.p))));
    EXPECT_EQ(b.text(3, 9), "25B");
  }
  {  // confined, but nothing else to remove: no line
    // Here each of the three cells holds only symbols of the set, so no step is made and nothing
    // is logged.
    TechniqueBoard b;
    b.fillUnit(UnitKind::Row, 3, AllBut("27B"), {5, 9, 2});
    b.set(3, 5, "27");
    b.set(3, 9, "2B");
    b.set(3, 2, "7B");
    b.showSteps(Ctl::TripletsCaches);
    EXPECT_FALSE(Follow(b.p, EliminateHiddenTriples(SolvingOf(b.p))));
    EXPECT_TRUE(b.steps.empty());
  }
}

// ------------------------------------------------------------------------------- hidden quadruplets

class HiddenQuadrupletsPerUnit : public ::testing::TestWithParam<SetCase> {};
TEST_P(HiddenQuadrupletsPerUnit, TrimTheCellsOfTheSet) {
  RunSetCase(GetParam(), EliminateHiddenQuadruplets, Ctl::Quadrupletscaches);
}

// Row case: 1 to 4 are confined to positions 1, 4, 8 and 12; 136 loses 6 and 245 loses 5.
INSTANTIATE_TEST_SUITE_P(
    Units, HiddenQuadrupletsPerUnit,
    ::testing::Values(
        // Rows collect from the smallest symbol.
        SetCase{"Row", UnitKind::Row, 6, "1234",
                {{1, "136"}, {4, "245"}, {8, "12"}, {12, "34"}},
                {1, 4, 8, 12}, {},
                {"QUADRUPLETS CACHES (1234) dans la L7 en C2, C9, C5 et C13 : suppession du 6 en C2",
                 "QUADRUPLETS CACHES (1234) dans la L7 en C2, C9, C5 et C13 : suppession du 5 en C5"},
                {{1, "13"}, {4, "24"}}},
        // Columns collect from the second symbol; a cell with two extras loses one per pass.
        SetCase{"Column", UnitKind::Column, 0, "1234",
                {{1, "136"}, {4, "2457"}, {8, "12"}, {12, "34"}},
                {1, 4, 8, 12}, {},
                {"QUADRUPLETS CACHES (2341) dans la C1 en L5, L9, L2 et L13 : suppession du 5 en L5",
                 "QUADRUPLETS CACHES (2341) dans la C1 en L5, L9, L2 et L13 : suppession du 6 en L2",
                 "QUADRUPLETS CACHES (2341) dans la C1 en L5, L9, L2 et L13 : suppession du 7 en L5"},
                {{1, "13"}, {4, "24"}}},
        SetCase{"Region", UnitKind::Region, 10, "59AE",
                {{0, "59F"}, {6, "9AE"}, {9, "5E"}, {15, "5AG"}},
                {0, 6, 9, 15}, {},
                {"QUADRUPLETS CACHES (9AE5) dans la R11 en C9 L9, C11 L10, C12 L12 et C10 L11 : élimination du F en C9 L9",
                 "QUADRUPLETS CACHES (9AE5) dans la R11 en C9 L9, C11 L10, C12 L12 et C10 L11 : élimination du G en C12 L12"},
                {{0, "59"}, {15, "5A"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelo
