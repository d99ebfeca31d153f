#include "generator/LadderGrids.h"

#include <algorithm>
#include <array>
#include <random>

#include "solver/ExactSolver.h"
#include "solver/Explain.h"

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

}  // namespace

std::optional<std::string> MakeLadderGrid(const LadderTarget& target, Symmetry symmetry,
                                          std::uint64_t seed, const std::atomic<bool>& stop) {
  std::mt19937_64 random(seed);
  std::vector<std::vector<int>> orbits = SymmetryOrbits(symmetry);
  // A removal that leaves several solutions is seen at once by the exact counter; only grids
  // with one solution are explained, the uniqueness patterns allowed as on any such grid.
  ExplainOptions options;
  options.uniqueness = true;
  options.lastRung = target.needs;
  // Without the technique: the ladder up to the rung before it (none of it for the first).
  ExplainOptions lesser = options;
  if (target.needs) {
    const auto rows = LadderRows();
    std::size_t i = 0;
    while (i < rows.size() && rows[i].id != *target.needs) ++i;
    if (i == 0) lesser.ladder = false;
    else lesser.lastRung = rows[i - 1].id;
  }
  auto explain = [&](const std::string& grid, const ExplainOptions& o) {
    return Explain(Position::FromText(grid), o);
  };
  while (!stop) {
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
        const Explanation e = explain(grid, options);
        keep = e.finished && e.rating <= target.maxRating;
        if (keep && e.rating >= target.minRating &&
            (!target.needs || !explain(grid, lesser).finished))
          last = grid;
      }
      if (!keep)
        for (std::size_t k = 0; k < orbit.size(); ++k) grid[orbit[k]] = kept[k];
    }
    if (last) return last;
  }
  return std::nullopt;
}

}  // namespace tavelo
