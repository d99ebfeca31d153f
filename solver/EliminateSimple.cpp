// Simple elimination: a symbol placed in a cell is no candidate of its row, column or region.

#include <array>
#include <cstdint>
#include <string>

#include "StepDisplay.h"
#include "Techniques.h"
#include "model/GridOperations.h"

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
  std::uint32_t around(const Cell& c) const {
    return rows_[c.row] | columns_[c.column] | regions_[4 * (c.row / 4) + c.column / 4];
  }

 private:
  std::array<std::uint32_t, 16> rows_{}, columns_{}, regions_{};
};

std::string EliminationLine(char symbol, const Cell& cell, const Cell& peer) {
  const std::string s(1, symbol);
  return "ELIMINATION SIMPLE DE CANDIDAT (" + s + ") en C" + std::to_string(cell.column + 1) +
         " L" + std::to_string(cell.row + 1) + ", car " + s + " en C" +
         std::to_string(peer.column + 1) + " L" + std::to_string(peer.row + 1);
}

}  // namespace

bool EliminateSimple(Program& p) {
  Grid& g = Work(p);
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
          if (StepWanted(p, Ctl::Elimination)) {
            ShowStep(p, EliminationLine(symbol, cell, g[peer]), {peer}, {i});
            present.rebuild(g);
            around = present.around(cell);
          }
          sweep = progress = true;
          p.state.TechniquesUsed[kSimpleElimination] = true;
          if (RemoveCandidate(p, i, j)) return false;
          if (cell.candidateCount == 1) {
            EliminateSimple(p);
            present.rebuild(g);
            around = present.around(cell);
          }
          --j;  // the candidate that moved into position j is looked at next
          break;
        }
      }
    }
  } while (sweep);
  return progress;
}

}  // namespace tavelo
