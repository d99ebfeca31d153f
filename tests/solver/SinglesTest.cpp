// The singles of the player's position, against a plain literal search on our grids, and what
// stops them from being placed.

#include "solver/Singles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/GridOperations.h"
#include "solver/ExactSolver.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

// The 16 symbols in their order, used both for candidate lists and for the unit scans.
constexpr std::string_view kSymbols = "123456789ABCDEFG";

// The singles written out the long way: for each empty cell the symbols its row, column and
// region leave; a cell left one of them, and a symbol left one place in a row, column or region.
struct LiteralSingles {
  // Cell to placed symbol; naked and hidden count the placements made by each search.
  std::map<int, char> placed;
  int naked = 0, hidden = 0;
};
LiteralSingles Literally(const std::string& grid) {
  // Two cells see each other when they share a row, a column, or a 4x4 region, found by integer
  // division of row and column by 4.
  auto sees = [](int a, int b) {
    const int ra = a / 16, ca = a % 16, rb = b / 16, cb = b % 16;
    return ra == rb || ca == cb || (ra / 4 == rb / 4 && ca / 4 == cb / 4);
  };
  // A cell's candidates are the symbols that no other cell it sees holds, found by scanning all
  // 256 cells for each symbol.
  auto candidates = [&](int cell) {
    std::string left;
    for (char s : kSymbols) {
      bool taken = false;
      for (int other = 0; other < 256; ++other)
        if (other != cell && sees(cell, other) && grid[other] == s) taken = true;
      if (!taken) left += s;
    }
    return left;
  };
  std::array<std::string, 256> left;
  for (int cell = 0; cell < 256; ++cell)
    if (grid[cell] == '0') left[cell] = candidates(cell);
  LiteralSingles r;
  for (int cell = 0; cell < 256; ++cell)
    if (grid[cell] == '0' && left[cell].size() == 1) {
      r.placed[cell] = left[cell][0];
      ++r.naked;
    }
  // Units by their cells' coordinates: 16 rows, 16 columns, 16 regions.
  for (int kind = 0; kind < 3; ++kind)
    for (int u = 0; u < 16; ++u) {
      std::vector<int> cells;
      for (int cell = 0; cell < 256; ++cell) {
        const int r0 = cell / 16, c0 = cell % 16;
        // Region number is (row / 4) * 4 + column / 4; cell 100 (row 6, column 4) lies in region
        // 5.
        if ((kind == 0 && r0 == u) || (kind == 1 && c0 == u) ||
            (kind == 2 && (r0 / 4) * 4 + c0 / 4 == u))
          cells.push_back(cell);
      }
      for (char s : kSymbols) {
        int places = 0, where = -1;
        bool there = false;
        for (int cell : cells) {
          if (grid[cell] == s) there = true;
          if (grid[cell] == '0' && left[cell].find(s) != std::string::npos) {
            ++places;
            where = cell;
          }
        }
        // A symbol already in the unit, with more or fewer than one place, or whose cell is
        // already taken is skipped, so each cell is placed and counted once and naked singles take
        // precedence.
        if (there || places != 1 || r.placed.count(where)) continue;
        r.placed[where] = s;
        ++r.hidden;
      }
    }
  return r;
}

TEST(Singles, AreTheLiteralSearchesOnesAndTheSolutionsOnOurGrids) {
  int hiddenAlone = 0, rounds = 0;
  // Three grid files, two lines of each, and up to 40 rounds per grid.
  for (const char* file : {"own-givens160.txt", "own-givens125.txt", "own-givens110.txt"}) {
    for (int line = 0; line < 2; ++line) {
      SCOPED_TRACE(std::string(file) + " line " + std::to_string(line + 1));
      const std::string puzzle = testing::OwnGrid(file, line);
      const std::string solution = CountSolutions(puzzle).first;
      // The player's entries start all '0', so the first round sees the givens alone.
      PlayerPosition position{puzzle, std::string(256, '0'), {}, {}};
      // Singles placed round after round, each round checked against the literal search.
      for (int round = 0; round < 40; ++round) {
        std::string grid = puzzle;
        // The grid of a round is the givens with the player's entries laid over them.
        for (int i = 0; i < 256; ++i)
          if (position.entries[i] != '0') grid[i] = position.entries[i];
        const Singles found = FindSingles(position, solution);
        const LiteralSingles expected = Literally(grid);
        if (grid.find('0') == std::string::npos) {
          EXPECT_EQ(found.kind, Singles::Kind::Complete);
          break;
        }
        if (expected.placed.empty()) {
          EXPECT_EQ(found.kind, Singles::Kind::None);
          break;
        }
        ++rounds;
        ASSERT_EQ(found.kind, Singles::Kind::Found);
        // Put into a map so the order of found.placed does not matter; two entries for the same
        // cell would collapse into one.
        const std::map<int, char> placed(found.placed.begin(), found.placed.end());
        EXPECT_EQ(placed, expected.placed);
        EXPECT_EQ(found.naked, expected.naked);
        EXPECT_EQ(found.hidden, expected.hidden);
        hiddenAlone += found.hidden;
        for (const auto& [cell, symbol] : found.placed) {
          EXPECT_EQ(symbol, solution[cell]) << "cell " << cell;
          position.entries[cell] = symbol;
        }
        // Stopping at the first failing round keeps later rounds from piling up failures that only
        // follow from it.
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // The grids must give more than 10 productive rounds, and at least one hidden single along the
  // way.
  EXPECT_GT(rounds, 10);
  EXPECT_GT(hiddenAlone, 0) << "no hidden single was ever the only way to a cell";
}

TEST(Singles, ThePlayersSmallPrintIsWhatTheySee) {
  const std::string puzzle = testing::OwnGrid("own-givens110.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  PlayerPosition position{puzzle, std::string(256, '0'), {}, {}};
  const Singles before = FindSingles(position, solution);
  // An open cell that is no single of the board, whose pencil marks hold the solution's symbol
  // alone: it is one now.
  int cell = 0;
  // Walks to the first empty cell of the puzzle that is not already among the singles.
  while (puzzle[cell] != '0' ||
         std::any_of(before.placed.begin(), before.placed.end(),
                     [&](const auto& single) { return single.first == cell; }))
    ++cell;
  // Pencil marks holding only the solution's symbol make that cell a naked single.
  position.shown[cell] = SymbolBit(solution[cell]);
  const Singles after = FindSingles(position, solution);
  ASSERT_EQ(after.kind, Singles::Kind::Found);
  EXPECT_EQ(after.naked, before.naked + 1);
  EXPECT_NE(std::find(after.placed.begin(), after.placed.end(),
                      std::pair<int, char>(cell, solution[cell])),
            after.placed.end());
}

// Positions where nothing is placed, and why.
struct Refusal {
  const char* name;
  // Changes the position and the known solution before FindSingles runs.
  std::function<void(const std::string& solution, PlayerPosition&, std::string& known)> make;
  Singles::Kind kind;
  std::vector<int> cells;
};

class SinglesRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(SinglesRefused, NothingIsPlaced) {
  const std::string solution = testing::PatternSolution();
  // The solution less two cells of the first row: two plain singles.
  std::string givens = solution;
  // Only cells 0 and 1 are open, each with one symbol left.
  givens[0] = givens[1] = '0';
  PlayerPosition position{givens, std::string(256, '0'), {}, {}};
  std::string known = solution;
  GetParam().make(solution, position, known);
  const Singles found = FindSingles(position, known);
  EXPECT_EQ(found.kind, GetParam().kind);
  EXPECT_TRUE(found.placed.empty());
  EXPECT_EQ(found.cells, GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SinglesRefused,
    ::testing::Values(
        Refusal{"AWrongSymbol",
                [](const std::string& s, PlayerPosition& p, std::string&) { p.entries[0] = s[1]; },
                Singles::Kind::Wrong,
                {}},
        // The same position with its solution unknown: the other cell has no symbol left.
        Refusal{"AContradiction",
                [](const std::string& s, PlayerPosition& p, std::string& known) {
                  // Cell 0 takes cell 1's symbol, and cell 1's only candidate was that symbol.
                  p.entries[0] = s[1];
                  known.clear();
                },
                Singles::Kind::Contradiction,
                {}},
        Refusal{"ASymbolOverAGiven",
                [](const std::string& s, PlayerPosition& p, std::string&) { p.entries[5] = s[6]; },
                Singles::Kind::AgainstGiven,
                {5}},
        Refusal{"PencilMarksWithoutTheSolutionsSymbol",
                [](const std::string& s, PlayerPosition& p, std::string&) {
                  // Cell 1's marks hold only cell 0's symbol, not its own.
                  p.shown[1] = SymbolBit(s[0]);
                },
                Singles::Kind::WrongMarks,
                {1}},
        Refusal{"AFullBoard",
                [](const std::string& s, PlayerPosition& p, std::string&) {
                  // Filling both open cells correctly leaves the grid complete.
                  p.entries[0] = s[0];
                  p.entries[1] = s[1];
                },
                Singles::Kind::Complete,
                {}},
        Refusal{"AnEmptyBoard",
                [](const std::string&, PlayerPosition& p, std::string& known) {
                  // No givens and no known solution leave nothing to find.
                  p.givens.assign(256, '0');
                  known.clear();
                },
                Singles::Kind::None,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Singles, TheLineSaysHowMany) {
  Singles s;
  // The count is placed.size(), while naked and hidden fill the parentheses; one cell uses the
  // singular.
  s.placed = {{0, '1'}};
  s.naked = 1;
  EXPECT_EQ(SinglesText(s), "Évidences : 1 case remplie (élimination simple : 1)");
  // Twelve entries give 12 even though they repeat one cell; a nonzero hidden count adds its part.
  s.placed.assign(12, {0, '1'});
  s.naked = 7;
  s.hidden = 5;
  EXPECT_EQ(SinglesText(s),
            "Évidences : 12 cases remplies (élimination simple : 7, candidats isolés : 5)");
}

}  // namespace
}  // namespace tavelo
