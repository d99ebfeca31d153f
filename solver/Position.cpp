/*
 * Keeps the position's three tables in step: remove drops one candidate from the cell mask, the
 * symbol's cell set and the places of the cell's three units. keep and place both work through
 * remove, and place also records the symbol in each unit's placed mask and clears it from the
 * peers that still hold it. broken reads those tables for contradictions, and the label functions
 * turn cells and units into text.
 */
#include "solver/Position.h"

#include "model/Names.h"

namespace tavelo {

Position::Position() {
  // 0xFFFF marks all 16 positions of each unit as places.
  candidates_.fill(kAllSymbols);
  for (auto& w : where_) w = CellSet::All();
  for (auto& unit : places_) unit.fill(0xFFFF);
}

Position Position::FromText(std::string_view cells) {
  Position p;
  for (int i = 0; i < kCells && i < static_cast<int>(cells.size()); ++i) {
    const int symbol = IndexOfSymbol(UpperSymbol(cells[i]));
    if (symbol && p.value_[i] == 0) p.place(i, symbol);
  }
  return p;
}

CellSet Position::openSet() const {
  CellSet s;
  for (int i = 0; i < kCells; ++i)
    if (!value_[i]) s.add(i);
  return s;
}

bool Position::remove(int cell, int symbol) {
  const SymbolMask bit = SymbolMaskOf(symbol);
  // Returning early keeps the tables from being changed twice for one candidate.
  if (!(candidates_[cell] & bit)) return false;
  candidates_[cell] &= static_cast<SymbolMask>(~bit);
  where_[symbol - 1].drop(cell);
  // Clears the cell's position bit in its row, column and region.
  for (int k = 0; k < 3; ++k)
    places_[kBoard.unitsOf[cell][k]][symbol - 1] &=
        static_cast<std::uint16_t>(~(1u << kBoard.placeIn[cell][k]));
  return true;
}

void Position::keep(int cell, SymbolMask symbols) {
  // keep(cell, 0) removes every candidate.
  for (SymbolMask gone = candidates_[cell] & ~symbols; gone; gone &= gone - 1)
    remove(cell, FirstSymbol(gone));
}

void Position::place(int cell, int symbol) {
  // Placing into a filled cell does nothing, so the first value wins.
  if (value_[cell]) return;
  // Dropping every candidate, the placed symbol included, takes the filled cell out of where_ and
  // places_.
  keep(cell, 0);
  value_[cell] = static_cast<std::uint8_t>(symbol);
  --open_;
  const SymbolMask bit = SymbolMaskOf(symbol);
  for (int k = 0; k < 3; ++k) {
    const int unit = kBoard.unitsOf[cell][k];
    // A symbol already placed in the unit sets clash_, which broken reports.
    if (placed_[unit] & bit) clash_ = true;
    placed_[unit] |= bit;
  }
  (kBoard.peers[cell] & where_[symbol - 1]).forEach([&](int peer) { remove(peer, symbol); });
}

bool Position::broken() const {
  if (clash_) return true;
  for (int i = 0; i < kCells; ++i)
    if (!value_[i] && !candidates_[i]) return true;
  // A symbol not yet placed in a unit needs at least one place left there.
  for (int u = 0; u < kUnitCount; ++u)
    for (int s = 1; s <= 16; ++s)
      if (!(placed_[u] & SymbolMaskOf(s)) && !places_[u][s - 1]) return true;
  return false;
}

std::string Position::text() const {
  std::string t(kCells, '0');
  for (int i = 0; i < kCells; ++i)
    if (value_[i]) t[i] = SymbolChar(value_[i]);
  return t;
}

std::string CellLabel(int cell) {
  // "C12 L3", built in place: a shown step's sentence names a cell or more, a thousand steps a
  // grid, and the label fits in the string's own buffer.
  const int column = cell % 16 + 1, row = cell / 16 + 1;
  std::string label;
  label += 'C';
  // Cell 37 gives column 6, row 3: "C6 L3"; a second digit appears only from 10 on.
  if (column >= 10) label += static_cast<char>('0' + column / 10);
  label += static_cast<char>('0' + column % 10);
  label += " L";
  if (row >= 10) label += static_cast<char>('0' + row / 10);
  label += static_cast<char>('0' + row % 10);
  return label;
}

std::string UnitLabel(int unit) { return UnitName(KindOfUnit(unit), IndexOfUnit(unit)); }

}  // namespace tavelo
