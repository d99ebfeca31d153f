#include "generator/LadderGrids.h"

#include <algorithm>
#include <array>
#include <climits>
#include <random>

#include "solver/ExactSolver.h"
#include "solver/Explain.h"
#include "solver/Ladder.h"

namespace tavelo {

namespace {

// A complete grid: the four regions of the diagonal drawn (they share no unit), the rest
// completed by the exact counter, then the symbols renamed at random.
std::string RandomSolution(std::mt19937_64& random) {
  for (;;) {
    std::string grid(kCells, '0');
    for (int region : {0, 5, 10, 15}) {
      std::array<char, 16> symbols;
      for (int k = 0; k < 16; ++k) symbols[k] = SymbolAlphabet[k];
      std::shuffle(symbols.begin(), symbols.end(), random);
      for (int pos = 0; pos < 16; ++pos) grid[UnitCell(UnitKind::Region, region, pos)] = symbols[pos];
    }
    const ExactResult filled = CountSolutions(grid, 1, {}, 200000);
    if (filled.count != 1) continue;
    std::array<char, 16> rename;
    for (int k = 0; k < 16; ++k) rename[k] = SymbolAlphabet[k];
    std::shuffle(rename.begin(), rename.end(), random);
    std::string solution = filled.first;
    for (char& c : solution) c = rename[IndexOfSymbol(c) - 1];
    return solution;
  }
}

// Whether the explanation of a grid the thinning may keep takes this step: nothing heavier than
// the rating's upper bound, or than the technique asked for (its own steps, which weigh more
// when they are long chains, always).
bool Admitted(const Step& step, const LadderTarget& target) {
  if (target.needs)
    return step.technique == *target.needs || step.weight <= TechWeight(*target.needs);
  return step.weight <= target.maxRating;
}

// Whether a grid the thinning keeps is one asked for: its rating within the bounds, or the
// technique used — then the ladder without it could not finish the grid, stuck where the
// explanation takes it.
bool Wanted(const Explanation& e, const LadderTarget& target) {
  if (!target.needs) return e.rating >= target.minRating;
  return std::any_of(e.steps.begin(), e.steps.end(),
                     [&](const Step& s) { return s.technique == *target.needs; });
}

}  // namespace

std::optional<std::string> MakeLadderGrid(const LadderTarget& target, Symmetry symmetry,
                                          std::uint64_t seed, const std::atomic<bool>& stop,
                                          int* attempts) {
  std::mt19937_64 random(seed);
  std::vector<std::vector<int>> orbits = SymmetryOrbits(symmetry);
  // A removal that leaves several solutions is seen at once by the exact counter; only grids
  // with one solution are explained, the uniqueness patterns allowed as on any such grid, as
  // explain and rate do. The ladder up to the rung asked for explains a grid as the whole
  // ladder does whenever it finishes it: each stuck position takes the easiest rung that works.
  ExplainOptions options;
  options.uniqueness = true;
  options.lastRung = target.needs;
  options.admits = [&](const Step& step) { return Admitted(step, target); };
  // The deeper nested chains only for a target beyond the nested ones: they cost seconds a try.
  options.deeper = target.needs ? TechWeight(*target.needs) > TechWeight(Tech::Nested)
                                : target.maxRating > TechWeight(Tech::Nested) + LengthBonus(INT_MAX);
  int drawn = 0;
  if (attempts) *attempts = 0;
  while (!stop && (target.maxAttempts == 0 || drawn < target.maxAttempts)) {
    ++drawn;
    if (attempts) *attempts = drawn;
    std::string grid = RandomSolution(random);
    std::shuffle(orbits.begin(), orbits.end(), random);
    // The last grid of the thinning that was what the target asks: further removals may make
    // it need something else.
    std::optional<std::string> last;
    for (const std::vector<int>& orbit : orbits) {
      if (stop) return std::nullopt;
      std::array<char, 2> kept{};
      for (std::size_t k = 0; k < orbit.size(); ++k) kept[k] = grid[orbit[k]], grid[orbit[k]] = '0';
      bool keep = CountSolutions(grid, 2, {}, 200000).count == 1;
      if (keep) {
        const Explanation e = Explain(Position::FromText(grid), options);
        keep = e.finished;
        if (keep && Wanted(e, target)) last = grid;
      }
      if (!keep)
        for (std::size_t k = 0; k < orbit.size(); ++k) grid[orbit[k]] = kept[k];
    }
    if (last) return last;
  }
  return std::nullopt;
}

}  // namespace tavelo
