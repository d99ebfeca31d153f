#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavelo {

// The exact answer to "how many solutions has this grid?", independent of the techniques: a
// search over candidate masks with forced placements (a cell with one candidate, a symbol with
// one place in a unit) and the fewest-choices rule for guesses. The techniques explain a grid;
// this only knows whether it has none, one or several solutions, and the first one.
struct ExactResult {
  int count = 0;          // solutions found, never more than the limit asked for
  std::string first;      // the first solution (256 symbols), empty when none was found
  bool stopped = false;   // the search was abandoned: count is then a lower bound
  std::uint64_t nodes = 0;  // guesses tried, for benchmarks
};

// grid: 256 characters, a symbol of "123456789ABCDEFG" (a–g accepted) or anything else for an
// empty cell. Givens that clash give 0 solutions. `stop` is asked now and then (every few
// thousand guesses) and ends the search when it returns true; `maxNodes` (0: no bound) ends it
// after that many guesses, for callers that need an answer in bounded time.
ExactResult CountSolutions(std::string_view grid, int limit = 2,
                           const std::function<bool()>& stop = {}, std::uint64_t maxNodes = 0);

}  // namespace tavelo
