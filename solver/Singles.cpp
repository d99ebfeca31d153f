/*
 * Finds every naked and hidden single of the player's position, each judged on that fixed
 * position, after ruling out errors first. Checks run in order: symbols against givens, symbols
 * against the solution, a full grid, then small print that excludes the solution's symbol or
 * leaves a cell nothing; the first that applies decides the kind. Candidates come from peers, the
 * shown small print and the removed marks; a cell or unit with no option, or a cell or unit given
 * two symbols, makes the result a Contradiction. SinglesText turns the counts into the status
 * line.
 */
#include "solver/Singles.h"

#include <array>
#include <bit>
#include <cstdint>

#include "model/GridOperations.h"
#include "solver/Position.h"

namespace tavelo {

namespace {

constexpr std::uint32_t kAll = 0x1FFFEu;  // bits 1-16

}  // namespace

Singles FindSingles(const PlayerPosition& position, std::string_view solution) {
  Singles found;
  found.cells = CellsAgainstGivens(position.givens, position.entries);
  if (!found.cells.empty()) {
    found.kind = Singles::Kind::AgainstGiven;
    return found;
  }
  if (!WrongCells(position.givens, position.entries, solution).empty()) {
    found.kind = Singles::Kind::Wrong;
    return found;
  }

  // The symbol of each cell, and what the others may still take: neither a peer's symbol nor
  // one their small print leaves out, nor one known to be gone.
  std::array<char, kCells> value{};
  std::array<std::uint32_t, kCells> left{};
  bool complete = true;
  for (int i = 0; i < kCells; ++i) {
    value[i] =
        SymbolAt(position.givens, i) ? SymbolAt(position.givens, i) : SymbolAt(position.entries, i);
    complete = complete && value[i];
  }
  if (complete) {
    found.kind = Singles::Kind::Complete;
    return found;
  }
  for (int i = 0; i < kCells; ++i) {
    if (value[i]) continue;
    std::uint32_t around = 0;
    kBoard.peers[i].forEach([&](int peer) { around |= SymbolBit(value[peer]); });
    std::uint32_t gone = position.removed[i];
    // Shown small print limits a cell to those symbols; a cell showing none is limited only by its
    // peers and removed.
    if (position.shown[i]) gone |= kAll & ~position.shown[i];
    left[i] = kAll & ~around & ~gone;
    // Checked only when a full-length solution is given.
    const bool lacksSolution = solution.size() == kCells && !(left[i] & SymbolBit(solution[i]));
    // Small print without the solution's symbol, or that its peers leave empty, is wrong.
    if (lacksSolution || (!left[i] && position.shown[i])) found.cells.push_back(i);
  }
  if (!found.cells.empty()) {
    found.kind = Singles::Kind::WrongMarks;
    return found;
  }

  std::array<char, kCells> single{};
  bool contradiction = false;
  auto take = [&](int cell, char symbol) {
    // Two different symbols for one cell, from a naked and a hidden single or from two units, is a
    // contradiction.
    if (single[cell] && single[cell] != symbol) contradiction = true;
    single[cell] = symbol;
  };
  for (int i = 0; i < kCells; ++i) {
    if (value[i]) continue;
    if (!left[i]) contradiction = true;
    // For example, left = 0x20 has one bit, k = 5, so the cell takes SymbolChar(5).
    if (std::has_single_bit(left[i])) {
      take(i, SymbolChar(std::countr_zero(left[i])));
      ++found.naked;
    }
  }
  for (int unit = 0; unit < kUnitCount; ++unit) {
    std::uint32_t placed = 0;
    std::array<int, 17> places{}, last{};
    kBoard.unitCells[unit].forEach([&](int cell) {
      if (value[cell]) {
        placed |= SymbolBit(value[cell]);
        return;
      }
      for (std::uint32_t m = left[cell]; m; m &= m - 1) {
        const int k = std::countr_zero(m);
        ++places[k];
        last[k] = cell;
      }
    });
    for (int k = 1; k <= 16; ++k) {
      if (placed & (1u << k)) continue;
      // A symbol the unit lacks with no place left in it is a contradiction.
      if (places[k] == 0) contradiction = true;
      if (places[k] != 1) continue;
      const int cell = last[k];
      if (single[cell] == SymbolChar(k)) continue;  // already found, naked or in another unit
      // Counted as hidden only when no other single has claimed the cell yet.
      if (!single[cell]) ++found.hidden;
      take(cell, SymbolChar(k));
    }
  }
  // Two cells of a unit given one symbol.
  for (int unit = 0; unit < kUnitCount && !contradiction; ++unit) {
    std::uint32_t seen = 0;
    kBoard.unitCells[unit].forEach([&](int cell) {
      if (!single[cell]) return;
      if (seen & SymbolBit(single[cell])) contradiction = true;
      seen |= SymbolBit(single[cell]);
    });
  }
  if (contradiction) {
    found.kind = Singles::Kind::Contradiction;
    // The counts are zeroed so that nothing is reported as found.
    found.naked = found.hidden = 0;
    return found;
  }
  for (int i = 0; i < kCells; ++i)
    if (single[i]) found.placed.emplace_back(i, single[i]);
  found.kind = found.placed.empty() ? Singles::Kind::None : Singles::Kind::Found;
  return found;
}

std::string SinglesText(const Singles& singles) {
  const std::size_t n = singles.placed.size();
  std::string text =
      "Évidences : " + std::to_string(n) + (n == 1 ? " case remplie" : " cases remplies");
  std::string parts;
  if (singles.naked) parts = "élimination simple : " + std::to_string(singles.naked);
  if (singles.hidden)
    parts += (parts.empty() ? "" : ", ") + std::string("candidats isolés : ") +
             std::to_string(singles.hidden);
  // The parenthesis appears only when at least one count is nonzero.
  return parts.empty() ? text : text + " (" + parts + ")";
}

}  // namespace tavelo
