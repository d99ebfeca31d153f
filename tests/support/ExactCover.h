#pragma once
#include <array>
#include <optional>
#include <string>

namespace tavelo::testing {

// An independent exact-cover solver (dancing links) for 16 x 16 grids, to judge the program's
// results against: it knows nothing of the techniques.
// A grid is 256 characters: a symbol of "123456789ABCDEFG", or '0' / '.' for an empty cell.

// Number of solutions, counting no further than limit.
int CountSolutions(const std::string& grid, int limit = 2);
// The first solution found, if any.
std::optional<std::string> FirstSolution(const std::string& grid);
// True when the 256 characters are all symbols and no unit holds one twice.
bool IsValidSolution(const std::string& grid);
// True when every non-empty cell of the puzzle holds the same symbol in the grid.
bool KeepsGivens(const std::string& puzzle, const std::string& grid);

}  // namespace tavelo::testing
