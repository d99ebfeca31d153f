// Grids that are hard for an exact search, made with the project's own generator and counter: a
// random solution of the generator, its givens taken away in random order as long as the
// counter finds one solution (a minimal grid), then, with --fewer, a descent that trades two
// givens for one (a cell of the solution added, two givens it makes redundant taken away) for as
// long as it finds such a trade. Fewer givens make a grid harder on the whole; among grids of the
// same size the counter's guesses tell which are hard for it.
//
//   tavelo-hard-grids --seed S --tries N [--jobs J] [--fewer]
//
// prints one line per try, in the order of the tries: the grid (256 characters, 0 for an empty
// cell), its number of givens, then for a count up to 2 the counter's guesses and its
// look-ahead's trials, and the guesses of the search in a fixed order (CountInFixedOrder, the
// counter before it looked ahead). Pick a set with sort; bench/data/README.md says how its sets
// were picked.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/MinimalGrid.h"
#include "generator/ExactLevel.h"
#include "generator/Series.h"
#include "solver/ExactSolver.h"

using tavelo::bench::Givens;
using tavelo::bench::Thin;
using tavelo::bench::TradeDown;

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  int tries = 1, jobs = 1;
  bool fewer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--fewer") {
      fewer = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::cerr << "usage: tavelo-hard-grids --seed S --tries N [--jobs J] [--fewer]\n";
      return 2;
    }
    const std::uint64_t value = std::stoull(argv[++i]);
    if (option == "--seed") seed = value;
    else if (option == "--tries") tries = static_cast<int>(value);
    else if (option == "--jobs") jobs = static_cast<int>(value);
    else {
      std::cerr << "usage: tavelo-hard-grids --seed S --tries N [--jobs J] [--fewer]\n";
      return 2;
    }
  }
  std::atomic<bool> stop{false};
  const tavelo::GridMaker make = [fewer](std::uint64_t s, const std::atomic<bool>&) {
    const std::string solution = tavelo::RandomSolutionGrid(s);
    std::mt19937_64 rng(s);
    std::vector<int> order(256);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::string grid = solution;
    Thin(grid, order);
    while (fewer && TradeDown(grid, solution, rng)) {
    }
    const tavelo::ExactResult r = tavelo::CountSolutions(grid);
    const tavelo::ExactResult plain = tavelo::CountInFixedOrder(grid);
    return std::optional<std::string>(grid + ' ' + std::to_string(Givens(grid)) + ' ' +
                                      std::to_string(r.nodes) + ' ' + std::to_string(r.trials) +
                                      ' ' + std::to_string(plain.nodes));
  };
  for (const std::string& line : tavelo::MakeSeries(tries, jobs, seed, make, stop))
    std::cout << line << '\n';
  return 0;
}
