// One-symbol patterns: two strong links (a unit with exactly two places for the symbol) joined
// by a weak one (two of their ends see each other). One of the two far ends holds the symbol,
// so a cell seeing both loses it. The skyscraper joins two parallel lines' links by their ends
// on one crossing line; the two-string kite a row's and a column's links by ends in one region;
// the turbot fish is every other shape. The empty rectangle uses a region whose places all lie
// on one row and one column of it, as one end of a strong link.

#include <vector>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

using ladder::AddRemovals;

struct StrongLink {
  int a, b, unit;
};

std::vector<StrongLink> StrongLinks(const Position& p, int symbol) {
  std::vector<StrongLink> links;
  for (int u = 0; u < kUnitCount; ++u) {
    const std::uint16_t m = p.places(u, symbol);
    if (CountBits(m) != 2) continue;
    links.push_back({kBoard.cellAt[u][__builtin_ctz(m)], kBoard.cellAt[u][31 - __builtin_clz(m)], u});
  }
  return links;
}

enum class Shape { Skyscraper, Kite, Turbot };

// The shape of the pattern: far ends a and d, near ends x (of the first link) and y.
Shape ShapeOf(const StrongLink& l1, const StrongLink& l2, int x, int y) {
  const UnitKind k1 = KindOfUnit(l1.unit), k2 = KindOfUnit(l2.unit);
  if (k1 == UnitKind::Row && k2 == UnitKind::Row && x % 16 == y % 16) return Shape::Skyscraper;
  if (k1 == UnitKind::Column && k2 == UnitKind::Column && x / 16 == y / 16)
    return Shape::Skyscraper;
  if (k1 != UnitKind::Region && k2 != UnitKind::Region && k1 != k2 && RegionOf(x) == RegionOf(y))
    return Shape::Kite;
  return Shape::Turbot;
}

bool FindTwoLinks(const Position& p, Shape wanted, Tech id, Step& out) {
  for (int s = 1; s <= 16; ++s) {
    const std::vector<StrongLink> links = StrongLinks(p, s);
    for (std::size_t i = 0; i < links.size(); ++i)
      for (std::size_t j = i + 1; j < links.size(); ++j) {
        const StrongLink& l1 = links[i];
        const StrongLink& l2 = links[j];
        for (int e1 = 0; e1 < 2; ++e1)
          for (int e2 = 0; e2 < 2; ++e2) {
            const int x = e1 ? l1.b : l1.a, a = e1 ? l1.a : l1.b;
            const int y = e2 ? l2.b : l2.a, d = e2 ? l2.a : l2.b;
            if (x == y || a == d || a == y || d == x || !Sees(x, y)) continue;
            // Two links of one unit, or ends that see each other too, make a smaller pattern.
            if (Sees(a, d) || l1.unit == l2.unit) continue;
            if (ShapeOf(l1, l2, x, y) != wanted) continue;
            CellSet targets = kBoard.peers[a] & kBoard.peers[d] & p.cellsOf(s);
            if (targets.empty()) continue;
            Step step = ladder::NewStep(id);
            step.symbols = {s};
            step.causes = {a, x, y, d};
            step.baseUnits = {l1.unit, l2.unit};
            AddRemovals(step, targets, s);
            out = std::move(step);
            return true;
          }
      }
  }
  return false;
}

}  // namespace

// Locked candidates: a symbol's places in a unit all lie where it crosses another, so the rest
// of the other unit loses it. The cascade's aligned pairs take the case of two places; three or
// four are left to this rung.
bool FindLockedRegion(const Position& p, const LadderOptions&, Step& out) {
  for (int s = 1; s <= 16; ++s)
    for (int region = 0; region < 16; ++region) {
      const int unit = RegionUnit(region);
      const CellSet places = kBoard.unitCells[unit] & p.cellsOf(s);
      if (places.count() < 2) continue;
      const int first = places.first();
      for (int line : {RowUnit(first / 16), ColumnUnit(first % 16)}) {
        if (!kBoard.unitCells[line].contains(places)) continue;
        const CellSet targets = (kBoard.unitCells[line] & p.cellsOf(s)) - places;
        if (targets.empty()) continue;
        Step step = ladder::NewStep(Tech::LockedRegion);
        step.symbols = {s};
        step.unit = unit;
        step.baseUnits = {unit, line};
        step.causes = ladder::CellList(places);
        AddRemovals(step, targets, s);
        out = std::move(step);
        return true;
      }
    }
  return false;
}

bool FindLockedLine(const Position& p, const LadderOptions&, Step& out) {
  for (int s = 1; s <= 16; ++s)
    for (int line = 0; line < 32; ++line) {
      const CellSet places = kBoard.unitCells[line] & p.cellsOf(s);
      if (places.count() < 2) continue;
      const int region = RegionUnit(RegionOf(places.first()));
      if (!kBoard.unitCells[region].contains(places)) continue;
      const CellSet targets = (kBoard.unitCells[region] & p.cellsOf(s)) - places;
      if (targets.empty()) continue;
      Step step = ladder::NewStep(Tech::LockedLine);
      step.symbols = {s};
      step.unit = line;
      step.baseUnits = {line, region};
      step.causes = ladder::CellList(places);
      AddRemovals(step, targets, s);
      out = std::move(step);
      return true;
    }
  return false;
}

bool FindSkyscraper(const Position& p, const LadderOptions&, Step& out) {
  return FindTwoLinks(p, Shape::Skyscraper, Tech::Skyscraper, out);
}

bool FindTwoStringKite(const Position& p, const LadderOptions&, Step& out) {
  return FindTwoLinks(p, Shape::Kite, Tech::TwoStringKite, out);
}

bool FindTurbotFish(const Position& p, const LadderOptions&, Step& out) {
  return FindTwoLinks(p, Shape::Turbot, Tech::TurbotFish, out);
}

// Region R's places for the symbol lie on its row r and its column c (some off each). A strong
// link along a column c2 outside R's stack, with one end on row r, forces the other end's row
// to lose the symbol at column c: if the end on row r holds it, R's symbol is on column c;
// otherwise the other end holds it. The same with rows and columns exchanged.
bool FindEmptyRectangle(const Position& p, const LadderOptions&, Step& out) {
  for (int s = 1; s <= 16; ++s) {
    for (int region = 0; region < 16; ++region) {
      const int unit = RegionUnit(region);
      const CellSet inRegion = kBoard.unitCells[unit] & p.cellsOf(s);
      if (inRegion.count() < 2) continue;
      const int band = region / 4, stack = region % 4;
      for (int r = 4 * band; r < 4 * band + 4; ++r)
        for (int c = 4 * stack; c < 4 * stack + 4; ++c) {
          const CellSet row = kBoard.unitCells[RowUnit(r)], column = kBoard.unitCells[ColumnUnit(c)];
          if (!(row | column).contains(inRegion)) continue;
          if (column.contains(inRegion) || row.contains(inRegion)) continue;  // aligned
          for (int arm = 0; arm < 2; ++arm) {
            // arm 0: the link runs along a column, its end on row r; arm 1: along a row, its
            // end on column c.
            for (int line = 0; line < 16; ++line) {
              if (arm == 0 ? line / 4 == stack : line / 4 == band) continue;
              const int linkUnit = arm == 0 ? ColumnUnit(line) : RowUnit(line);
              const std::uint16_t m = p.places(linkUnit, s);
              if (CountBits(m) != 2) continue;
              const int e1 = kBoard.cellAt[linkUnit][__builtin_ctz(m)];
              const int e2 = kBoard.cellAt[linkUnit][31 - __builtin_clz(m)];
              for (int k = 0; k < 2; ++k) {
                const int near = k ? e2 : e1, far = k ? e1 : e2;
                const bool onArm = arm == 0 ? near / 16 == r : near % 16 == c;
                if (!onArm) continue;
                if (arm == 0 ? far / 16 / 4 == band : far % 16 / 4 == stack) continue;
                const int target = arm == 0 ? CellIndex(far / 16, c) : CellIndex(r, far % 16);
                if (!p.has(target, s)) continue;
                Step step = ladder::NewStep(Tech::EmptyRectangle);
                step.symbols = {s};
                step.unit = unit;
                step.causes = ladder::CellList(inRegion);
                step.causes.push_back(near);
                step.causes.push_back(far);
                step.baseUnits = {RowUnit(r), ColumnUnit(c), linkUnit};
                AddRemovals(step, CellSet::Of(target), s);
                out = std::move(step);
                return true;
              }
            }
          }
        }
    }
  }
  return false;
}

}  // namespace tavelo
