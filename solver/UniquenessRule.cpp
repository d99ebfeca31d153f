// The uniqueness rule ("principe d'unicité"): three corners of a rectangle hold exactly the same
// two candidates x y and the fourth holds x, y and more. Were the fourth corner x or y, the two
// symbols could be swapped around the rectangle and the grid would have two solutions; so the
// fourth corner loses both.
//
// The swap keeps every unit valid only when the rectangle's corners lie in exactly two regions
// (two rows of one band, or two columns of one stack). Across four regions the rectangle proves
// nothing, and removing x and y there can remove a grid's true symbol: such a rectangle is
// passed over. Within one region no valid grid holds the pattern at all.

#include <string>

#include "Solving.h"
#include "TechniqueTools.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

enum class Pass { Rows, Columns };

// The four corners (r1, c1), (r1, c2), (r2, c2), (r2, c1) lie in exactly two regions.
bool InTwoRegions(int r1, int c1, int r2, int c2) {
  const bool sameBand = r1 / 4 == r2 / 4, sameStack = c1 / 4 == c2 / 4;
  return sameBand != sameStack;
}

// The corners P1, P2, P3 are the causes in that order; the fourth loses x and y.
Step UniquenessStep(const SymbolText& xy, int p1, int p2, int p3, int t) {
  Step step;
  step.technique = Tech::CascadeUniqueness;
  step.cascade = kUniquenessRule;
  const int x = IndexOfSymbol(xy[0]), y = IndexOfSymbol(xy[1]);
  step.symbols = {x, y};
  step.causes = {p1, p2, p3};
  step.targets = {t};
  step.removals = {{t, x}, {t, y}};
  return step;
}

// The target qualifies: more than two candidates, x and y among them.
bool HoldsPairAndMore(const Cell& c, const SymbolText& xy) {
  return c.candidateString.size() > 2 && c.candidateString.contains(xy[0]) &&
         c.candidateString.contains(xy[1]);
}

class Uniqueness {
 public:
  explicit Uniqueness(const Solving& solving) : solving_(solving), g_(solving.grid) {}

  bool progress = false;
  bool sweep = false;

  // One pass; false when the grid became complete.
  StepRun<bool> pass(Pass pass) {
    for (int k = nextCorner(pass, 0); k < 256; k = nextCorner(pass, k + 1))
      if (!co_await corner(pass, rowOf(pass, k), columnOf(pass, k))) co_return false;
    co_return true;
  }

  // The same when no step can be shown: no run is made for a corner.
  bool passQuietly(Pass pass) {
    for (int k = 0; k < 256; ++k) {
      const int r1 = rowOf(pass, k), c1 = columnOf(pass, k);
      const SymbolText xy = opening(pass, r1, c1);
      if (xy.empty()) continue;
      const int line = pass == Pass::Rows ? r1 : c1;
      for (int i = 0; i < 16; ++i) {
        const int t = at(pass, line, i);
        if (thirdCorner(pass, r1, c1, xy, t) < 0) continue;
        if (strip(pass, xy, t)) {
          RunToEnd(EliminateSimple(solving_));
          if (complete()) return false;
        }
      }
    }
    return true;
  }

 private:
  int at(Pass pass, int line, int i) const {
    return pass == Pass::Rows ? CellIndex(line, i) : CellIndex(i, line);
  }

  // The corner P3 across from the target t of P1 (r1, c1) whose rectangle removes x y from t;
  // -1 when there is none.
  int thirdCorner(Pass pass, int r1, int c1, const SymbolText& xy, int t) const {
    const Cell& target = g_[t];
    if (!HoldsPairAndMore(target, xy)) return -1;
    // P3: the first cell across the target's line holding exactly x y; only it is tried.
    const int across = pass == Pass::Rows ? target.column : target.row;
    const Pass other = pass == Pass::Rows ? Pass::Columns : Pass::Rows;
    int p3 = -1;
    for (int j = 0; j < 16 && p3 < 0; ++j)
      if (g_[at(other, across, j)].candidateString == xy) p3 = at(other, across, j);
    if (p3 < 0) return -1;
    const int r2 = g_[p3].row, c2 = g_[p3].column;
    const int p2 = pass == Pass::Rows ? CellIndex(r2, c1) : CellIndex(r1, c2);
    if (!(g_[p2].candidateString == xy)) return -1;
    if (!InTwoRegions(r1, c1, r2, c2)) return -1;
    return p3;
  }

  // Row pass: P1 at (row outer, column inner), T along P1's row. Column pass: P1 at (row inner,
  // column outer), T down P1's column. The k-th P1 of the pass, k = 16 outer + inner.
  static int rowOf(Pass pass, int k) { return pass == Pass::Rows ? k / 16 : k % 16; }
  static int columnOf(Pass pass, int k) { return pass == Pass::Rows ? k % 16 : k / 16; }
  // The first P1 of the pass from the k-th on whose rectangle removes something; 256 if none.
  int nextCorner(Pass pass, int k) const {
    for (; k < 256; ++k)
      if (acts(pass, rowOf(pass, k), columnOf(pass, k))) return k;
    return 256;
  }

  // P1 at (r1, c1) holds a pair and some rectangle of it removes something.
  bool acts(Pass pass, int r1, int c1) const {
    const SymbolText xy = opening(pass, r1, c1);
    if (xy.empty()) return false;
    const int line = pass == Pass::Rows ? r1 : c1;
    for (int i = 0; i < 16; ++i)
      if (thirdCorner(pass, r1, c1, xy, at(pass, line, i)) >= 0) return true;
    return false;
  }

  // P1 at (r1, c1) holds a pair x y, and its line (its row in the row pass, its column in the
  // column pass) a cell with more than two candidates: the pair; nothing otherwise.
  SymbolText opening(Pass pass, int r1, int c1) const {
    const SymbolText& xy = g_[CellIndex(r1, c1)].candidateString;
    if (xy.size() != 2) return {};
    const int line = pass == Pass::Rows ? r1 : c1;
    for (int i = 0; i < 16; ++i)
      if (g_[at(pass, line, i)].candidateCount > 2) return xy;
    return {};
  }

  // The target loses x and y: true when that solved it.
  bool strip(Pass pass, const SymbolText& xy, int t) {
    Cell& target = g_[t];
    progress = sweep = true;
    SymbolText left = target.candidateString;
    left.erase(left.find(xy[0]));
    left.erase(left.find(xy[1]));
    KeepCandidates(target, left.view());
    // The column pass writes the cell's text on the board, which the board's checks read (a
    // copy of a position has no board).
    if (pass == Pass::Columns && solving_.showText) solving_.showText(solving_.board, t, left.view());
    return target.candidateCount == 1;
  }

  // After a cell was solved and simple elimination went round it: true when the grid is complete.
  bool complete() {
    SolveFlags& s = solving_.state;
    s.GridComplete = IsGridComplete(solving_.grid);
    return s.GridComplete;
  }

  // P1 at (r1, c1); false when the grid became complete.
  StepRun<bool> corner(Pass pass, int r1, int c1) {
    const int p1 = CellIndex(r1, c1);
    const SymbolText xy = opening(pass, r1, c1);
    if (xy.empty()) co_return true;
    const int line = pass == Pass::Rows ? r1 : c1;
    for (int i = 0; i < 16; ++i) {
      const int t = at(pass, line, i);
      Cell& target = g_[t];
      const int p3 = thirdCorner(pass, r1, c1, xy, t);
      if (p3 < 0) continue;
      const int p2 = pass == Pass::Rows ? CellIndex(g_[p3].row, c1) : CellIndex(r1, g_[p3].column);
      if (solving_.shows(kUniquenessRule)) {
        co_yield UniquenessStep(xy, p1, p2, p3, t);
        if (!HoldsPairAndMore(target, xy)) continue;  // the cell changed during the pause
      }
      if (strip(pass, xy, t)) {
        co_await EliminateSimple(solving_);
        if (complete()) co_return false;
      }
    }
    co_return true;
  }

  const Solving& solving_;
  Grid& g_;
};

}  // namespace

namespace {

Steps ApplyShowingSteps(const Solving& solving) {
  Uniqueness u(solving);
  do {
    u.sweep = false;
    if (!co_await u.pass(Pass::Rows) || !co_await u.pass(Pass::Columns)) co_return true;
  } while (u.sweep);
  co_return u.progress;
}

bool ApplyQuietly(const Solving& solving) {
  Uniqueness u(solving);
  do {
    u.sweep = false;
    if (!u.passQuietly(Pass::Rows) || !u.passQuietly(Pass::Columns)) return true;
  } while (u.sweep);
  return u.progress;
}

}  // namespace

Steps ApplyUniquenessRule(const Solving& solving) {
  // With no step to show, the passes make no run of their own: a run per pass and per corner
  // costs more than the rule's search on the grids that need the most guesses.
  if (!solving.wanted) return Steps::Done(ApplyQuietly(solving));
  return ApplyShowingSteps(solving);
}

}  // namespace tavelo
