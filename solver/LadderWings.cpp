// Wings. N cells holding N symbols between them, where every symbol but one (z) sees itself
// across the cells that hold it: the cells cannot all go without z, so a cell that sees every
// one of them holding z loses it. With three cells, a bivalue pivot is the XY-wing, a pivot of
// three the XYZ-wing; with four, the WXYZ-wing. The W-wing joins two bivalue cells {x, y}
// through a strong link on x: one of them is y.

#include <array>
#include <vector>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

using ladder::AddRemovals;

// The symbol, if exactly one, whose holders among the cells do not all see one another; 0
// when there is none or more than one.
int LooseSymbol(const Position& p, const int* cells, int n, SymbolMask all) {
  int loose = 0;
  for (SymbolMask m = all; m; m &= m - 1) {
    const int s = FirstSymbol(m);
    bool restricted = true;
    for (int i = 0; i < n && restricted; ++i) {
      if (!p.has(cells[i], s)) continue;
      for (int j = i + 1; j < n && restricted; ++j)
        if (p.has(cells[j], s) && !Sees(cells[i], cells[j])) restricted = false;
    }
    if (restricted) continue;
    if (loose) return 0;
    loose = s;
  }
  return loose;
}

CellSet Holders(const Position& p, const int* cells, int n, int s) {
  CellSet holders;
  for (int i = 0; i < n; ++i)
    if (p.has(cells[i], s)) holders.add(cells[i]);
  return holders;
}

bool Record(const Position& p, Tech id, const int* cells, int n, int z, Step& out) {
  const CellSet targets = ladder::SeenByAll(Holders(p, cells, n, z)) & p.cellsOf(z);
  if (targets.empty()) return false;
  Step step = ladder::NewStep(id);
  step.causes.assign(cells, cells + n);
  SymbolMask all = 0;
  for (int i = 0; i < n; ++i) all |= p.candidates(cells[i]);
  for (SymbolMask m = all; m; m &= m - 1) step.symbols.push_back(FirstSymbol(m));
  step.symbols.erase(std::find(step.symbols.begin(), step.symbols.end(), z));
  step.symbols.push_back(z);  // the symbol removed comes last
  AddRemovals(step, targets, z);
  out = std::move(step);
  return true;
}

// Pivot with `pivotSize` candidates and two bivalue pincers that see it.
bool FindThreeCellWing(const Position& p, int pivotSize, Tech id, Step& out) {
  for (int pivot = 0; pivot < kCells; ++pivot) {
    const SymbolMask pm = p.candidates(pivot);
    if (p.value(pivot) || CountBits(pm) != pivotSize) continue;
    std::vector<int> pincers;
    kBoard.peers[pivot].forEach([&](int c) {
      const SymbolMask m = p.candidates(c);
      if (!p.value(c) && CountBits(m) == 2 && CountBits(m & pm) == (pivotSize == 2 ? 1 : 2) &&
          (pivotSize == 2 || !(m & ~pm)))
        pincers.push_back(c);
    });
    for (std::size_t i = 0; i < pincers.size(); ++i)
      for (std::size_t j = i + 1; j < pincers.size(); ++j) {
        const SymbolMask a = p.candidates(pincers[i]), b = p.candidates(pincers[j]);
        if (a == b) continue;
        const SymbolMask all = pm | a | b;
        if (CountBits(all) != 3) continue;
        if (pivotSize == 2 && (a & b & pm)) continue;  // z must be the pincers' only common one
        const int cells[3] = {pivot, pincers[i], pincers[j]};
        const int z = LooseSymbol(p, cells, 3, all);
        if (z && !(pivotSize == 2 && (pm & SymbolMaskOf(z))) && Record(p, id, cells, 3, z, out))
          return true;
      }
  }
  return false;
}

}  // namespace

bool FindXYWing(const Position& p, const LadderOptions&, Step& out) {
  return FindThreeCellWing(p, 2, Tech::XYWing, out);
}

bool FindXYZWing(const Position& p, const LadderOptions&, Step& out) {
  return FindThreeCellWing(p, 3, Tech::XYZWing, out);
}

bool FindWXYZWing(const Position& p, const LadderOptions&, Step& out) {
  for (int pivot = 0; pivot < kCells; ++pivot) {
    const SymbolMask pm = p.candidates(pivot);
    const int pn = CountBits(pm);
    if (p.value(pivot) || pn < 2 || pn > 4) continue;
    std::vector<int> wings;
    kBoard.peers[pivot].forEach([&](int c) {
      const SymbolMask m = p.candidates(c);
      if (!p.value(c) && CountBits(m) >= 2 && CountBits(m | pm) <= 4 && (m & pm)) wings.push_back(c);
    });
    const int n = static_cast<int>(wings.size());
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        const SymbolMask ij = pm | p.candidates(wings[i]) | p.candidates(wings[j]);
        if (CountBits(ij) > 4) continue;
        for (int k = j + 1; k < n; ++k) {
          const SymbolMask all = ij | p.candidates(wings[k]);
          if (CountBits(all) != 4) continue;
          const int cells[4] = {pivot, wings[i], wings[j], wings[k]};
          const int z = LooseSymbol(p, cells, 4, all);
          if (z && Record(p, Tech::WXYZWing, cells, 4, z, out)) return true;
        }
      }
  }
  return false;
}

bool FindWWing(const Position& p, const LadderOptions&, Step& out) {
  std::vector<int> bivalue;
  for (int c = 0; c < kCells; ++c)
    if (!p.value(c) && CountBits(p.candidates(c)) == 2) bivalue.push_back(c);
  for (std::size_t i = 0; i < bivalue.size(); ++i)
    for (std::size_t j = i + 1; j < bivalue.size(); ++j) {
      const int a = bivalue[i], b = bivalue[j];
      const SymbolMask m = p.candidates(a);
      if (p.candidates(b) != m || Sees(a, b)) continue;
      for (int k = 0; k < 2; ++k) {
        const int x = k == 0 ? FirstSymbol(m) : 32 - __builtin_clz(m);
        const int y = FirstSymbol(static_cast<SymbolMask>(m & ~SymbolMaskOf(x)));
        const CellSet targets = kBoard.peers[a] & kBoard.peers[b] & p.cellsOf(y);
        if (targets.empty()) continue;
        for (int u = 0; u < kUnitCount; ++u) {
          const std::uint16_t places = p.places(u, x);
          if (CountBits(places) != 2) continue;
          const int c = kBoard.cellAt[u][__builtin_ctz(places)];
          const int d = kBoard.cellAt[u][31 - __builtin_clz(places)];
          if (c == a || c == b || d == a || d == b) continue;
          int near = -1, far = -1;
          if (Sees(c, a) && Sees(d, b)) near = c, far = d;
          else if (Sees(d, a) && Sees(c, b)) near = d, far = c;
          if (near < 0) continue;
          Step step = ladder::NewStep(Tech::WWing);
          step.symbols = {x, y};
          step.causes = {a, near, far, b};
          step.baseUnits = {u};
          AddRemovals(step, targets, y);
          out = std::move(step);
          return true;
        }
      }
    }
  return false;
}

}  // namespace tavelo
