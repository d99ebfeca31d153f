#pragma once
// Grids for the second ladder: a grid whose explanation needs one of its techniques and nothing
// harder, or whose rating lies within bounds.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "generator/ExactLevel.h"
#include "solver/Step.h"

namespace tavelo {

struct LadderTarget {
  // The grid's explanation (as explain gives it) uses this rung of the ladder, and no other
  // step weighs more than the rung's weight: it is the hardest technique the grid asks for,
  // tied at most with one of the same weight.
  std::optional<Tech> needs;
  int minRating = 0;          // tenths of the scale, both included
  int maxRating = 1000;
  // Full solutions thinned before the search gives up (0: no end but `stop`). Some targets are
  // never or almost never met: a rating no step weighs, a rung the cascade's harder sets always
  // come before.
  int maxAttempts = 0;
};

// A search like the one for grids that need their level (ExactLevel.h): a random solution, its
// givens taken away (a symmetric set at a time) in random order, a removal kept only while the
// grid keeps one solution (the exact counter) and the cascade and the ladder (up to the
// technique asked for) still finish it without a step heavier than the target allows: the
// rating's upper bound, or the technique's weight. The last grid of the thinning that is what
// was asked for (its rating within the bounds, or the technique used) is the one; when there is
// none, another solution is drawn. Nothing when `stop` became true or after `maxAttempts`
// solutions; `attempts`, when given, receives the solutions drawn.
std::optional<std::string> MakeLadderGrid(const LadderTarget& target, Symmetry symmetry,
                                          std::uint64_t seed, const std::atomic<bool>& stop,
                                          int* attempts = nullptr);

}  // namespace tavelo
