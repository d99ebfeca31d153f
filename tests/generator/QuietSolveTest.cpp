// The generator runs thousands of solves per grid, all silent: simple elimination then takes a
// faster road than the step-by-step one. Both must leave the same grid.

#include <gtest/gtest.h>

#include "board/StepHandlers.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "solver/Techniques.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrids;
using testing::TestProgram;

std::string Describe(const Program& p) {
  std::string d;
  for (const Cell& c : p.grand.WorkGrid) {
    d += c.value ? c.value : '.';
    d += std::to_string(c.candidateCount);
    d += c.candidateString.view();
    d += ' ';
  }
  return d;
}

// A program whose simple eliminations are all shown, "Suite" answered at once.
void ShowEveryElimination(TestProgram& t) {
  t.selectStepByStep();
  t.screen.setChecked(Ctl::Elimination, true);
  t.answerSuiteAtOnce();
}

TEST(QuietSolve, SimpleEliminationLeavesTheGridTheShownStepsLeave) {
  int compared = 0;
  for (const char* file : {"own-givens200.txt", "own-givens140.txt", "own-givens0.txt"}) {
    const auto puzzles = OwnGrids(file);
    for (std::size_t n = 0; n < puzzles.size(); n += 3) {
      SCOPED_TRACE(std::string(file) + " #" + std::to_string(n));
      TestProgram quiet, shown;
      for (TestProgram* t : {&quiet, &shown}) {
        t->load(puzzles[n]);
        ResetCandidates(t->p);
      }
      ShowEveryElimination(shown);  // (loading a grid goes back to direct solving)
      EXPECT_EQ(Follow(quiet.p, EliminateSimple(SolvingOf(quiet.p))), Follow(shown.p, EliminateSimple(SolvingOf(shown.p))));
      EXPECT_FALSE(shown.screen.log.empty());
      EXPECT_EQ(quiet.p.state.TechniquesUsed, shown.p.state.TechniquesUsed);
      EXPECT_EQ(Describe(quiet.p), Describe(shown.p));

      // And through the whole cascade, isolated candidates calling elimination after each
      // placement.
      EXPECT_EQ(Follow(quiet.p, RunTechniques(SolvingOf(quiet.p), CurrentLimit(quiet.p))),
                Follow(shown.p, RunTechniques(SolvingOf(shown.p), CurrentLimit(shown.p))));
      EXPECT_EQ(quiet.p.state.TechniquesUsed, shown.p.state.TechniquesUsed);
      EXPECT_EQ(quiet.p.state.DifficultyLevel, shown.p.state.DifficultyLevel);
      EXPECT_EQ(Describe(quiet.p), Describe(shown.p));
      ++compared;
    }
  }
  EXPECT_GE(compared, 10);
}

TEST(QuietSolve, AStopRequestStillEndsEliminationAtTheFirstRemoval) {
  const std::string puzzle = OwnGrids("own-givens200.txt").front();
  TestProgram t;
  t.load(puzzle);
  ResetCandidates(t.p);
  t.p.state.StopSearch = true;
  EXPECT_FALSE(Follow(t.p, EliminateSimple(SolvingOf(t.p))));
  int removed = 0;
  for (const Cell& c : t.p.grand.WorkGrid) removed += c.candidateCount == 15 ? 1 : 0;
  EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace tavelo
