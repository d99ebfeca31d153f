#pragma once
// Minimal grids made with the project's own generator and counter: a random solution's givens
// taken away in a given order as long as the counter finds one solution, and a descent that
// trades two givens for one. Shared by the benches that look for hard grids.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "solver/ExactSolver.h"

namespace tavelo::bench {

inline bool Unique(const std::string& grid) {
  // A count that runs out of guesses keeps the given: the grid stays proved unique.
  const ExactResult r = CountSolutions(grid, 2, {}, 2'000'000);
  return !r.stopped && r.count == 1;
}

inline int Givens(const std::string& grid) {
  return static_cast<int>(std::count_if(grid.begin(), grid.end(), [](char c) { return c != '0'; }));
}

// Takes givens away in the order given while the grid keeps one solution.
inline void Thin(std::string& grid, const std::vector<int>& order) {
  for (int cell : order) {
    if (grid[cell] == '0') continue;
    const char kept = grid[cell];
    grid[cell] = '0';
    if (!Unique(grid)) grid[cell] = kept;
  }
}

// One trade of two givens for one: a cell of the solution is added, then two givens that the
// grid no longer needs are taken away. True when one was found (the grid then has one given
// fewer, and is thinned again to a minimal grid).
inline bool TradeDown(std::string& grid, const std::string& solution, std::mt19937_64& rng) {
  std::vector<int> empty, given;
  for (int i = 0; i < 256; ++i) (grid[i] == '0' ? empty : given).push_back(i);
  std::shuffle(empty.begin(), empty.end(), rng);
  std::shuffle(given.begin(), given.end(), rng);
  for (int added : empty) {
    std::string more = grid;
    more[added] = solution[added];
    std::vector<int> redundant;
    for (int g : given) {
      more[g] = '0';
      if (Unique(more)) redundant.push_back(g);
      more[g] = solution[g];
    }
    for (std::size_t a = 0; a < redundant.size(); ++a) {
      std::string fewer = more;
      fewer[redundant[a]] = '0';
      for (std::size_t b = a + 1; b < redundant.size(); ++b) {
        fewer[redundant[b]] = '0';
        if (Unique(fewer)) {
          grid = fewer;
          Thin(grid, given);
          return true;
        }
        fewer[redundant[b]] = solution[redundant[b]];
      }
    }
  }
  return false;
}

}  // namespace tavelo::bench
