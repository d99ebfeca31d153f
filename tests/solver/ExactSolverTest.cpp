#include "solver/ExactSolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

std::vector<std::string> OwnPuzzles() {
  std::vector<std::string> puzzles;
  for (const char* name : {"own-givens110.txt", "own-givens100.txt", "own-givens160.txt"})
    for (const std::string& line : testing::OwnGrids(name)) puzzles.push_back(line);
  return puzzles;
}

// The search agrees with the independent dancing-links judge of the tests on our puzzles, and
// on the same puzzles with givens taken away until they have several solutions.
TEST(ExactSolver, AgreesWithTheIndependentJudge) {
  const auto puzzles = OwnPuzzles();
  ASSERT_FALSE(puzzles.empty());
  for (const std::string& puzzle : puzzles) {
    const ExactResult one = CountSolutions(puzzle);
    ASSERT_EQ(one.count, testing::CountSolutions(puzzle)) << puzzle;
    if (one.count == 1) {
      EXPECT_EQ(one.first, *testing::FirstSolution(puzzle));
      EXPECT_TRUE(testing::IsValidSolution(one.first));
    }
    std::string sparse = puzzle;
    for (int i = 0, removed = 0; i < 256 && removed < 40; i += 5)
      if (sparse[i] != '0') sparse[i] = '0', ++removed;
    EXPECT_EQ(CountSolutions(sparse).count, testing::CountSolutions(sparse)) << sparse;
  }
}

TEST(ExactSolver, EdgeCases) {
  const std::string empty(256, '0');
  EXPECT_EQ(CountSolutions(empty).count, 2);
  EXPECT_EQ(CountSolutions(empty, 1).count, 1);
  EXPECT_TRUE(testing::IsValidSolution(CountSolutions(empty, 1).first));

  std::string clash = empty;
  clash[0] = clash[5] = '7';  // twice in row 1
  EXPECT_EQ(CountSolutions(clash).count, 0);
  EXPECT_TRUE(CountSolutions(clash).first.empty());

  EXPECT_EQ(CountSolutions("123").count, 0);  // not a grid

  // A full valid grid: one solution, itself.
  const std::string solution = *testing::FirstSolution(OwnPuzzles().front());
  EXPECT_EQ(CountSolutions(solution).count, 1);
  EXPECT_EQ(CountSolutions(solution).first, solution);

  // A search asked to stop gives up and says so.
  const ExactResult stopped = CountSolutions(empty, 1000, [] { return true; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_LT(stopped.count, 1000);
  EXPECT_TRUE(CountSolutions(empty, 1000, {}, 50).stopped);
}

// Grids that look sound but have no solution: a puzzle with a wrong symbol in an empty cell,
// one that clashes with no given. The contradiction only shows deep in the search, through the
// look-ahead's trials, and both searches must find none.
TEST(ExactSolver, NoSolutionFoundDeepInTheSearch) {
  int checked = 0;
  for (const char* file : {"own-givens0.txt", "own-givens100.txt", "own-givens140.txt"})
    for (const std::string& puzzle : testing::OwnGrids(file)) {
      const std::string solution = *testing::FirstSolution(puzzle);
      std::string wrong = puzzle;
      // The first empty cell that can take a symbol other than its own without a clash.
      for (int cell = 0; cell < 256 && wrong == puzzle; ++cell) {
        if (puzzle[cell] != '0') continue;
        for (char symbol : std::string("123456789ABCDEFG")) {
          if (symbol == solution[cell]) continue;
          std::string trial = puzzle;
          trial[cell] = symbol;
          bool clash = false;
          for (int other = 0; other < 256 && !clash; ++other)
            clash = other != cell && puzzle[other] == symbol &&
                    (other / 16 == cell / 16 || other % 16 == cell % 16 ||
                     (other / 64 == cell / 64 && other % 16 / 4 == cell % 16 / 4));
          if (!clash) {
            wrong = trial;
            break;
          }
        }
      }
      ASSERT_NE(wrong, puzzle) << file;
      ASSERT_EQ(testing::CountSolutions(wrong), 0) << wrong;
      const ExactResult r = CountSolutions(wrong);
      EXPECT_EQ(r.count, 0) << wrong;
      EXPECT_TRUE(r.first.empty());
      EXPECT_FALSE(r.stopped);
      EXPECT_EQ(CountInFixedOrder(wrong).count, 0) << wrong;
      ++checked;
    }
  EXPECT_EQ(checked, 30);
}

// With several solutions the count stops at the limit, and what it gives is a solution of the
// grid; CountInFixedOrder keeps to its fixed order, which the generator's seeds depend on:
// the empty grid's completion in that order is pinned.
TEST(ExactSolver, SeveralSolutionsAndTheFixedOrder) {
  const std::string empty(256, '0');
  EXPECT_EQ(CountInFixedOrder(empty, 1).first,
            "123456789ABCDFEG9ABC1234FEDG56785678FEDG12349ABCFEDG9ABC5678123431427586B9FAECGDB9FA31"
            "42GCED75867586GCED3142B9FAGCEDB9FA7586314224136857AD9BFGCEAD9B2413EGCF68576857EGCF2413"
            "AD9BEGCFAD9B6857241343218765CBA9GEDFCBA94321DFGE87658765DFGE4321CBA9DFGECBA987654321");
  for (const std::string& puzzle : testing::OwnGrids("own-givens0.txt")) {
    std::string sparse = puzzle;
    for (int i = 0, seen = 0; i < 256; ++i)
      if (sparse[i] != '0' && ++seen % 3 == 0) sparse[i] = '0';
    for (int limit : {2, 5}) {
      const ExactResult r = CountSolutions(sparse, limit);
      EXPECT_EQ(r.count, limit) << sparse;
      EXPECT_TRUE(testing::IsValidSolution(r.first) && testing::KeepsGivens(sparse, r.first));
    }
    const ExactResult ordered = CountInFixedOrder(sparse, 1);
    EXPECT_EQ(ordered.count, 1);
    EXPECT_TRUE(testing::IsValidSolution(ordered.first) && testing::KeepsGivens(sparse, ordered.first));
    EXPECT_EQ(ordered.trials, 0u);  // no look-ahead
    // On a grid with one solution both give it.
    EXPECT_EQ(CountInFixedOrder(puzzle).first, CountSolutions(puzzle).first);
    EXPECT_EQ(CountInFixedOrder(puzzle).count, 1);
  }
}

// The bounds hold on a grid whose count is spent mostly in the look-ahead's trials: the budget
// and the callback count them with the guesses.
TEST(ExactSolver, TheLookAheadsTrialsAreBounded) {
  const std::string puzzle = testing::OwnGrids("own-givens0.txt").at(1);
  const ExactResult whole = CountSolutions(puzzle);
  ASSERT_EQ(whole.count, 1);
  ASSERT_FALSE(whole.stopped);
  ASSERT_GT(whole.trials, 1024u);
  ASSERT_LT(whole.nodes, 100u);
  const ExactResult bounded = CountSolutions(puzzle, 2, {}, 40);
  EXPECT_TRUE(bounded.stopped);
  EXPECT_LE(bounded.nodes + bounded.trials, 41u);
  int asked = 0;
  const ExactResult stopped = CountSolutions(puzzle, 2, [&] { return ++asked > 0; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(asked, 1);
}

// The public corpus, when it is beside the checkout: every puzzle has one solution, the stored
// one; a minimal puzzle with any one of its givens taken away has several.
TEST(ExactSolver, PublicCorpus) {
  const std::string dir = testing::PublicCorpusDir();
  if (dir.empty()) GTEST_SKIP() << "no public corpus";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".solutions.txt")) continue;
    const std::string base = name.substr(0, name.size() - std::string(".solutions.txt").size());
    const auto puzzles = testing::ReadLines(dir + "/" + base + ".txt");
    const auto solutions = testing::ReadLines(entry.path().string());
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size(); ++i, ++checked) {
      const std::string puzzle = puzzles[i].substr(0, 256);
      const ExactResult r = CountSolutions(puzzle);
      ASSERT_EQ(r.count, 1) << base << " line " << i + 1;
      ASSERT_EQ(r.first, solutions[i].substr(0, 256)) << base << " line " << i + 1;
      if (!base.starts_with("minimal-") || i >= 6) continue;
      for (int cell = 0; cell < 256; ++cell) {
        if (puzzle[cell] == '0') continue;
        std::string fewer = puzzle;
        fewer[cell] = '0';
        ASSERT_EQ(CountSolutions(fewer).count, 2) << base << " line " << i + 1 << " cell " << cell;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tavelo
