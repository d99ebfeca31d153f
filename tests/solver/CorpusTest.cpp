// Whole solves over corpora of valid puzzles: the program may fail to finish a grid, but it
// must never turn a valid puzzle into a wrong grid, and the level it reports must be that of
// the hardest technique that fired.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "board/SolveHandlers.h"
#include "board/HintHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

// The level each technique raises a solve to, in the cascade's order.
constexpr int kRaisesTo[10] = {1, 2, 3, 4, 5, 5, 6, 6, 1, 1};

int HardestLevel(const State& s) {
  int level = 1;
  for (int k = 0; k < 10; ++k)
    if (s.TechniquesUsed[k]) level = std::max(level, kRaisesTo[k]);
  return level;
}

std::string LevelText(int level) { return level >= 5 ? "4+" : std::to_string(level); }

struct Tally {
  int solvedByCascade = 0, solvedByGuess = 0, stuck = 0;
  std::array<int, 10> used{};
};

// Solves the puzzle as "Résoudre" does and checks the outcome against its one solution.
void CheckSolve(const std::string& name, const std::string& puzzle, const std::string& solution,
                Tally& tally, bool stepByStep = false) {
  SCOPED_TRACE(name);
  TestProgram t;
  t.load(puzzle);
  if (stepByStep) {
    t.selectStepByStep();
    Button1Click(t.p);
    t.answerSuiteAtOnce();
  }
  Go(t.p);
  const State& s = t.p.state;
  const std::vector<std::string>& messages = t.screen.messages;
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), kMsgImpossible), 0)
      << "a valid puzzle was reported impossible";
  const std::string grid = t.grid();
  const bool guessed = std::find(messages.begin(), messages.end(), kMsgGuessing) != messages.end();
  if (grid.find('0') == std::string::npos) {
    EXPECT_TRUE(testing::IsValidSolution(grid)) << grid;
    EXPECT_TRUE(testing::KeepsGivens(puzzle, grid)) << grid;
    EXPECT_EQ(grid, solution);
    if (guessed) {
      EXPECT_EQ(messages.back(), kMsgBingo);
      ++tally.solvedByGuess;
    } else {
      // The report names the level of the hardest technique used.
      const std::string level = "\nNiveau " + LevelText(HardestLevel(s));
      EXPECT_TRUE(messages.back().ends_with(level)) << messages.back();
      ++tally.solvedByCascade;
    }
  } else {
    // Every puzzle here has one solution: after the driver's own message, the exact count says
    // so and offers the solution (declined by the headless screen).
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], kMsgNoGuess);
    EXPECT_EQ(messages.back(), kMsgOneSolution);
    // What the cascade did find is right.
    for (int i = 0; i < 256; ++i) {
      if (grid[i] == '0') continue;
      EXPECT_EQ(grid[i], solution[i]) << "cell " << i;
    }
    ++tally.stuck;
  }
  EXPECT_EQ(s.DifficultyLevel, HardestLevel(s));
  for (int k = 0; k < 10; ++k) tally.used[k] += s.TechniquesUsed[k];
}

void Print(const std::string& what, const Tally& t) {
  std::cout << "  " << what << ": " << t.solvedByCascade << " solved by the techniques, "
            << t.solvedByGuess << " with a guess, " << t.stuck << " stuck; techniques used:";
  for (int k = 0; k < 10; ++k) std::cout << ' ' << t.used[k];
  std::cout << '\n';
}

TEST(Corpus, OwnPuzzlesOfEveryLevel) {
  Tally tally;
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TAVELO_SOURCE_DIR) + "/tests/grids"))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 6u);
  for (const std::string& file : files) {
    const auto puzzles = testing::OwnGrids(file);
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      ASSERT_EQ(testing::CountSolutions(puzzles[i]), 1) << file << ":" << i;
      const std::string solution = *testing::FirstSolution(puzzles[i]);
      CheckSolve(file + ":" + std::to_string(i), puzzles[i], solution, tally);
    }
  }
  Print("own puzzles", tally);
}

TEST(Corpus, StepByStepEndsWhereTheDirectSolveEnds) {
  // The same checks with every step shown and released at once.
  Tally tally;
  for (const char* file : {"own-givens100.txt", "own-givens110.txt"}) {
    const auto puzzles = testing::OwnGrids(file);
    for (std::size_t i = 0; i < puzzles.size(); ++i)
      CheckSolve(std::string(file) + ":" + std::to_string(i), puzzles[i],
                 *testing::FirstSolution(puzzles[i]), tally, true);
  }
  Print("step by step", tally);
}

class PublicCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(PublicCorpus, SolvesCheckedAgainstTheSolutions) {
  const std::string dir = testing::PublicCorpusDir();
  if (dir.empty()) GTEST_SKIP() << "no public corpus beside the checkout";
  const std::string name = GetParam();
  const auto puzzles = testing::ReadLines(dir + "/" + name + ".txt");
  const auto solutions = testing::ReadLines(dir + "/" + name + ".solutions.txt");
  ASSERT_FALSE(puzzles.empty());
  ASSERT_EQ(puzzles.size(), solutions.size());
  Tally tally;
  for (std::size_t i = 0; i < puzzles.size(); ++i)
    CheckSolve(name + ":" + std::to_string(i), puzzles[i], solutions[i], tally);
  Print(name, tally);
}

INSTANTIATE_TEST_SUITE_P(Files, PublicCorpus,
                         ::testing::Values("janko-trivial", "janko-basic", "janko-intermediate",
                                           "janko-advanced", "janko-extreme", "goomii-trivial",
                                           "goomii-basic", "goomii-intermediate",
                                           "goomii-advanced", "goomii-extreme",
                                           "goomii-unreasonable", "minimal-extreme",
                                           "minimal-unreasonable"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

}  // namespace
}  // namespace tavelo
