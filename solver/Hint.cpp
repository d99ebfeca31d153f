#include "solver/Hint.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "model/GridOperations.h"
#include "solver/Driver.h"
#include "solver/Techniques.h"

namespace tavelo {

namespace {

char SymbolAt(std::string_view grid, int i) {
  if (i >= static_cast<int>(grid.size())) return 0;
  char c = grid[i];
  if (c >= 'a' && c <= 'g') c = static_cast<char>(c - 'a' + 'A');
  return IndexOfSymbol(c) ? c : 0;
}

bool InUnit(UnitKind kind, int unit, int cell) {
  const int row = cell / 16, column = cell % 16;
  switch (kind) {
    case UnitKind::Row: return row == unit;
    case UnitKind::Column: return column == unit;
    case UnitKind::Region: return RegionNumber(row, column) - 1 == unit;
  }
  return false;
}
int UnitOf(UnitKind kind, int cell) {
  switch (kind) {
    case UnitKind::Row: return cell / 16;
    case UnitKind::Column: return cell % 16;
    case UnitKind::Region: return RegionNumber(cell / 16, cell % 16) - 1;
  }
  return 0;
}

// The unit to tint: the one holding every cell of the step; for a step of one cell, the one its
// record names (an isolated candidate's unit), else its row; otherwise the one holding the most.
std::pair<UnitKind, int> StepUnit(const Hint& h) {
  std::vector<int> cells = h.causes;
  cells.insert(cells.end(), h.targets.begin(), h.targets.end());
  for (const auto& [cell, symbol] : h.placed) cells.push_back(cell);
  if (cells.empty()) return {UnitKind::Row, 0};
  const bool one = std::all_of(cells.begin(), cells.end(), [&](int c) { return c == cells[0]; });
  if (one) {
    const int unit = h.step.unit;
    if (unit >= 0 && InUnit(KindOfUnit(unit), IndexOfUnit(unit), cells[0]))
      return {KindOfUnit(unit), IndexOfUnit(unit)};
    return {UnitKind::Row, cells[0] / 16};
  }
  std::pair<UnitKind, int> best{UnitKind::Row, cells[0] / 16};
  int bestCount = -1;
  for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region})
    for (int c : cells) {
      const int unit = UnitOf(kind, c);
      int n = 0;
      for (int d : cells) n += InUnit(kind, unit, d);
      if (n > bestCount) best = {kind, unit}, bestCount = n;
    }
  return best;
}

std::uint32_t MaskOf(const Cell& c) { return c.value ? SymbolBit(c.value) : CandidateMask(c); }

}  // namespace

std::string_view TechniqueName(int technique) {
  return technique >= 0 && technique < kTechniqueCount ? kTechniques[technique].reportLine : "";
}

std::vector<int> WrongCells(std::string_view givens, std::string_view grid,
                            std::string_view solution) {
  std::vector<int> wrong;
  if (solution.size() != kCells) return wrong;
  for (int i = 0; i < kCells; ++i) {
    const char mine = SymbolAt(grid, i);
    if (mine && !SymbolAt(givens, i) && mine != solution[i]) wrong.push_back(i);
  }
  return wrong;
}

Hint FindHint(const PlayerPosition& position, std::string_view solution, bool uniqueness) {
  Hint hint;
  if (!WrongCells(position.givens, position.entries, solution).empty()) {
    hint.kind = Hint::Kind::Wrong;
    return hint;
  }

  // The position on grids of its own.
  Grand grand;
  SolveFlags state;
  Grid& g = grand.WorkGrid;
  std::array<char, kCells> values{};
  for (int i = 0; i < kCells; ++i) {
    const char given = SymbolAt(position.givens, i);
    values[i] = given ? given : SymbolAt(position.entries, i);
    grand.ThirdGrid[i].value = given;
  }
  // Two equal symbols in a unit: no deduction can follow. Between givens the puzzle has no
  // solution; with a player's symbol among them, that symbol is wrong.
  for (int i = 0; i < kCells; ++i) {
    if (!values[i]) continue;
    for (int peer : g[i].peers) {
      if (peer == i || values[peer] != values[i]) continue;
      hint.kind = grand.ThirdGrid[i].value && grand.ThirdGrid[peer].value ? Hint::Kind::Unsolvable
                                                                              : Hint::Kind::Wrong;
      return hint;
    }
  }
  // The candidates the position leaves: every symbol no peer holds, less those hints removed.
  bool open = false;
  for (int i = 0; i < kCells; ++i) {
    Cell& c = g[i];
    if (values[i]) {
      PlaceSymbol(c, values[i]);
      continue;
    }
    open = true;
    std::uint32_t around = 0;
    for (int peer : c.peers) around |= SymbolBit(values[peer]);
    std::uint32_t left = 0x1FFFE & ~around & ~position.removed[i];
    if (!left) {
      bool entries = false;
      for (int j = 0; j < kCells; ++j) entries = entries || (SymbolAt(position.entries, j) && !SymbolAt(position.givens, j));
      hint.kind = entries ? Hint::Kind::Wrong : Hint::Kind::Unsolvable;
      return hint;
    }
    // A cell the peers leave with one symbol is solved by simple elimination: its last removal
    // is kept for the cascade to show, so that the hint says which peer solves it.
    if (std::has_single_bit(left) && (around & ~left)) left |= 1u << std::countr_zero(around & ~left);
    c.value = 0;
    c.candidateCount = 0;
    std::string text;
    for (int k = 1; k <= 16; ++k)
      if (left & (1u << k)) c.candidates[c.candidateCount++] = SymbolChar(k), text += SymbolChar(k);
    c.candidateString = text;
    if (c.candidateCount == 1) c.value = text[0];
  }
  if (!open) {
    hint.kind = Hint::Kind::Solved;
    return hint;
  }

  // The cascade, every step shown, on the copy. A step is known whole at the next one (or at the
  // end): its record when it is shown, its effect (with the cells it solves on the way) by
  // comparing the grids.
  // Every step is shown: the run stops at each, and goes on at once.
  const Solving solving{g, state, [](const void*, Technique) { return true; }};
  struct Pending {
    bool active = false;
    Step step;
    std::array<std::uint32_t, kCells> before{};
  } pending;
  auto settle = [&]() -> bool {
    if (!pending.active) return false;
    pending.active = false;
    Hint h;
    h.kind = Hint::Kind::Step;
    h.step = std::move(pending.step);
    h.line = Describe(h.step);
    h.technique = h.step.cascade;
    h.techniqueName = TechniqueName(h.technique);
    // The cells as the board shows them, in index order: a cell both cause and target is
    // coloured as a cause.
    h.causes = h.step.causes;
    std::sort(h.causes.begin(), h.causes.end());
    h.causes.erase(std::unique(h.causes.begin(), h.causes.end()), h.causes.end());
    for (int t : h.step.targets)
      if (!std::binary_search(h.causes.begin(), h.causes.end(), t)) h.targets.push_back(t);
    std::sort(h.targets.begin(), h.targets.end());
    h.targets.erase(std::unique(h.targets.begin(), h.targets.end()), h.targets.end());
    for (int i = 0; i < kCells; ++i) {
      const std::uint32_t now = MaskOf(g[i]);
      h.candidatesAfter[i] = g[i].value ? 0 : now;
      if (values[i] || now == pending.before[i]) continue;
      if (g[i].value) {
        h.placed.emplace_back(i, g[i].value);
      } else {
        for (std::uint32_t gone = pending.before[i] & ~now; gone; gone &= gone - 1)
          h.removals.emplace_back(i, SymbolChar(std::countr_zero(gone)));
      }
    }
    // Simple elimination that only takes a candidate away is part of what the position shows.
    if (h.technique == kSimpleElimination && h.placed.empty()) return false;
    if (h.placed.empty() && h.removals.empty()) return false;
    std::tie(h.unitKind, h.unit) = StepUnit(h);
    hint = std::move(h);
    return true;
  };
  CascadeLimit limit;
  limit.uniqueness = uniqueness;
  Steps run = RunTechniques(solving, limit);
  while (run.resume()) {
    if (settle()) return hint;
    pending.active = true;
    pending.step = *run.step();
    for (int i = 0; i < kCells; ++i) pending.before[i] = MaskOf(g[i]);
  }
  if (!settle()) hint.kind = IsGridComplete(g) ? Hint::Kind::Solved : Hint::Kind::Stuck;
  return hint;
}

}  // namespace tavelo
