// Minimal grids on which the second ladder, up to its nested forcing chains, stops: a random
// solution of the project's generator, its givens taken away in random order as long as the
// counter finds one solution (with --fewer, then traded two for one while it can), and the
// grid kept when its explanation up to the nested forcing chains does not finish it. The
// explanation is bounded at that rung, so the search finds the same grids whatever rungs the
// ladder gains above it.
//
//   tavelo-stuck-grids --seed S --tries N [--fewer] [--at-least RATING]
//
// tries the seeds S, S+1, … S+N-1 on one thread and prints each grid kept as soon as it is
// found: the grid (256 characters, 0 for an empty cell), its givens, its seed, the steps of the
// explanation, and "stuck" or its rating. With --at-least, the grids the explanation finishes
// with at least that rating (11.3) are kept too: where stuck grids are rare, the hardest there
// are. A line per try on standard error says how it went.

#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/MinimalGrid.h"
#include "generator/ExactLevel.h"
#include "solver/Explain.h"

namespace {

// The explanation up to the nested forcing chains, the grid known to have one solution.
tavelo::Explanation Stopped(const std::string& grid) {
  tavelo::ExplainOptions options;
  options.uniqueness = true;
  options.lastRung = tavelo::Tech::Nested;
  return tavelo::Explain(tavelo::Position::FromText(grid), options);
}

int Usage() {
  std::fprintf(stderr, "usage: tavelo-stuck-grids --seed S --tries N [--fewer] [--at-least RATING]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavelo;
  std::uint64_t seed = 1;
  std::uint64_t tries = 1;
  bool fewer = false;
  int atLeast = 1000;  // tenths: none
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--fewer") {
      fewer = true;
    } else if (i + 1 < argc && option == "--seed") {
      seed = std::stoull(argv[++i]);
    } else if (i + 1 < argc && option == "--at-least") {
      atLeast = static_cast<int>(std::stod(argv[++i]) * 10 + 0.5);
    } else if (i + 1 < argc && option == "--tries") {
      tries = std::stoull(argv[++i]);
    } else {
      return Usage();
    }
  }
  int kept = 0;
  for (std::uint64_t s = seed; s < seed + tries; ++s) {
    const double start = bench::CpuSeconds();
    const std::string solution = RandomSolutionGrid(s);
    std::mt19937_64 rng(s);
    std::vector<int> order(256);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::string grid = solution;
    bench::Thin(grid, order);
    double made = bench::CpuSeconds();
    Explanation e = Stopped(grid);
    // Fewer givens make a grid harder on the whole: the grid is traded down, two givens for
    // one, and judged again after each trade.
    int trades = 0;
    while (fewer && e.finished && bench::TradeDown(grid, solution, rng)) {
      ++trades;
      made = bench::CpuSeconds();
      e = Stopped(grid);
      std::fprintf(stderr, "  trade %d: %d givens, %s\n", trades, bench::Givens(grid),
                   e.finished ? ("rated " + RatingText(e.rating)).c_str() : "stuck");
    }
    const double explained = bench::CpuSeconds();
    if (!e.finished || e.rating >= atLeast) {
      ++kept;
      std::printf("%s %d %llu %zu %s\n", grid.c_str(), bench::Givens(grid),
                  static_cast<unsigned long long>(s), e.steps.size(),
                  e.finished ? RatingText(e.rating).c_str() : "stuck");
      std::fflush(stdout);
    }
    std::fprintf(stderr, "seed %llu: %d givens (%d trades), made in %.1f s, %s in %.1f s (%d kept)\n",
                 static_cast<unsigned long long>(s), bench::Givens(grid), trades, made - start,
                 e.finished ? ("rated " + RatingText(e.rating)).c_str() : "stuck",
                 explained - made, kept);
  }
  return 0;
}
