// Grids made for the second ladder: one solution, and what was asked for — a technique the
// cascade and the ladder below it cannot do without, or a rating within bounds.

#include "generator/LadderGrids.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavelo
