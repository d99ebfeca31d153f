// Uniqueness patterns, used only on a grid known to have one solution. Four open cells on two
// rows, two columns and exactly two regions, all holding x and y: were the four only x and y,
// the two symbols could be swapped around the rectangle and the grid would have two solutions.
// So the cells with more (the roof) cannot all lose their extras:
//   type 1: a single roof cell loses x and y;
//   type 2: two roof cells with one same extra z: one holds z, their common peers lose it;
//   type 3: the roof's extras act as one cell in a naked set of a unit holding both roofs;
//   type 4: two roof cells in one unit where x has no other place: one holds x, so neither can
//           hold y.
// BUG+1: every open cell bivalue but one with three candidates, every symbol twice in each unit
// but one three times there: without that symbol in that cell the grid would have no single
// solution, so the cell takes it.

#include <algorithm>
#include <array>
#include <vector>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

using ladder::AddRemovals;

// A unit holding both cells other than... any unit they share: row, column or region.
std::vector<int> SharedUnits(int a, int b) {
  std::vector<int> units;
  for (int k = 0; k < 3; ++k)
    if (kBoard.unitsOf[a][k] == kBoard.unitsOf[b][k]) units.push_back(kBoard.unitsOf[a][k]);
  return units;
}

class Rectangles {
 public:
  Rectangles(const Position& p, int type, Step& out) : p_(p), type_(type), out_(out) {}

  bool run() {
    for (int r1 = 0; r1 < 16; ++r1)
      for (int r2 = r1 + 1; r2 < 16; ++r2)
        for (int c1 = 0; c1 < 16; ++c1)
          for (int c2 = c1 + 1; c2 < 16; ++c2) {
            if ((r1 / 4 == r2 / 4) == (c1 / 4 == c2 / 4)) continue;  // not two regions
            cells_ = {CellIndex(r1, c1), CellIndex(r1, c2), CellIndex(r2, c2), CellIndex(r2, c1)};
            SymbolMask common = kAllSymbols;
            bool open = true;
            for (int c : cells_) {
              open = open && !p_.value(c);
              common &= p_.candidates(c);
            }
            if (!open || CountBits(common) < 2) continue;
            // Every type has at least two corners holding only x and y: the pair is one of
            // theirs.
            SymbolMask tried[4] = {};
            int count = 0;
            for (int c : cells_) {
              const SymbolMask m = p_.candidates(c);
              if (CountBits(m) != 2 || (m & ~common) || std::find(tried, tried + count, m) != tried + count)
                continue;
              tried[count++] = m;
              if (rectangle(FirstSymbol(m), FirstSymbol(static_cast<SymbolMask>(m & (m - 1)))))
                return true;
            }
          }
    return false;
  }

 private:
  bool rectangle(int x, int y) {
    const SymbolMask xy = SymbolMaskOf(x) | SymbolMaskOf(y);
    std::vector<int> floor, roof;
    for (int c : cells_) (p_.candidates(c) == xy ? floor : roof).push_back(c);
    switch (type_) {
      case 1:
        if (roof.size() != 1) return false;
        return record({x, y}, [&](Step& s) {
          for (int sym : {x, y}) AddRemovals(s, CellSet::Of(roof[0]), sym);
        });
      case 2: {
        if (roof.size() != 2) return false;
        const SymbolMask e0 = p_.candidates(roof[0]) & ~xy, e1 = p_.candidates(roof[1]) & ~xy;
        if (e0 != e1 || CountBits(e0) != 1) return false;
        const int z = FirstSymbol(e0);
        const CellSet targets = kBoard.peers[roof[0]] & kBoard.peers[roof[1]] & p_.cellsOf(z);
        if (targets.empty()) return false;
        return record({x, y, z}, [&](Step& s) { AddRemovals(s, targets, z); });
      }
      case 3: return typeThree(x, y, xy, floor, roof);
      case 4: {
        if (roof.size() != 2) return false;
        for (int unit : SharedUnits(roof[0], roof[1])) {
          for (int k = 0; k < 2; ++k) {
            const int strong = k ? y : x, weak = k ? x : y;
            if (ladder::CellsAt(unit, p_.places(unit, strong)) !=
                (CellSet::Of(roof[0]) | CellSet::Of(roof[1])))
              continue;
            return record({strong, weak}, [&](Step& s) {
              s.unit = unit;
              for (int c : roof) AddRemovals(s, CellSet::Of(c), weak);
            });
          }
        }
        return false;
      }
    }
    return false;
  }

  bool typeThree(int x, int y, SymbolMask xy, const std::vector<int>& floor,
                 const std::vector<int>& roof) {
    if (roof.size() != 2 || floor.size() != 2) return false;
    const SymbolMask extras = (p_.candidates(roof[0]) | p_.candidates(roof[1])) & ~xy;
    const int k = CountBits(extras);
    if (k < 2) return false;
    for (int unit : SharedUnits(roof[0], roof[1])) {
      // Other open cells of the unit whose candidates lie within the extras.
      std::vector<int> fit;
      for (int pos = 0; pos < 16; ++pos) {
        const int c = kBoard.cellAt[unit][pos];
        if (c == roof[0] || c == roof[1] || p_.value(c)) continue;
        if (!(p_.candidates(c) & ~extras)) fit.push_back(c);
      }
      // k - 1 of them with the roof make a naked set of the k extras.
      std::vector<int> chosen;
      if (chooseSet(unit, extras, k - 1, fit, 0, chosen, x, y)) return true;
    }
    return false;
  }

  bool chooseSet(int unit, SymbolMask extras, int need, const std::vector<int>& fit,
                 std::size_t first, std::vector<int>& chosen, int x, int y) {
    if (need == 0) {
      CellSet set;
      for (int c : chosen) set.add(c);
      Step step;
      bool any = false;
      const CellSet others = kBoard.unitCells[unit] - set - CellSet::Of(cells_[0]) -
                             CellSet::Of(cells_[1]) - CellSet::Of(cells_[2]) -
                             CellSet::Of(cells_[3]);
      for (SymbolMask m = extras; m; m &= m - 1) any = any || (others & p_.cellsOf(FirstSymbol(m))).any();
      if (!any) return false;
      std::vector<int> symbols = {x, y};
      for (SymbolMask m = extras; m; m &= m - 1) symbols.push_back(FirstSymbol(m));
      return record(symbols, [&](Step& s) {
        s.unit = unit;
        s.groups = {chosen};
        for (SymbolMask m = extras; m; m &= m - 1)
          AddRemovals(s, others & p_.cellsOf(FirstSymbol(m)), FirstSymbol(m));
      });
    }
    for (std::size_t i = first; i < fit.size(); ++i) {
      chosen.push_back(fit[i]);
      if (chooseSet(unit, extras, need - 1, fit, i + 1, chosen, x, y)) return true;
      chosen.pop_back();
    }
    return false;
  }

  template <typename F>
  bool record(std::vector<int> symbols, F&& fill) {
    Step step = ladder::NewStep(static_cast<Tech>(static_cast<int>(Tech::UniqueRectangle1) + type_ - 1));
    step.symbols = std::move(symbols);
    step.causes.assign(cells_.begin(), cells_.end());
    fill(step);
    if (step.removals.empty()) return false;
    out_ = std::move(step);
    return true;
  }

  const Position& p_;
  const int type_;
  Step& out_;
  std::array<int, 4> cells_{};
};

}  // namespace

bool FindUniqueRectangle(const Position& p, int type, Step& out) {
  return Rectangles(p, type, out).run();
}

bool FindBug1(const Position& p, const LadderOptions&, Step& out) {
  int tri = -1;
  for (int c = 0; c < kCells; ++c) {
    if (p.value(c)) continue;
    const int n = CountBits(p.candidates(c));
    if (n == 2) continue;
    if (n != 3 || tri >= 0) return false;
    tri = c;
  }
  if (tri < 0) return false;
  for (SymbolMask m = p.candidates(tri); m; m &= m - 1) {
    const int z = FirstSymbol(m);
    bool fits = true;
    for (int u = 0; u < kUnitCount && fits; ++u)
      for (int s = 1; s <= 16 && fits; ++s) {
        int n = CountBits(p.places(u, s));
        if (s == z && kBoard.unitCells[u].has(tri)) --n;
        fits = n == 0 || n == 2;
      }
    if (!fits) continue;
    Step step = ladder::NewStep(Tech::Bug1);
    step.symbols = {z};
    step.causes = {tri};
    step.targets = {tri};
    step.placements.push_back({tri, z});
    out = std::move(step);
    return true;
  }
  return false;
}

}  // namespace tavelo
