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
constexpr std::size_t kMaxSets = 8000;

struct Als {
  CellSet cells;
  SymbolMask symbols = 0;
  int size = 0;
  int unit = 0;
  int first = 0;  // its symbols' holders and seen cells start here in the pool, in symbol order
};

// Per symbol of a set: the set's cells holding it, and the cells seeing all of those.
struct Holders {
  CellSet cells, seen;
};

class Sets {
 public:
  explicit Sets(const Position& p) : p_(p) {
    for (int u = 0; u < kUnitCount; ++u) {
      open_.clear();
      for (int pos = 0; pos < 16; ++pos)
        if (!p.value(kBoard.cellAt[u][pos])) open_.push_back(kBoard.cellAt[u][pos]);
      collect(u, 0, CellSet(), 0, 0);
    }
  }

  std::vector<Als> sets;
  std::vector<Holders> pool;

  const Holders& of(const Als& a, int symbol) const {
    const SymbolMask below = a.symbols & static_cast<SymbolMask>(SymbolMaskOf(symbol) - 1);
    return pool[a.first + CountBits(below)];
  }

 private:
  void collect(int unit, std::size_t from, CellSet cells, SymbolMask symbols, int size) {
    for (std::size_t i = from; i < open_.size() && sets.size() < kMaxSets; ++i) {
      const int c = open_[i];
      const SymbolMask m = symbols | p_.candidates(c);
      const int n = CountBits(m);
      if (n > kMaxAlsCells + 1) continue;  // no set of kMaxAlsCells cells or fewer holds them
      CellSet with = cells;
      with.add(c);
      if (n == size + 2 && ownUnit(unit, with)) add(unit, with, m, size + 1);
      if (size + 1 < kMaxAlsCells) collect(unit, i + 1, with, m, size + 1);
    }
  }

  // A set inside a row (or column) and a region is kept from the unit that comes first.
  static bool ownUnit(int unit, const CellSet& cells) {
    const int first = cells.first();
    for (int k = 0; k < 3; ++k) {
      const int u = kBoard.unitsOf[first][k];
      if (u < unit && kBoard.unitCells[u].contains(cells)) return false;
    }
    return true;
  }

  void add(int unit, const CellSet& cells, SymbolMask symbols, int size) {
    Als a;
    a.cells = cells;
    a.symbols = symbols;
    a.size = size;
    a.unit = unit;
    a.first = static_cast<int>(pool.size());
    for (SymbolMask m = symbols; m; m &= m - 1) {
      Holders h;
      h.cells = cells & p_.cellsOf(FirstSymbol(m));
      h.seen = ladder::SeenByAll(h.cells);
      pool.push_back(h);
    }
    sets.push_back(a);
  }

  const Position& p_;
  std::vector<int> open_;
};

}  // namespace

bool FindAlsXz(const Position& p, const LadderOptions&, Step& out) {
  const Sets all(p);
  const std::vector<Als>& sets = all.sets;
  // The sets by size, and by symbol and first cell holding it, so that the partners of a set
  // through a symbol X are found among the sets whose X lies where A's X-holders see.
  std::vector<int> order(sets.size());
  for (std::size_t i = 0; i < sets.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return sets[a].size < sets[b].size; });
  std::vector<std::vector<int>> bucket(16 * kCells);
  for (std::size_t i = 0; i < sets.size(); ++i)
    for (SymbolMask m = sets[i].symbols; m; m &= m - 1) {
      const int x = FirstSymbol(m);
      bucket[(x - 1) * kCells + all.of(sets[i], x).cells.first()].push_back(static_cast<int>(i));
    }
  int bestSize = INT_MAX;
  Step best;
  for (int ai : order) {
    const Als& a = sets[ai];
    if (a.size + 1 >= bestSize) break;
    for (SymbolMask xm = a.symbols; xm; xm &= xm - 1) {
      const int x = FirstSymbol(xm);
      const CellSet area = all.of(a, x).seen & p.cellsOf(x);
      area.forEach([&](int c) {
        for (int bi : bucket[(x - 1) * kCells + c]) {
          const Als& b = sets[bi];
          if (a.size + b.size >= bestSize || a.cells.intersects(b.cells)) continue;
          if (!area.contains(all.of(b, x).cells)) continue;
          for (SymbolMask zm = a.symbols & b.symbols & ~SymbolMaskOf(x); zm; zm &= zm - 1) {
            const int z = FirstSymbol(zm);
            const CellSet targets = all.of(a, z).seen & all.of(b, z).seen & p.cellsOf(z);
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
        }
      });
    }
  }
  if (bestSize == INT_MAX) return false;
  out = std::move(best);
  return true;
}

}  // namespace tavelo
