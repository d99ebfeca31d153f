// Isolated candidates: a symbol that is a candidate of one unsolved cell only in a unit goes there.

#include <array>
#include <cstdint>
#include <string>

#include "Solving.h"
#include "Techniques.h"
#include "model/GridOperations.h"
#include "model/Names.h"

namespace tavelo {

namespace {

// Which symbols are candidates of exactly one unsolved cell of the unit, and of which cell: the
// candidate sets of the unit's unsolved cells folded into "seen once" and "seen again" masks.
struct UnitCounts {
  std::uint32_t single = 0;  // bit k: symbol k is a candidate of exactly one unsolved cell
  std::array<std::uint32_t, 16> masks{};
  std::array<int, 16> cells{};
  void build(const Grid& g, UnitKind kind, int unit) {
    std::uint32_t once = 0, again = 0;
    for (int pos = 0; pos < 16; ++pos) {
      const int i = UnitCell(kind, unit, pos);
      cells[pos] = i;
      const Cell& c = g[i];
      const std::uint32_t m = c.candidateCount == 1 ? 0u : CandidateMask(c);
      masks[pos] = m;
      again |= once & m;
      once |= m;
    }
    single = once & ~again;
  }
  // The one unsolved cell of the unit that has symbol k among its candidates.
  int cellOf(int k) const {
    for (int pos = 0; pos < 16; ++pos)
      if (masks[pos] & (1u << k)) return cells[pos];
    return -1;
  }
};

// The symbol's one place in the unit.
Step IsolatedStep(UnitKind kind, int unit, int k, int cell) {
  Step step;
  step.technique = kind == UnitKind::Region ? Tech::HiddenSingleRegion : Tech::HiddenSingleLine;
  step.cascade = kIsolatedCandidates;
  step.unit = UnitOfKind(kind, unit);
  step.symbols = {k};
  step.causes = {cell};
  step.placements = {{cell, k}};
  return step;
}

}  // namespace

Steps FindIsolatedCandidates(const Solving& solving) {
  Grid& g = solving.grid;
  SolveFlags& s = solving.state;
  bool result = false;
  bool sweep;
  do {
    sweep = false;
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
      bool pass;
      do {
        pass = false;
        for (int unit = 0; unit < 16; ++unit) {
          UnitCounts counts;
          counts.build(g, kind, unit);
          for (int k = 1; k <= 16; ++k) {
            if (!(counts.single & (1u << k))) continue;
            const char symbol = SymbolChar(k);
            int target = counts.cellOf(k);
            if (solving.shows(kIsolatedCandidates)) co_yield IsolatedStep(kind, unit, k, target);
            PlaceSymbol(g[target], symbol);
            co_await EliminateSimple(solving);
            s.GridComplete = IsGridComplete(solving.grid);
            if (s.GridComplete) co_return true;
            if (kind == UnitKind::Row && s.StopSearch) co_return false;
            result = sweep = pass = true;
            counts.build(g, kind, unit);  // the next symbol is counted on the grid as it now is
          }
        }
      } while (pass);
    }
  } while (sweep);
  co_return result;
}

}  // namespace tavelo
