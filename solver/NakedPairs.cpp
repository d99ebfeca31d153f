// Pairs ("jumeaux"): two cells of a unit holding the same two candidates and nothing else take
// those two symbols, so no other cell of the unit can hold them.

#include <string>

#include "Solving.h"
#include "TechniqueTools.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

// The pair's symbols in the order of its cells' candidate text.
Step PairStep(UnitKind kind, int unit, const SymbolText& pair, char removed, int first,
              int partner, int target) {
  Step step;
  step.technique = Tech::NakedPair;
  step.cascade = kNakedPairs;
  step.unit = UnitOfKind(kind, unit);
  for (std::size_t i = 0; i < pair.size(); ++i) step.symbols.push_back(IndexOfSymbol(pair[i]));
  step.causes = {first, partner};
  step.targets = {target};
  step.removals = {{target, IndexOfSymbol(removed)}};
  return step;
}

struct Flags {
  bool progress = false, sweep = false, pass = false;
  void set() { progress = sweep = pass = true; }
};

// From position `first` on, the first cell of the unit holding two candidates that a later cell
// holds too (its position in `partner`) while some other cell holds one of them: 16 when none.
// Only such a pair clears anything.
int NextPair(const Grid& g, const std::array<int, 16>& cells, int first, int& partner) {
  for (; first < 15; ++first) {
    if (g[cells[first]].candidateString.size() != 2) continue;
    const SymbolText& pair = g[cells[first]].candidateString;
    partner = -1;
    for (int q = first + 1; q < 16 && partner < 0; ++q) {
      const Cell& c = g[cells[q]];
      if (c.candidateCount == 2 && c.candidateString == pair) partner = q;
    }
    if (partner < 0) continue;
    const std::uint32_t pairMask = TextMask(pair);
    for (int t = 0; t < 16; ++t) {
      const Cell& target = g[cells[t]];
      if (target.candidateString == pair || target.candidateCount == 1) continue;
      if (CandidateMask(target) & pairMask) return first;
    }
  }
  return 16;
}

}  // namespace

// Unit by unit, every pair of the unit, found from its lower cell, clears its two symbols from
// the rest of the unit.
Steps EliminateNakedPairs(const Solving& solving) {
  if (solving.state.StopSearch) co_return false;
  Grid& g = solving.grid;
  SolveFlags& s = solving.state;
  Flags flags;
  do {
    flags.sweep = false;
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
      do {
        flags.pass = false;
        for (int unit = 0; unit < 16; ++unit) {
          const std::array<int, 16> cells = UnitCells(kind, unit);
          int partner = -1;
          for (int first = NextPair(g, cells, 0, partner); first < 16;
               first = NextPair(g, cells, first + 1, partner)) {
            const SymbolText pair = g[cells[first]].candidateString;
            const std::uint32_t pairMask = TextMask(pair);
            for (int t = 0; t < 16; ++t) {
              Cell& target = g[cells[t]];
              if (target.candidateString == pair || target.candidateCount == 1) continue;
              if (!(CandidateMask(target) & pairMask)) continue;  // neither symbol to remove
              for (int i = 0; i < 2; ++i) {
                const char symbol = pair[i];
                if (target.candidateCount == 1) continue;
                int k = CandidatePosition(target, symbol);
                if (k < 0) continue;
                if (solving.shows(kNakedPairs)) {
                  co_yield PairStep(kind, unit, pair, symbol, cells[first], cells[partner],
                                    cells[t]);
                  k = CandidatePosition(target, symbol);
                  if (k < 0 || target.candidateCount < 2) continue;
                }
                flags.set();
                if (RemoveCandidate(solving, cells[t], k)) co_return false;
                if (target.candidateCount == 1) co_await EliminateSimple(solving);
                s.GridComplete = IsGridComplete(solving.grid);
                if (s.GridComplete) co_return true;
                if (kind == UnitKind::Row && s.StopSearch) co_return false;
              }
            }
          }
        }
      } while (flags.pass);
    }
  } while (flags.sweep);
  co_return flags.progress;
}

}  // namespace tavelo
