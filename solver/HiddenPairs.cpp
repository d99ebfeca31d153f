// Hidden pairs ("jumeaux cachés"): two symbols that stand, in a unit, in the same two unsolved
// cells only must fill them, so both cells are cut down to these two symbols.

#include <string>

#include "Solving.h"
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

// The pairs of symbols of one unit that may close on two cells, tried in order: (i, j) for the
// i-th and j-th of the symbols that stood in exactly two unsolved cells when the unit was taken.
class PairsOfUnit {
 public:
  PairsOfUnit(const Grid& g, const std::array<int, 16>& cells) : cells_(cells) {
    for (int pos = 0; pos < 16; ++pos) {
      const SymbolText& text = g[cells[pos]].candidateString;
      if (text.size() < 2) continue;
      for (std::uint32_t m = TextMask(text); m; m = DropLowest(m)) where_[LowestBit(m)] |= 1u << pos;
    }
    for (int k = 1; k <= 16; ++k)
      if (BitCount(where_[k]) == 2) symbols_[n_++] = k;
  }

  // From (i, j) on, the first pair of symbols that exactly two cells hold together, at least one
  // of them with more: its cells' positions in x and y. Rewrites only shrink the cells, so a
  // pair whose symbols did not stand in the same two cells at the start cannot have two hits
  // now; after a pause (`paused`) the user may have changed anything, and every pair is then
  // tested on the cells as they are.
  bool next(const Grid& g, bool paused, int& i, int& j, int& x, int& y) const {
    for (; i + 1 < n_; ++i, j = i + 1) {
      for (; j < n_; ++j) {
        if (!paused && where_[symbols_[i]] != where_[symbols_[j]]) continue;
        const char a = symbol(i), b = symbol(j);
        int hits = 0;
        for (int pos = 0; pos < 16; ++pos) {
          if (!HoldsBoth(g[cells_[pos]], a, b)) continue;
          if (hits == 0) x = pos;
          if (hits == 1) y = pos;
          ++hits;
        }
        if (hits != 2) continue;
        if (g[cells_[x]].candidateString.size() == 2 && g[cells_[y]].candidateString.size() == 2)
          continue;
        return true;
      }
    }
    return false;
  }
  char symbol(int i) const { return SymbolChar(symbols_[i]); }

 private:
  const std::array<int, 16>& cells_;
  std::array<std::uint32_t, 17> where_{};
  int symbols_[16] = {};
  int n_ = 0;
};

}  // namespace

// Unit by unit, as long as a sweep rewrote a pair of cells.
Steps EliminateHiddenPairs(const Solving& solving) {
  Grid& g = solving.grid;
  bool progress = false;
  bool sweep;
  do {
    sweep = false;
    for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
      for (int unit = 0; unit < 16; ++unit) {
        const std::array<int, 16> cells = UnitCells(kind, unit);
        // Where each symbol stands among the unsolved cells, as of the start of the unit.
        const PairsOfUnit pairs(g, cells);
        bool paused = false;
        int i = 0, j = 1, x = -1, y = -1;
        for (; pairs.next(g, paused, i, j, x, y); ++j) {
          const char a = pairs.symbol(i), b = pairs.symbol(j);
          Cell& cx = g[cells[x]];
          Cell& cy = g[cells[y]];
          if (solving.shows(kHiddenPairs)) {
            co_yield HiddenPairStep(g, kind, unit, a, b, cells[x], cells[y]);
            paused = true;
            // Nothing is rewritten into a cell that no longer holds the two symbols.
            if (!HoldsBoth(cx, a, b) || !HoldsBoth(cy, a, b) || cx.candidateCount < 2 ||
                cy.candidateCount < 2)
              continue;
          }
          sweep = progress = true;
          Rewrite(cx, a, b);
          Rewrite(cy, a, b);
        }
      }
    }
  } while (sweep);
  co_return progress;
}

}  // namespace tavelo
