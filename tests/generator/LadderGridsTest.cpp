// Grids made for the second ladder: one solution, and what was asked for — a technique the
// cascade and the ladder below it cannot do without, or a rating within bounds.

#include "generator/LadderGrids.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "generator/ExactLevel.h"
#include "solver/ExactSolver.h"
#include "solver/Explain.h"
#include "solver/Ladder.h"

namespace tavelo {
namespace {

Explanation Explained(const std::string& grid, std::optional<Tech> last = std::nullopt,
                      bool ladder = true) {
  ExplainOptions o;
  o.uniqueness = true;
  o.lastRung = last;
  o.ladder = ladder;
  return Explain(Position::FromText(grid), o);
}

TEST(LadderGrids, ATechniqueTheGridCannotDoWithout) {
  // XY-chains: the cascade and the rungs below cannot finish the grid; with them it is.
  LadderTarget target;
  target.needs = Tech::XYChain;
  std::atomic<bool> stop{false};
  const std::optional<std::string> grid = MakeLadderGrid(target, Symmetry::None, 1, stop);
  ASSERT_TRUE(grid);
  EXPECT_EQ(CountSolutions(*grid).count, 1);
  const auto rows = LadderRows();
  std::size_t i = 0;
  while (rows[i].id != Tech::XYChain) ++i;
  EXPECT_FALSE(Explained(*grid, rows[i - 1].id).finished);
  const Explanation e = Explained(*grid, Tech::XYChain);
  ASSERT_TRUE(e.finished);
  bool used = false;
  for (const Step& s : e.steps) used = used || s.technique == Tech::XYChain;
  EXPECT_TRUE(used);
  // And the hardest of the whole explanation: no step weighs more than its heaviest chain.
  const Explanation whole = Explained(*grid);
  ASSERT_TRUE(whole.finished);
  int own = 0, other = 0;
  for (const Step& s : whole.steps) {
    int& heaviest = s.technique == Tech::XYChain ? own : other;
    heaviest = std::max(heaviest, s.weight);
  }
  EXPECT_GT(own, 0);
  EXPECT_LE(other, own);
}

TEST(LadderGrids, ARatingWithinBounds) {
  LadderTarget target;
  target.minRating = 20;
  target.maxRating = 23;
  std::atomic<bool> stop{false};
  const std::optional<std::string> grid = MakeLadderGrid(target, Symmetry::Central, 5, stop);
  ASSERT_TRUE(grid);
  EXPECT_TRUE(IsSymmetric(*grid, Symmetry::Central));
  const Explanation e = Explained(*grid);
  ASSERT_TRUE(e.finished);
  EXPECT_GE(e.rating, 20);
  EXPECT_LE(e.rating, 23);
  // The same seed, the same grid; asked to stop, the search gives nothing.
  EXPECT_EQ(MakeLadderGrid(target, Symmetry::Central, 5, stop), grid);
  stop = true;
  EXPECT_FALSE(MakeLadderGrid(target, Symmetry::None, 5, stop));
}

// A target no grid meets (no step weighs 1.1) ends after the solutions it may draw.
TEST(LadderGrids, TheSearchEndsAfterItsAttempts) {
  LadderTarget target;
  target.minRating = target.maxRating = 11;
  target.maxAttempts = 2;
  std::atomic<bool> stop{false};
  int attempts = 0;
  EXPECT_FALSE(MakeLadderGrid(target, Symmetry::None, 3, stop, &attempts));
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(stop);
}

}  // namespace
}  // namespace tavelo
