#pragma once
// Grids for the second ladder: a grid that needs one of its techniques (and none after it), or
// whose rating lies within bounds.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "generator/ExactLevel.h"
#include "solver/Step.h"

namespace tavelo {

struct LadderTarget {
  // The grid is finished by the cascade and the ladder up to this rung, and not without it.
  std::optional<Tech> needs;
  int minRating = 0;          // tenths of the scale, both included
  int maxRating = 1000;
};

// A search like the one for grids that need their level (ExactLevel.h): a random solution, its
// givens taken away (a symmetric set at a time) in random order, a removal kept only while the
// grid keeps one solution (the exact counter) and the cascade and the ladder (up to the
// technique asked for, or within the rating's upper bound) still finish it without guessing.
// The last grid of the thinning that the ladder without the technique cannot finish (or whose
// rating is within the bounds) is the one; when there is none, another solution is drawn.
// Nothing when `stop` became true.
std::optional<std::string> MakeLadderGrid(const LadderTarget& target, Symmetry symmetry,
                                          std::uint64_t seed, const std::atomic<bool>& stop);

}  // namespace tavelo
