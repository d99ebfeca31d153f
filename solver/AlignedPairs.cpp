// Aligned pairs in a region ("doublons alignés"): a symbol with exactly two places in the four
// cells where a line crosses a region. If the region has no other place for it, the rest of the
// line loses it (pointing); if the line has no other place for it, the rest of the region loses
// it (claiming).

#include "AlignedPairs.h"

#include <string>

#include "Solving.h"
#include "TechniqueTools.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

void CellMasks::rebuild(const Grid& g) {
  for (int i = 0; i < kCells; ++i) update(g, i);
}

void CellMasks::update(const Grid& g, int cell) {
  const Cell& c = g[cell];
  held[cell] = CandidateMask(c);
  unsolved[cell] = c.candidateCount >= 2 ? held[cell] : 0;
}

int CountInColumn(const CellMasks& m, int s, int column) {
  const std::uint32_t bit = std::uint32_t{1} << s;
  int n = 0;
  for (int row = 0; row < 16; ++row) n += (m.unsolved[CellIndex(row, column)] & bit) != 0;
  return n;
}

int CountInRow(const CellMasks& m, int s, int row) {
  const std::uint32_t bit = std::uint32_t{1} << s;
  int n = 0;
  for (int column = 0; column < 16; ++column) n += (m.unsolved[CellIndex(row, column)] & bit) != 0;
  return n;
}

int CountInRegion(const CellMasks& m, int s, int firstColumn, int firstRow) {
  const std::uint32_t bit = std::uint32_t{1} << s;
  int n = 0;
  for (int row = firstRow; row < firstRow + 4; ++row)
    for (int column = firstColumn; column < firstColumn + 4; ++column)
      n += (m.unsolved[CellIndex(row, column)] & bit) != 0;
  return n;
}

namespace {

enum class Line { Column, Row };
enum class Case { Pointing, Claiming };
enum class End { GoOn, Stopped, Complete };

// The four cells of the segment are the causes, whichever two hold the symbol.
Step AlignedStep(Line line, Case what, int s, int lineNumber, const std::array<int, 4>& cells,
                 int target) {
  Step step;
  step.technique = what == Case::Pointing ? Tech::Pointing : Tech::Claiming;
  step.cascade = kAlignedPairs;
  step.unit = UnitOfKind(line == Line::Column ? UnitKind::Column : UnitKind::Row, lineNumber);
  step.symbols = {s};
  step.causes.assign(cells.begin(), cells.end());
  step.targets = {target};
  step.removals = {{target, s}};
  return step;
}

// One segment and one symbol: the cells of the segment, the targets in their order, and what is
// tested after a removal.
struct Segment {
  Line line;
  int lineNumber;              // the column or row, 0-based
  std::array<int, 4> cells;    // in the segment's order
  int firstRow, firstColumn;   // of the region
};

class Aligned {
 public:
  explicit Aligned(const Solving& solving) : solving_(solving), g_(solving.grid) { masks_.rebuild(g_); }

  bool progress = false;
  bool sweep = false;

  // The first symbol from s on that exactly two cells of the segment hold, as the grid now is;
  // 17 when there is none.
  int nextPair(const Segment& seg, int s) const {
    const std::uint32_t a = masks_.held[seg.cells[0]], b = masks_.held[seg.cells[1]],
                        c = masks_.held[seg.cells[2]], d = masks_.held[seg.cells[3]];
    const std::uint32_t two = (a & b & ~(c | d)) | (a & c & ~(b | d)) | (a & d & ~(b | c)) |
                              (b & c & ~(a | d)) | (b & d & ~(a | c)) | (c & d & ~(a | b));
    const std::uint32_t from = two & ~((std::uint32_t{1} << s) - 1) & 0x1FFFEu;
    return from ? LowestBit(from) : 17;
  }

  // What the segment and the symbol remove: the pair's cells and the line or the region, in
  // the order its cells lose the symbol. False when the symbol is no aligned pair there, or
  // when no cell would lose it.
  struct Aim {
    Case what;
    int pair[2];
    std::array<int, 16> targets;
  };
  bool aim(const Segment& seg, int s, Aim& out) const {
    const std::uint32_t bit = std::uint32_t{1} << s;
    int found = 0;
    for (int cell : seg.cells) {
      if (!(masks_.held[cell] & bit)) continue;
      if (found == 2) return false;  // a third place
      out.pair[found++] = cell;
    }
    if (found != 2) return false;
    const int lineRest = (seg.line == Line::Column ? CountInColumn(masks_, s, seg.lineNumber)
                                                   : CountInRow(masks_, s, seg.lineNumber)) - 2;
    const int regionRest = CountInRegion(masks_, s, seg.firstColumn, seg.firstRow) - 2;
    if (lineRest > 0 && regionRest == 0) {
      out.what = Case::Pointing;
    } else if (lineRest == 0 && regionRest > 0) {
      out.what = Case::Claiming;
    } else {
      return false;
    }
    for (int i = 0; i < 16; ++i) {
      if (out.what == Case::Pointing) {
        out.targets[i] = seg.line == Line::Column ? CellIndex(i, seg.lineNumber)
                                                  : CellIndex(seg.lineNumber, i);
      } else {  // the region column by column
        out.targets[i] = CellIndex(seg.firstRow + i % 4, seg.firstColumn + i / 4);
      }
    }
    const char symbol = SymbolChar(s);
    for (int t : out.targets) {
      if (t == out.pair[0] || t == out.pair[1]) continue;
      const Cell& c = g_[t];
      if (c.candidateCount == 1 || !(masks_.held[t] & bit)) continue;
      if (CandidatePosition(c, symbol) >= 0) return true;
    }
    return false;
  }

  StepRun<End> clear(const Segment& seg, int s, const Aim& aim) {
    const std::uint32_t bit = std::uint32_t{1} << s;
    const char symbol = SymbolChar(s);
    SolveFlags& st = solving_.state;
    for (int t : aim.targets) {
      if (t == aim.pair[0] || t == aim.pair[1]) continue;
      Cell& c = g_[t];
      if (c.candidateCount == 1 || !(masks_.held[t] & bit)) continue;
      int k = CandidatePosition(c, symbol);
      if (k < 0) continue;
      if (solving_.shows(kAlignedPairs)) {
        co_yield AlignedStep(seg.line, aim.what, s, seg.lineNumber, seg.cells, t);
        masks_.rebuild(g_);
        k = CandidatePosition(c, symbol);
        if (k < 0 || c.candidateCount < 2) continue;
      }
      progress = sweep = true;
      if (RemoveCandidate(solving_, t, k)) co_return End::Stopped;
      if (c.candidateCount == 1) {
        co_await EliminateSimple(solving_);
        masks_.rebuild(g_);
      } else {
        masks_.update(g_, t);
      }
      st.GridComplete = IsGridComplete(solving_.grid);
      if (st.GridComplete) co_return End::Complete;
      if (seg.line == Line::Column && aim.what == Case::Claiming && st.StopSearch)
        co_return End::Stopped;
    }
    co_return End::GoOn;
  }

 private:
  const Solving& solving_;
  Grid& g_;
  CellMasks masks_;
};

}  // namespace

Steps EliminateAlignedPairs(const Solving& solving) {
  Aligned a(solving);
  do {
    a.sweep = false;
    // Column phase: columns outside, row bands inside.
    for (int c = 0; c < 16; ++c) {
      for (int r0 = 0; r0 < 16; r0 += 4) {
        const Segment seg{Line::Column,
                          c,
                          {CellIndex(r0, c), CellIndex(r0 + 1, c), CellIndex(r0 + 2, c),
                           CellIndex(r0 + 3, c)},
                          r0,
                          4 * (c / 4)};
        for (int s = a.nextPair(seg, 1); s <= 16; s = a.nextPair(seg, s + 1)) {
          Aligned::Aim aim;
          if (!a.aim(seg, s, aim)) continue;
          switch (co_await a.clear(seg, s, aim)) {
            case End::Stopped: co_return false;
            case End::Complete: co_return true;
            case End::GoOn: break;
          }
        }
      }
    }
    // Row phase: column bands outside, rows inside.
    for (int c0 = 0; c0 < 16; c0 += 4) {
      for (int r = 0; r < 16; ++r) {
        const Segment seg{Line::Row,
                          r,
                          {CellIndex(r, c0), CellIndex(r, c0 + 1), CellIndex(r, c0 + 2),
                           CellIndex(r, c0 + 3)},
                          4 * (r / 4),
                          c0};
        for (int s = a.nextPair(seg, 1); s <= 16; s = a.nextPair(seg, s + 1)) {
          Aligned::Aim aim;
          if (!a.aim(seg, s, aim)) continue;
          switch (co_await a.clear(seg, s, aim)) {
            case End::Stopped: co_return false;
            case End::Complete: co_return true;
            case End::GoOn: break;
          }
        }
      }
    }
  } while (a.sweep);
  co_return a.progress;
}

}  // namespace tavelo
