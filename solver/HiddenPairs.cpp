// Hidden pairs ("jumeaux cachés"): two symbols that stand, in a unit, in the same two unsolved
// cells only must fill them, so both cells are cut down to these two symbols.

#include <string>

#include "StepDisplay.h"
#include "TechniqueTools.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

// The two cells keep a and b; every other candidate of theirs goes.
Step HiddenPairStep(const Grid& g, UnitKind kind, int unit, char a, char b, int x, int y) {
  Step step;
  step.technique = Tech::HiddenPair;
  step.cascade = kHiddenPairs;
  step.unit = UnitOfKind(kind, unit);
  step.symbols = {IndexOfSymbol(a), IndexOfSymbol(b)};
  step.causes = {x, y};
  for (int cell : {x, y}) {
    const Cell& c = g[cell];
    for (int j = 0; j < c.candidateCount && j < 16; ++j)
      if (c.candidates[j] != a && c.candidates[j] != b)
        step.removals.push_back({cell, IndexOfSymbol(c.candidates[j])});
  }
  return step;
}

bool HoldsBoth(const Cell& c, char a, char b) {
  return c.candidateString.contains(a) && c.candidateString.contains(b);
}

void Rewrite(Cell& c, char a, char b) {
  const char kept[2] = {a, b};
  KeepCandidates(c, std::string_view(kept, 2));
}

// One unit; true when it rewrote a pair of cells.
bool HiddenPairsInUnit(Program& p, UnitKind kind, int unit) {
  Grid& g = Work(p);
  const std::array<int, 16> cells = UnitCells(kind, unit);
  // Where each symbol stands among the unsolved cells, as of the start of the unit.
  std::array<std::uint32_t, 17> where{};
  for (int pos = 0; pos < 16; ++pos) {
    const SymbolText& text = g[cells[pos]].candidateString;
    if (text.size() < 2) continue;
    for (std::uint32_t m = TextMask(text); m; m = DropLowest(m)) where[LowestBit(m)] |= 1u << pos;
  }
  int symbols[16];
  int n = 0;
  for (int k = 1; k <= 16; ++k)
    if (BitCount(where[k]) == 2) symbols[n++] = k;
  if (n < 2) return false;

  bool rewritten = false;
  // Rewrites only shrink the cells, so a pair whose symbols did not stand in the same two cells
  // at the start cannot have two hits now; after a pause the user may have changed anything,
  // and every pair is then tested on the cells as they are.
  bool paused = false;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (!paused && where[symbols[i]] != where[symbols[j]]) continue;
      const char a = SymbolChar(symbols[i]), b = SymbolChar(symbols[j]);
      int hits = 0, x = -1, y = -1;
      for (int pos = 0; pos < 16; ++pos) {
        if (!HoldsBoth(g[cells[pos]], a, b)) continue;
        if (hits == 0) x = pos;
        if (hits == 1) y = pos;
        ++hits;
      }
      if (hits != 2) continue;
      Cell& cx = g[cells[x]];
      Cell& cy = g[cells[y]];
      if (cx.candidateString.size() == 2 && cy.candidateString.size() == 2) continue;
      if (StepWanted(p, Ctl::JumauxCaches)) {
        ShowStep(p, HiddenPairStep(g, kind, unit, a, b, cells[x], cells[y]));
        paused = true;
        // Nothing is rewritten into a cell that no longer holds the two symbols.
        if (!HoldsBoth(cx, a, b) || !HoldsBoth(cy, a, b) || cx.candidateCount < 2 ||
            cy.candidateCount < 2)
          continue;
      }
      rewritten = true;
      Rewrite(cx, a, b);
      Rewrite(cy, a, b);
    }
  }
  return rewritten;
}

}  // namespace

bool EliminateHiddenPairs(Program& p) {
  bool progress = false;
  bool sweep;
  do {
    sweep = false;
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region})
      for (int unit = 0; unit < 16; ++unit)
        if (HiddenPairsInUnit(p, kind, unit)) sweep = progress = true;
  } while (sweep);
  return progress;
}

}  // namespace tavelo
