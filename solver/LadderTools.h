#pragma once
// Small pieces the ladder's techniques share.

#include <algorithm>
#include <vector>

#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo::ladder {

// The cells that see every cell of the set (none of the set's own).
inline CellSet SeenByAll(const CellSet& cells) {
  CellSet seen = CellSet::All();
  cells.forEach([&](int c) { seen &= kBoard.peers[c]; });
  return seen;
}

inline std::vector<int> CellList(const CellSet& cells) {
  std::vector<int> list;
  cells.forEach([&](int c) { list.push_back(c); });
  return list;
}

inline void AddTarget(Step& step, int cell) {
  if (std::find(step.targets.begin(), step.targets.end(), cell) == step.targets.end())
    step.targets.push_back(cell);
}

// The symbol leaves these cells.
inline void AddRemovals(Step& step, const CellSet& cells, int symbol) {
  cells.forEach([&](int c) {
    step.removals.push_back({c, symbol});
    AddTarget(step, c);
  });
}

// The cells of a unit's places (a 16-bit mask of positions).
inline CellSet CellsAt(int unit, std::uint16_t places) {
  CellSet cells;
  for (unsigned m = places; m; m &= m - 1) cells.add(kBoard.cellAt[unit][__builtin_ctz(m)]);
  return cells;
}

// The open cells of a unit, as positions.
inline std::uint16_t OpenPlaces(const Position& p, int unit) {
  std::uint16_t m = 0;
  for (int pos = 0; pos < 16; ++pos)
    if (!p.value(kBoard.cellAt[unit][pos])) m |= static_cast<std::uint16_t>(1u << pos);
  return m;
}

// A step begins with its technique and weight.
Step NewStep(Tech id);

}  // namespace tavelo::ladder
