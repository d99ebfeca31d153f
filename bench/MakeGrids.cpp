// Makes the project's own 16 x 16 puzzles: a solution grid shuffled from a pattern by the
// moves that keep a grid valid, then givens taken away in random order as long as the puzzle
// keeps a single solution. Fewer givens left, harder puzzle, on the whole.
//
//   tavelo-make-grids --seed S --count N --givens G
// prints N puzzles (one line of 256 characters each, 0 for an empty cell), each with no more
// than G givens, or minimal when no removal keeps it unique before that.

#include <algorithm>
#include <array>
#include <iostream>
#include <numeric>
#include <random>
#include <string>

#include "tests/support/ExactCover.h"

namespace {

const char kSymbols[] = "123456789ABCDEFG";

std::string ShuffledSolution(std::mt19937& rng) {
  // Pattern grid, then: symbols relabelled, rows shuffled within bands and bands shuffled,
  // the same for columns and stacks, and a transposition half of the time.
  std::array<int, 16> symbol, rows, columns;
  std::iota(symbol.begin(), symbol.end(), 0);
  std::shuffle(symbol.begin(), symbol.end(), rng);
  auto lines = [&](std::array<int, 16>& order) {
    std::array<int, 4> bands = {0, 1, 2, 3};
    std::shuffle(bands.begin(), bands.end(), rng);
    for (int b = 0; b < 4; ++b) {
      std::array<int, 4> inside = {0, 1, 2, 3};
      std::shuffle(inside.begin(), inside.end(), rng);
      for (int i = 0; i < 4; ++i) order[4 * b + i] = 4 * bands[b] + inside[i];
    }
  };
  lines(rows);
  lines(columns);
  const bool transpose = rng() % 2;
  std::string grid(256, '0');
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const int pr = rows[r], pc = columns[c];
      const int v = (4 * (pr % 4) + pr / 4 + pc) % 16;
      grid[transpose ? 16 * c + r : 16 * r + c] = kSymbols[symbol[v]];
    }
  }
  return grid;
}

std::string MakePuzzle(std::mt19937& rng, int maxGivens) {
  std::string puzzle = ShuffledSolution(rng);
  std::array<int, 256> order;
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  int givens = 256;
  for (int cell : order) {
    if (givens <= maxGivens) break;
    const char kept = puzzle[cell];
    puzzle[cell] = '0';
    if (tavelo::testing::CountSolutions(puzzle, 2) == 1) {
      --givens;
    } else {
      puzzle[cell] = kept;
    }
  }
  return puzzle;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned seed = 1;
  int count = 1, givens = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::stoi(argv[i + 1]);
    if (option == "--seed") seed = static_cast<unsigned>(value);
    else if (option == "--count") count = value;
    else if (option == "--givens") givens = value;
    else {
      std::cerr << "usage: tavelo-make-grids --seed S --count N --givens G\n";
      return 2;
    }
  }
  std::mt19937 rng(seed);
  for (int n = 0; n < count; ++n) std::cout << MakePuzzle(rng, givens) << '\n';
  return 0;
}
