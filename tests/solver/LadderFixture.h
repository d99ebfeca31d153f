#pragma once
// Positions drawn by hand for the second ladder's tests: an empty board (every candidate
// open), from which a test takes candidates away until only its pattern is left to find.

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "solver/Ladder.h"
#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo::testing {

inline int At(int row, int column) { return CellIndex(row, column); }

struct LadderBoard {
  Position p;

  // The cell keeps exactly these symbols ("12", "1A4").
  void set(int cell, std::string_view symbols) {
    SymbolMask keep = 0;
    for (char c : symbols) keep |= SymbolMaskOf(IndexOfSymbol(c));
    p.keep(cell, keep);
  }
  // In the unit, the symbol keeps only these cells.
  void only(int unit, int symbol, std::initializer_list<int> cells) {
    for (int pos = 0; pos < 16; ++pos) {
      const int c = kBoard.cellAt[unit][pos];
      if (std::find(cells.begin(), cells.end(), c) == cells.end()) p.remove(c, symbol);
    }
  }
};

// The removals of a step, in cell order.
inline std::vector<std::pair<int, int>> Removed(const Step& s) {
  std::vector<std::pair<int, int>> r;
  for (const Candidate& c : s.removals) r.push_back({c.cell, c.symbol});
  std::sort(r.begin(), r.end());
  return r;
}

// The removals of one symbol from these cells, in cell order.
inline std::vector<std::pair<int, int>> Removing(int symbol, std::vector<int> cells) {
  std::vector<std::pair<int, int>> r;
  for (int c : cells) r.push_back({c, symbol});
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace tavelo::testing
