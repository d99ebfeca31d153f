// Pairs ("jumeaux"): two cells of a unit holding the same two candidates and nothing else take
// those two symbols, so no other cell of the unit can hold them.

#include <string>

#include "StepDisplay.h"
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

enum class End { GoOn, Stopped, Complete };

struct Flags {
  bool progress = false, sweep = false, pass = false;
  void set() { progress = sweep = pass = true; }
};

// One unit of a pass: every pair of the unit, found from its lower cell, clears its two symbols
// from the rest of the unit.
End PairsInUnit(Program& p, UnitKind kind, int unit, Flags& flags) {
  Grid& g = Work(p);
  State& s = p.state;
  const std::array<int, 16> cells = UnitCells(kind, unit);
  for (int first = 0; first < 15; ++first) {
    if (g[cells[first]].candidateString.size() != 2) continue;
    const SymbolText pair = g[cells[first]].candidateString;
    int partner = -1;
    for (int q = first + 1; q < 16 && partner < 0; ++q) {
      const Cell& c = g[cells[q]];
      if (c.candidateCount == 2 && c.candidateString == pair) partner = q;
    }
    if (partner < 0) continue;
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
        if (StepWanted(p, Ctl::Jumaux)) {
          ShowStep(p, PairStep(kind, unit, pair, symbol, cells[first], cells[partner], cells[t]));
          k = CandidatePosition(target, symbol);
          if (k < 0 || target.candidateCount < 2) continue;
        }
        flags.set();
        if (RemoveCandidate(p, cells[t], k)) return End::Stopped;
        if (target.candidateCount == 1) EliminateSimple(p);
        s.GridComplete = IsGridComplete(p);
        if (s.GridComplete) return End::Complete;
        if (kind == UnitKind::Row && s.StopSearch) return End::Stopped;
      }
    }
  }
  return End::GoOn;
}

}  // namespace

bool EliminateNakedPairs(Program& p) {
  if (p.state.StopSearch) return false;
  Flags flags;
  do {
    flags.sweep = false;
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
      do {
        flags.pass = false;
        for (int unit = 0; unit < 16; ++unit) {
          switch (PairsInUnit(p, kind, unit, flags)) {
            case End::Stopped: return false;
            case End::Complete: return true;
            case End::GoOn: break;
          }
        }
      } while (flags.pass);
    }
  } while (flags.sweep);
  return flags.progress;
}

}  // namespace tavelo
