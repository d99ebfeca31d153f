#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavelo {

// The exact answer to "how many solutions has this grid?", independent of the techniques: a
// search over candidate masks with forced placements (a cell with one candidate, a symbol with
// one place in a unit), locked candidates, and a look-ahead before every guess. The techniques
// explain a grid; this only knows whether it has none, one or several solutions, and one of them.
struct ExactResult {
  int count = 0;          // solutions found, never more than the limit asked for
  std::string first;      // the first solution found (256 symbols), empty when none was found
  bool stopped = false;   // the search was abandoned: count is then a lower bound
  std::uint64_t nodes = 0;   // guesses tried, for benchmarks
  std::uint64_t trials = 0;  // placements the look-ahead tried on a copy, for benchmarks
};

// grid: 256 characters, a symbol of "123456789ABCDEFG" (a–g accepted) or anything else for an
// empty cell. Givens that clash give 0 solutions. `stop` is asked now and then (every thousand
// guesses and trials) and ends the search when it returns true; `maxNodes` (0: no bound) ends it
// after that many guesses and trials together, for callers that need an answer in bounded time
// (a guess or a trial costs a few microseconds).
//
// With one solution, `first` is that solution. With several, it is whichever the search met
// first: CountInFixedOrder(grid, 1) gives one that stays the same from version to version.
ExactResult CountSolutions(std::string_view grid, int limit = 2,
                           const std::function<bool()>& stop = {}, std::uint64_t maxNodes = 0);

// The same count in a fixed order, the counter's before it looked ahead: a guess on the
// constraint with the fewest ways left, its ways in order, with nothing tried beforehand. With
// limit 1 it gives the first completion of the givens in that order, which stays the same from
// version to version: the generator draws its random solutions with it (a seed makes the grids
// it always made), and `tavelo-cli count` shows it for a grid with several solutions. `stop` and
// `maxNodes` as above (there are only guesses). Much slower on hard grids.
ExactResult CountInFixedOrder(std::string_view grid, int limit = 2,
                              const std::function<bool()>& stop = {}, std::uint64_t maxNodes = 0);

}  // namespace tavelo
