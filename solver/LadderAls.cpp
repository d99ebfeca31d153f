// ALS-XZ. An almost locked set is N open cells of one unit holding N + 1 symbols between them:
// take one symbol away and the rest is locked. Two such sets A and B sharing a symbol X whose
// holders in A all see its holders in B (X can stand in only one of them: a restricted common)
// lock the other: if X is not in A, A is locked without it, and the same for B. So any other
// common symbol Z is in A or in B, and a cell seeing every holder of Z in both loses it.

#include <algorithm>
#include <climits>
#include <vector>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

constexpr int kMaxAlsCells = 6;
constexpr std::size_t kMaxSets = 6000;

struct Als {
  CellSet cells;
  SymbolMask symbols = 0;
  int size = 0;
  int unit = 0;
  std::array<CellSet, 16> holders;  // per symbol, the set's cells holding it
};

void Collect(const Position& p, int unit, const std::vector<int>& open, std::size_t first,
             CellSet cells, SymbolMask symbols, int size, std::vector<Als>& out) {
  for (std::size_t i = first; i < open.size() && out.size() < kMaxSets; ++i) {
    const int c = open[i];
    const SymbolMask m = symbols | p.candidates(c);
    const int n = CountBits(m);
    if (n > kMaxAlsCells + 1) continue;  // no set of kMaxAlsCells cells or fewer can hold them
    CellSet with = cells;
    with.add(c);
    if (n == size + 2) {
      Als a;
      a.cells = with;
      a.symbols = m;
      a.size = size + 1;
      a.unit = unit;
      out.push_back(a);
    }
    if (size + 1 < kMaxAlsCells) Collect(p, unit, open, i + 1, with, m, size + 1, out);
  }
}

std::vector<Als> AlmostLockedSets(const Position& p) {
  std::vector<Als> sets;
  for (int u = 0; u < kUnitCount; ++u) {
    std::vector<int> open;
    for (int pos = 0; pos < 16; ++pos)
      if (!p.value(kBoard.cellAt[u][pos])) open.push_back(kBoard.cellAt[u][pos]);
    Collect(p, u, open, 0, CellSet(), 0, 0, sets);
  }
  // A set inside a row (or column) and a region is found from both.
  std::sort(sets.begin(), sets.end(), [](const Als& a, const Als& b) {
    if (a.size != b.size) return a.size < b.size;
    for (int w = 0; w < 4; ++w)
      if (a.cells.word(w) != b.cells.word(w)) return a.cells.word(w) < b.cells.word(w);
    return false;
  });
  sets.erase(std::unique(sets.begin(), sets.end(),
                         [](const Als& a, const Als& b) { return a.cells == b.cells; }),
             sets.end());
  for (Als& a : sets)
    a.cells.forEach([&](int c) {
      for (SymbolMask m = p.candidates(c); m; m &= m - 1) a.holders[FirstSymbol(m) - 1].add(c);
    });
  return sets;
}

}  // namespace

bool FindAlsXz(const Position& p, const LadderOptions&, Step& out) {
  const std::vector<Als> sets = AlmostLockedSets(p);
  int bestSize = INT_MAX;
  Step best;
  for (std::size_t i = 0; i < sets.size(); ++i)
    for (std::size_t j = i + 1; j < sets.size(); ++j) {
      const Als& a = sets[i];
      const Als& b = sets[j];
      if (a.size + b.size >= bestSize) break;  // sorted by size: no smaller pair further on
      const SymbolMask common = a.symbols & b.symbols;
      if (CountBits(common) < 2 || a.cells.intersects(b.cells)) continue;
      for (SymbolMask xm = common; xm; xm &= xm - 1) {
        const int x = FirstSymbol(xm);
        if (!ladder::SeenByAll(a.holders[x - 1]).contains(b.holders[x - 1])) continue;
        for (SymbolMask zm = common & ~SymbolMaskOf(x); zm; zm &= zm - 1) {
          const int z = FirstSymbol(zm);
          const CellSet targets =
              ladder::SeenByAll(a.holders[z - 1] | b.holders[z - 1]) & p.cellsOf(z);
          if (targets.empty()) continue;
          Step step = ladder::NewStep(Tech::AlsXz);
          step.symbols = {x, z};
          step.baseUnits = {a.unit, b.unit};
          step.groups = {ladder::CellList(a.cells), ladder::CellList(b.cells)};
          step.causes = step.groups[0];
          step.causes.insert(step.causes.end(), step.groups[1].begin(), step.groups[1].end());
          ladder::AddRemovals(step, targets, z);
          best = std::move(step);
          bestSize = a.size + b.size;
          break;
        }
        if (bestSize == a.size + b.size) break;
      }
    }
  if (bestSize == INT_MAX) return false;
  out = std::move(best);
  return true;
}

}  // namespace tavelo
