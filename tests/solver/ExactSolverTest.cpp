#include "solver/ExactSolver.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavelo
