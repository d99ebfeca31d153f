#pragma once
#include <array>
#include <cstdint>

#include "model/Grid.h"

namespace tavelo {

// The symbols each cell of WorkGrid holds among its candidates in use, and the same for the
// unsolved cells only (0 for a solved cell). The aligned pairs keep it in step with every change
// they make, so that a count of a unit is sixteen bit tests.
struct CellMasks {
  std::array<std::uint32_t, kCells> held{};
  std::array<std::uint32_t, kCells> unsolved{};
  void rebuild(const Grid& g);
  void update(const Grid& g, int cell);
};

// The number of unsolved cells (two candidates or more) of the unit that hold symbol number s.
int CountInColumn(const CellMasks& m, int s, int column);
int CountInRow(const CellMasks& m, int s, int row);
int CountInRegion(const CellMasks& m, int s, int firstColumn, int firstRow);

}  // namespace tavelo
