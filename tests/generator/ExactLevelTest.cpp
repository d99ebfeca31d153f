#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>

#include "generator/ExactLevel.h"
#include "board/Fabrication.h"
#include "generator/Series.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

// "Info grille" on the puzzle, as a user would run it after loading it.
struct InfoRun {
  explicit InfoRun(const std::string& puzzle) {
    t.load(puzzle);
    outcome = *InfoClick(t.p);
  }
  const State& s() const { return t.p.state; }
  TestProgram t;
  Outcome outcome;
};

// The cascade in construction mode at a level, as the Fabrication tab tries a grid.
bool FinishesAtLevel(const std::string& puzzle, int level) {
  TestProgram t;
  t.load(puzzle);
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, level - 1);
  State& s = t.p.state;
  s.AllTechniques = false;
  VoirClick(t.p);
  Go(t.p);
  s.AllTechniques = true;
  return s.GridComplete && !s.StopSearch && !s.TechniquesUsed[kUniquenessRule];
}

struct TargetCase {
  const char* name;
  ExactTarget target;
  Technique mustReport;  // kSimpleElimination: no particular technique
  int minLevel, maxLevel;
  int lowerLevelThatFails;  // a NivFab level whose cascade must not finish it (0: none)
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ExactTargets : public ::testing::TestWithParam<TargetCase> {};

// Every grid: one solution, finished by "Info grille" without guessing, reporting the
// technique or level the target asks for, and out of reach of the lesser techniques.
TEST_P(ExactTargets, GridsNeedTheirLevel) {
  const TargetCase& c = GetParam();
  for (std::uint64_t seed : {1u, 2u}) {
    ExactGenerator engine;
    const auto puzzle = engine.make(c.target, Symmetry::None, seed);
    ASSERT_TRUE(puzzle);
    SCOPED_TRACE(*puzzle);
    EXPECT_EQ(testing::CountSolutions(*puzzle), 1);
    const InfoRun info(*puzzle);
    EXPECT_EQ(info.outcome.ending, Ending::Finished);
    EXPECT_FALSE(info.outcome.guessed);
    if (c.mustReport != kSimpleElimination) {
      EXPECT_TRUE(info.s().TechniquesUsed[c.mustReport]);
    }
    EXPECT_GE(info.s().DifficultyLevel, c.minLevel);
    EXPECT_LE(info.s().DifficultyLevel, c.maxLevel);
    if (c.lowerLevelThatFails) {
      EXPECT_FALSE(FinishesAtLevel(*puzzle, c.lowerLevelThatFails));
    }
    if (c.target.lesser) {
      EXPECT_FALSE(ExactGenerator().finishes(*puzzle, c.target.lesser));
    }
    // The same seed makes the same grid.
    EXPECT_EQ(ExactGenerator().make(c.target, Symmetry::None, seed), puzzle);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ExactTargets,
    ::testing::Values(
        TargetCase{"I", LevelTarget(1, true), kSimpleElimination, 1, 1, 0},
        TargetCase{"II", LevelTarget(2, true), kIsolatedCandidates, 2, 2, 1},
        TargetCase{"III", LevelTarget(3, true), kSimpleElimination, 3, 4, 2},
        TargetCase{"IV", LevelTarget(4, true), kSimpleElimination, 3, 6, 2},
        TargetCase{"pairs", NeedsTarget(kNakedPairs), kNakedPairs, 3, 6, 2},
        TargetCase{"alignedPairs", NeedsTarget(kAlignedPairs), kAlignedPairs, 4, 6, 2},
        TargetCase{"hiddenPairs", NeedsTarget(kHiddenPairs), kHiddenPairs, 5, 6, 2},
        TargetCase{"triples", NeedsTarget(kNakedTriples), kNakedTriples, 5, 6, 2},
        TargetCase{"hiddenTriples", NeedsTarget(kHiddenTriples), kHiddenTriples, 6, 6, 2},
        TargetCase{"minLevel5", MinLevelTarget(5), kSimpleElimination, 5, 6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the exact demand, a level only has to finish the grid, as the Fabrication tab's
// generator makes sure of; with a symmetry, the givens come in symmetric pairs.
TEST(ExactLevel, SymmetricGridsAreSymmetricWithOneSolution) {
  struct Case {
    Symmetry symmetry;
    int (*twin)(int row, int column);
  };
  const Case cases[] = {
      {Symmetry::Central, [](int r, int c) { return CellIndex(15 - r, 15 - c); }},
      {Symmetry::Mirror, [](int r, int c) { return CellIndex(r, 15 - c); }},
  };
  for (const Case& c : cases) {
    for (const auto& [level, exact] : {std::pair{2, false}, std::pair{4, true}}) {
      const auto puzzle = ExactGenerator().make(LevelTarget(level, exact), c.symmetry, 3);
      ASSERT_TRUE(puzzle);
      SCOPED_TRACE(*puzzle);
      EXPECT_EQ(testing::CountSolutions(*puzzle), 1);
      for (int i = 0; i < kCells; ++i)
        EXPECT_EQ((*puzzle)[i] != '0', (*puzzle)[c.twin(i / 16, i % 16)] != '0') << i;
      EXPECT_TRUE(IsSymmetric(*puzzle, c.symmetry));
      EXPECT_TRUE(FinishesAtLevel(*puzzle, level));
    }
  }
  const auto plain = ExactGenerator().make(LevelTarget(4, true), Symmetry::None, 3);
  EXPECT_FALSE(IsSymmetric(*plain, Symmetry::Central));
}

TEST(ExactLevel, AStopRequestEndsTheSearchWithoutAGrid) {
  int asked = 0;
  const auto puzzle = ExactGenerator().make(MinLevelTarget(6), Symmetry::None, 1,
                                            [&](const ExactProgress& progress) {
                                              EXPECT_GE(progress.attempt, 1);
                                              return ++asked < 50;
                                            });
  EXPECT_FALSE(puzzle);
  EXPECT_EQ(asked, 50);
}

TEST(ExactLevel, NamesOfTechniquesAndSymmetries) {
  EXPECT_EQ(TechniqueByName("hidden-pairs"), kHiddenPairs);
  EXPECT_EQ(TechniqueByName("aligned-pairs"), kAlignedPairs);
  EXPECT_FALSE(TechniqueByName("uniqueness"));
  EXPECT_FALSE(TechniqueByName(""));
  EXPECT_EQ(SymmetryByName("mirror"), Symmetry::Mirror);
  EXPECT_FALSE(SymmetryByName("diagonal"));
  // Central orbits pair every cell with another; mirror ones too (16 columns, no middle one).
  EXPECT_EQ(SymmetryOrbits(Symmetry::Central).size(), 128u);
  EXPECT_EQ(SymmetryOrbits(Symmetry::Mirror).size(), 128u);
  EXPECT_EQ(SymmetryOrbits(Symmetry::None).size(), 256u);
}

// A maker that draws from a small set, so that repeats happen: the series remakes them.
std::optional<std::string> FewGrids(std::uint64_t seed, const std::atomic<bool>&) {
  std::string g(kCells, '0');
  g[seed % 5] = '1';
  return g;
}

TEST(Series, TheSameSeedMakesTheSameDistinctSeriesWithAnyNumberOfThreads) {
  EXPECT_EQ(SeriesSeed(42, 0), 42u);
  EXPECT_NE(SeriesSeed(42, 1), SeriesSeed(42, 2));
  EXPECT_NE(SeriesSeed(42, 1, 1), SeriesSeed(42, 1));

  std::atomic<bool> stop{false};
  const auto one = MakeSeries(5, 1, 9, FewGrids, stop);
  const auto two = MakeSeries(5, 2, 9, FewGrids, stop);
  const auto four = MakeSeries(5, 4, 9, FewGrids, stop);
  ASSERT_EQ(one.size(), 5u);
  EXPECT_EQ(std::set<std::string>(one.begin(), one.end()).size(), 5u);
  EXPECT_EQ(one, two);
  EXPECT_EQ(one, four);

  GridMaker exact = [](std::uint64_t seed, const std::atomic<bool>& halt) {
    return ExactGenerator().make(LevelTarget(2, true), Symmetry::None, seed,
                                 [&](const ExactProgress&) { return !halt; });
  };
  int reports = 0;
  const auto grids = MakeSeries(3, 2, 7, exact, stop, [&](const SeriesProgress& p) {
    EXPECT_EQ(p.count, 3);
    ++reports;
  });
  ASSERT_EQ(grids.size(), 3u);
  EXPECT_EQ(grids[0], ExactGenerator().make(LevelTarget(2, true), Symmetry::None, 7));
  EXPECT_GE(reports, 1);
}

TEST(Series, AStoppedSeriesKeepsWhatItMade) {
  std::atomic<bool> stop{true};
  EXPECT_TRUE(MakeSeries(4, 2, 1, FewGrids, stop).empty());
}

}  // namespace
}  // namespace tavelo
