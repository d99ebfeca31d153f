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
