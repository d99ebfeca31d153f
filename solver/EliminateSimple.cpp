// Simple elimination: a symbol placed in a cell is no candidate of its row, column or region.

#include <array>
#include <cstdint>
#include <string>

#include "Solving.h"
#include "Techniques.h"
#include "model/GridOperations.h"
#include "model/Names.h"

namespace tavelo {

namespace {

// The symbols present in each row, column and region, so that a candidate no peer holds is
// passed without walking the 48 peers. Rebuilt whenever values may have appeared: after a
// nested call and after a shown step (the user may type during its pause).
class PeerValues {
 public:
  explicit PeerValues(const Grid& g) { rebuild(g); }
  void rebuild(const Grid& g) {
    rows_.fill(0);
    columns_.fill(0);
    regions_.fill(0);
    for (const Cell& c : g) {
      const std::uint32_t bit = SymbolBit(c.value);
      rows_[c.row] |= bit;
      columns_[c.column] |= bit;
      regions_[4 * (c.row / 4) + c.column / 4] |= bit;
    }
  }
  void add(const Cell& c) {
    const std::uint32_t bit = SymbolBit(c.value);
    rows_[c.row] |= bit;
    columns_[c.column] |= bit;
    regions_[4 * (c.row / 4) + c.column / 4] |= bit;
  }
  std::uint32_t around(const Cell& c) const {
    return rows_[c.row] | columns_[c.column] | regions_[4 * (c.row / 4) + c.column / 4];
  }

 private:
  std::array<std::uint32_t, 16> rows_{}, columns_{}, regions_{};
};

// The peer's value takes the symbol away from the cell.
Step EliminationStep(char symbol, int cell, int peer) {
  Step step;
  step.technique = Tech::NakedSingle;
  step.cascade = kSimpleElimination;
  step.symbols = {IndexOfSymbol(symbol)};
  step.causes = {peer};
  step.targets = {cell};
  step.removals = {{cell, IndexOfSymbol(symbol)}};
  return step;
}

// The same eliminations when none is to be shown and nothing can stop the call: sweeps over the
// grid in index order, each cell losing at once every candidate that one of its peers holds
// (position by position, until it is solved), the new value counting for the cells after it.
// Without steps there is no pause in which the flags or the grid could change, and the grid it
// leaves is the one the nested sweeps leave: every candidate that a peer's value rules out is
// gone, and a cell solved on the way rules its value out of its peers in turn. Only a grid that
// already contradicts itself (a cell left with nothing but clashing candidates) may end with a
// different clashing value, and such a grid is rejected as a whole.
bool EliminateQuietly(const Solving& solving) {
  Grid& g = solving.grid;
  PeerValues present(g);
  // After the first sweep only the peers of a cell solved meanwhile can lose anything more.
  std::array<bool, kCells> pending;
  pending.fill(true);
  bool progress = false;
  bool sweep;
  do {
    sweep = false;
    for (int i = 0; i < kCells; ++i) {
      if (!pending[i]) continue;
      pending[i] = false;
      Cell& cell = g[i];
      if (cell.candidateCount == 1) continue;
      const std::uint32_t doomed = CandidateMask(cell) & present.around(cell);
      if (!doomed) continue;
      for (int j = 0; j < cell.candidateCount && cell.candidateCount != 1; ++j) {
        if (!(doomed & SymbolBit(cell.candidates[j]))) continue;
        RemoveCandidate(solving, i, j);
        --j;
      }
      progress = true;
      if (cell.candidateCount == 1) {
        present.add(cell);
        for (int peer : cell.peers) pending[peer] = true;
        sweep = true;
      }
    }
  } while (sweep);
  if (progress) solving.state.TechniquesUsed[kSimpleElimination] = true;
  return progress;
}

// The literal walk, which may stop at each elimination to show it.
Steps EliminateShowingSteps(const Solving& solving) {
  Grid& g = solving.grid;
  PeerValues present(g);
  bool progress = false;
  bool sweep;
  do {
    sweep = false;
    for (int i = 0; i < kCells; ++i) {
      Cell& cell = g[i];
      if (cell.candidateCount == 1) continue;
      std::uint32_t around = present.around(cell);
      for (int j = 0; j < cell.candidateCount && cell.candidateCount != 1; ++j) {
        const char symbol = cell.candidates[j];
        if (!(around & SymbolBit(symbol))) continue;
        for (int peer : cell.peers) {
          if (g[peer].value != symbol) continue;
          if (solving.shows(kSimpleElimination)) {
            co_yield EliminationStep(symbol, i, peer);
            present.rebuild(g);
            around = present.around(cell);
          }
          sweep = progress = true;
          solving.state.TechniquesUsed[kSimpleElimination] = true;
          if (RemoveCandidate(solving, i, j)) co_return false;
          if (cell.candidateCount == 1) {
            co_await EliminateSimple(solving);
            present.rebuild(g);
            around = present.around(cell);
          }
          --j;  // the candidate that moved into position j is looked at next
          break;
        }
      }
    }
  } while (sweep);
  co_return progress;
}

}  // namespace

Steps EliminateSimple(const Solving& solving) {
  if (!solving.shows(kSimpleElimination) && !solving.state.StopSearch)
    return Steps::Done(EliminateQuietly(solving));
  return EliminateShowingSteps(solving);
}

}  // namespace tavelo
