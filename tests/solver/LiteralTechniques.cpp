/*
 * Candidate-elimination techniques for a 16×16 grid: naked pairs, aligned pairs inside a region,
 * hidden pairs, naked and hidden triples and quadruplets, and a bivalue rectangle rule. Each works
 * on the grid from Work(p), scanning units of the kinds in kKinds and repeating passes until a
 * pass changes nothing. When StepWanted(p, …) is true for its control, a technique first calls
 * ShowStep, which logs a French line, shades the cells, and waits on the headless screen until
 * HoldStep clears. Removals usually go through RemoveCandidate. A true result from RemoveCandidate
 * makes the technique return false, and a complete grid makes it return true at once. Otherwise it
 * returns whether anything changed.
 */
#include "board/BoardView.h"
#include "LiteralTechniques.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/GridOperations.h"
#include "board/StepHandlers.h"
#include "solver/Techniques.h"
#include "tests/support/TestProgram.h"
#include "view/HeadlessScreen.h"

namespace tavelo::literal {

namespace {

// Order of the unit scans: every row, then every column, then every region.
constexpr UnitKind kKinds[] = {UnitKind::Row, UnitKind::Column, UnitKind::Region};

// Throughout the file, a text of one character is taken as a solved cell and a text of two or more
// as an open one.
std::string Text(const Cell& c) { return c.candidateString.str(); }
std::string N(int n) { return std::to_string(n); }
std::string Ch(char c) { return std::string(1, c); }
// Plain character search in a candidate text, for example Holds("137", '3') is true and
// Holds("137", '2') is false.
bool Holds(const std::string& text, char symbol) { return text.find(symbol) != std::string::npos; }

// Region number n = R0 + C0 / 4 + 1 of the region with top-left corner (R0, C0).
int RegionNumberOf(int unit) { return 4 * (unit / 4) + (unit % 4) + 1; }

// A step shown as "Résoudre" shows it, and waited for there and then: these versions have no
// run to stop, and the program they work on (its screen headless) shows nothing else meanwhile.
void ShowStep(Program& p, std::string_view line, std::span<const int> causes,
              std::span<const int> targets) {
  // The line is logged before any shading. Targets are shaded before causes, so a cell that is in
  // both lists ends up shaded as a cause.
  p.screen.appendLog(line);
  for (int t : targets) SetShade(p, t, Shade::Target);
  for (int c : causes) SetShade(p, c, Shade::Cause);
  DrawBoard(p, true);
  // A reference dynamic_cast throws std::bad_cast when the program's screen is not a
  // HeadlessScreen.
  auto& screen = dynamic_cast<HeadlessScreen&>(p.screen);
  while (p.state.HoldStep) screen.onWait();
  // The loop above ends only once HoldStep is false. Setting it back to true makes the next
  // ShowStep wait in its turn.
  p.state.HoldStep = true;
  // Shades are cleared only after the wait, so the shaded cells stay marked for the whole pause.
  for (int c : causes) SetShade(p, c, Shade::Plain);
  for (int t : targets) SetShade(p, t, Shade::Plain);
}
void ShowStep(Program& p, std::string_view line, std::initializer_list<int> causes,
              std::initializer_list<int> targets) {
  // The initializer_list arrays live until the end of the caller's full expression, so these spans
  // stay valid for the whole call.
  ShowStep(p, line, std::span<const int>(causes.begin(), causes.size()),
           std::span<const int>(targets.begin(), targets.size()));
}

// Simple elimination inside a technique, its steps shown in the same way.
void SimpleElimination(Program& p) { Follow(p, tavelo::EliminateSimple(SolvingOf(p))); }

}  // namespace

// ---------------------------------------------------------------- pairs

bool EliminateNakedPairs(Program& p) {
  // Unlike the other techniques in this file, this one returns false at once when StopSearch is
  // already set.
  State& s = p.state;
  Grid& g = Work(p);
  if (s.StopSearch) return false;
  // progress is the return value; sweep repeats all three unit kinds, and pass repeats one kind
  // until it makes no removal.
  bool progress = false, sweep;
  do {
    sweep = false;
    for (UnitKind kind : kKinds) {
      bool pass;
      do {
        pass = false;
        for (int u = 0; u < 16; ++u) {
          // a stops at 14 because its partner must come later in the unit, and only the first
          // later match is used as b.
          for (int a = 0; a <= 14; ++a) {
            const int ia = UnitCell(kind, u, a);
            const std::string P = Text(g[ia]);
            if (P.size() != 2) continue;
            int b = -1;
            for (int q = a + 1; q <= 15; ++q) {
              const int iq = UnitCell(kind, u, q);
              // The partner must have exactly the same text, for example "4A" with "4A", so a cell
              // listing "A4" would not pair with it.
              if (g[iq].candidateCount == 2 && Text(g[iq]) == P) {
                b = q;
                break;
              }
            }
            if (b < 0) continue;
            const int ib = UnitCell(kind, u, b);
            for (int t = 0; t <= 15; ++t) {
              const int it = UnitCell(kind, u, t);
              Cell& c = g[it];
              // Skips the pair itself and any further cell with the same two candidates.
              if (Text(c) == P) continue;
              if (c.candidateCount == 1) continue;
              for (char sym : P) {
                // An earlier symbol of P may have just left this cell solved; then its remaining
                // candidate is not touched.
                if (c.candidateCount == 1) continue;
                for (int k = 0; k < c.candidateCount; ++k) {
                  if (c.candidates[k] != sym) continue;
                  if (StepWanted(p, Ctl::Jumaux)) {
                    const Cell &A = g[ia], &B = g[ib];
                    std::string line = "JUMEAUX " + P;
                    // For example, a row pair 12 at C2 and C7 of row 3 gives "JUMEAUX 12 en L3 (C2
                    // et C7) : élimination du 1 en C5".
                    if (kind == UnitKind::Row)
                      line += " en L" + N(u + 1) + " (C" + N(A.column + 1) + " et C" +
                              N(B.column + 1) + ") : élimination du " + Ch(sym) + " en C" +
                              N(c.column + 1);
                    else if (kind == UnitKind::Column)
                      line += " en C" + N(u + 1) + " (L" + N(A.row + 1) + " et L" +
                              N(B.row + 1) + ") : élimination du " + Ch(sym) + " en L" +
                              N(c.row + 1);
                    else
                      line += " en R" + N(RegionNumberOf(u)) + " (C" + N(A.column + 1) + " L" +
                              N(A.row + 1) + " et C" + N(B.column + 1) + " L" + N(B.row + 1) +
                              ") : élimination du " + Ch(sym) + " en C" + N(c.column + 1) +
                              " L" + N(c.row + 1);
                    ShowStep(p, line, {ia, ib}, {it});
                  }
                  // Every kind of loop repeats after any removal, including the outer sweep over
                  // all kinds.
                  progress = sweep = pass = true;
                  if (RemoveCandidate(p, it, k)) return false;
                  // A cell left with one candidate is passed to simple elimination before the grid
                  // is tested for completion.
                  if (c.candidateCount == 1) SimpleElimination(p);
                  s.GridComplete = IsGridComplete(p);
                  if (s.GridComplete) return true;
                  // StopSearch is consulted after a removal only while rows are scanned.
                  if (kind == UnitKind::Row && s.StopSearch) return false;
                  // At most one occurrence of sym is removed per cell, and then the next symbol of
                  // P is tried.
                  break;
                }
              }
            }
          }
        }
      } while (pass);
    }
  } while (sweep);
  return progress;
}

// ---------------------------------------------------------------- aligned pairs

namespace {

// Compares against the first character of SymbolOf(s). The candidate count is not checked, so a
// cell with a single matching candidate also holds s.
bool CellHolds(const Cell& c, int s) {
  for (int k = 0; k < c.candidateCount; ++k)
    if (c.candidates[k] == SymbolOf(s)[0]) return true;
  return false;
}

// Counts only open cells (two or more candidates) of the column that hold s. The row and region
// versions below follow the same rule.
int CountInColumn(const Grid& g, int s, int column) {
  int n = 0;
  for (int r = 0; r < 16; ++r) {
    const Cell& c = g[16 * r + column];
    if (c.candidateCount >= 2 && CellHolds(c, s)) ++n;
  }
  return n;
}

int CountInRow(const Grid& g, int s, int row) {
  int n = 0;
  for (int col = 0; col < 16; ++col) {
    const Cell& c = g[16 * row + col];
    if (c.candidateCount >= 2 && CellHolds(c, s)) ++n;
  }
  return n;
}

// The region is given by its first column and then its first row, which is the reverse of the
// row-then-column order used elsewhere.
int CountInRegion(const Grid& g, int s, int firstColumn, int firstRow) {
  int n = 0;
  for (int r = firstRow; r < firstRow + 4; ++r)
    for (int col = firstColumn; col < firstColumn + 4; ++col) {
      const Cell& c = g[16 * r + col];
      if (c.candidateCount >= 2 && CellHolds(c, s)) ++n;
    }
  return n;
}

}  // namespace

// For each four-cell segment of a line inside one region where s appears at exactly two cells, two
// cases apply. If s is found nowhere else open in the region but elsewhere in the line, the rest
// of the line loses it. If s is found nowhere else in the line but elsewhere in the region, the
// rest of the region loses it. Columns are scanned first, then rows, repeating until nothing
// changes.
bool EliminateAlignedPairs(Program& p) {
  State& st = p.state;
  Grid& g = Work(p);
  bool progress = false, sweep;
  // 0: go on; 1: return false; 2: return true.
  auto handleTargets = [&](const std::vector<int>& targets, const std::vector<int>& segment,
                           int pa, int pb, int s, bool testStop,
                           auto lineFor) -> int {
    const char sym = SymbolOf(s)[0];
    for (int t : targets) {
      // The two cells of the pair are the reason for the step, so they are never targets.
      if (t == pa || t == pb) continue;
      Cell& c = g[t];
      if (c.candidateCount == 1) continue;
      // The scan stops once the cell is down to one candidate, and it breaks after one removal
      // because index k no longer points at the same candidate.
      for (int k = 0; k < c.candidateCount && c.candidateCount != 1; ++k) {
        if (c.candidates[k] != sym) continue;
        if (StepWanted(p, Ctl::Alignement))
          ShowStep(p, lineFor(c), std::span<const int>(segment), std::span<const int>(&t, 1));
        progress = sweep = true;
        if (RemoveCandidate(p, t, k)) return 1;
        if (c.candidateCount == 1) SimpleElimination(p);
        st.GridComplete = IsGridComplete(p);
        if (st.GridComplete) return 2;
        // StopSearch is checked only when the caller asks for it.
        if (testStop && st.StopSearch) return 1;
        break;
      }
    }
    return 0;
  };
  do {
    sweep = false;
    for (int c = 0; c < 16; ++c) {
      for (int r0 = 0; r0 < 16; r0 += 4) {
        for (int s = 1; s <= 16; ++s) {
          std::vector<int> segment, pair;
          for (int r = r0; r < r0 + 4; ++r) {
            segment.push_back(16 * r + c);
            // The pair takes any cell of the segment that holds s, whatever its count.
            if (CellHolds(g[16 * r + c], s)) pair.push_back(16 * r + c);
          }
          if (pair.size() != 2) continue;
          // The rests subtract the pair. For example, five open cells of the column holding s, two
          // of them in the segment, give lineRest = 3.
          const int lineRest = CountInColumn(g, s, c) - 2;
          const int regionRest = CountInRegion(g, s, 4 * (c / 4), r0) - 2;
          // Region numbers run from 1. For example, r0 = 4 and c = 9 give 4 + 2 + 1 = 7.
          const int region = 4 * (r0 / 4) + c / 4 + 1;
          const std::string S = SymbolOf(s);
          std::vector<int> targets;
          int r;
          // In this case s is confined, within its region, to this segment, so the segment must
          // hold it and the other cells of the column lose it.
          if (lineRest > 0 && regionRest == 0) {
            for (int row = 0; row < 16; ++row) targets.push_back(16 * row + c);
            r = handleTargets(targets, segment, pair[0], pair[1], s, false, [&](const Cell& t) {
              return "DOUBLON de " + S + " alignés sur la C" + N(c + 1) + " et seuls en région " +
                     N(region) + " : suppession du " + S + " en L" + N(t.row + 1);
            });
          } else if (lineRest == 0 && regionRest > 0) {
            // In this case the column's s is confined to this segment, so the other cells of the
            // region lose it. All 16 region cells are listed, and the two pair cells are skipped
            // inside handleTargets.
            for (int col = 4 * (c / 4); col < 4 * (c / 4) + 4; ++col)
              for (int row = r0; row < r0 + 4; ++row) targets.push_back(16 * row + col);
            r = handleTargets(targets, segment, pair[0], pair[1], s, true, [&](const Cell& t) {
              return "DOUBLON de " + S + " alignés et seuls sur la C" + N(c + 1) + " en région " +
                     N(region) + " : suppession du " + S + " en C" + N(t.column + 1) + " L" +
                     N(t.row + 1);
            });
          } else {
            continue;
          }
          if (r == 1) return false;
          if (r == 2) return true;
        }
      }
    }
    // The same two cases for four-cell segments of rows, with the region starting at column c0 and
    // row r0.
    for (int c0 = 0; c0 < 16; c0 += 4) {
      for (int row = 0; row < 16; ++row) {
        for (int s = 1; s <= 16; ++s) {
          std::vector<int> segment, pair;
          for (int col = c0; col < c0 + 4; ++col) {
            segment.push_back(16 * row + col);
            if (CellHolds(g[16 * row + col], s)) pair.push_back(16 * row + col);
          }
          if (pair.size() != 2) continue;
          const int r0 = 4 * (row / 4);
          const int lineRest = CountInRow(g, s, row) - 2;
          const int regionRest = CountInRegion(g, s, c0, r0) - 2;
          const int region = 4 * (row / 4) + c0 / 4 + 1;
          const std::string S = SymbolOf(s);
          std::vector<int> targets;
          int r;
          if (lineRest > 0 && regionRest == 0) {
            for (int col = 0; col < 16; ++col) targets.push_back(16 * row + col);
            r = handleTargets(targets, segment, pair[0], pair[1], s, false, [&](const Cell& t) {
              return "DOUBLON de " + S + " alignés sur la L" + N(row + 1) +
                     " et seuls en région " + N(region) + " : suppession du " + S + " en C" +
                     N(t.column + 1);
            });
          } else if (lineRest == 0 && regionRest > 0) {
            for (int col = c0; col < c0 + 4; ++col)
              for (int rr = r0; rr < r0 + 4; ++rr) targets.push_back(16 * rr + col);
            // In the row half, neither case checks StopSearch.
            r = handleTargets(targets, segment, pair[0], pair[1], s, false, [&](const Cell& t) {
              return "DOUBLON de " + S + " alignés et seuls sur la L" + N(row + 1) +
                     " en région " + N(region) + " : suppession du " + S + " en C" +
                     N(t.column + 1) + " L" + N(t.row + 1);
            });
          } else {
            continue;
          }
          if (r == 1) return false;
          if (r == 2) return true;
        }
      }
    }
  } while (sweep);
  // Reached only after a full column and row scan that removes nothing.
  return progress;
}

// ---------------------------------------------------------------- hidden pairs

bool EliminateHiddenPairs(Program& p) {
  // In each unit, finds two symbols that each appear in exactly two open cells, and in the same
  // two cells. Those cells are stripped down to the pair. Nothing here checks StopSearch or grid
  // completion.
  Grid& g = Work(p);
  bool progress = false, sweep;
  do {
    sweep = false;
    for (UnitKind kind : kKinds) {
      for (int u = 0; u < 16; ++u) {
        std::vector<int> L;
        // L lists the symbols found in exactly two open cells of the unit.
        for (int k = 1; k <= 16; ++k) {
          int count = 0;
          for (int pos = 0; pos < 16; ++pos) {
            const std::string t = Text(g[UnitCell(kind, u, pos)]);
            if (t.size() >= 2 && Holds(t, SymbolOf(k)[0])) ++count;
          }
          if (count == 2) L.push_back(k);
        }
        if (L.size() < 2) continue;
        for (std::size_t i = 0; i + 1 < L.size(); ++i) {
          for (std::size_t j = i + 1; j < L.size(); ++j) {
            const char A = SymbolOf(L[i])[0], B = SymbolOf(L[j])[0];
            std::vector<int> hits;
            for (int pos = 0; pos < 16; ++pos) {
              const std::string t = Text(g[UnitCell(kind, u, pos)]);
              // A solved cell cannot hold two symbols, and A and B each have only two open places.
              // So two cells holding both are exactly those places.
              if (Holds(t, A) && Holds(t, B)) hits.push_back(UnitCell(kind, u, pos));
            }
            if (hits.size() != 2) continue;
            Cell &X = g[hits[0]], &Y = g[hits[1]];
            // Without this skip, an already stripped pair would set sweep again on every pass and
            // the loop would never end.
            if (Text(X).size() == 2 && Text(Y).size() == 2) continue;
            if (StepWanted(p, Ctl::JumauxCaches)) {
              std::string line = "JUMEAUX CACHES : " + Ch(A) + Ch(B);
              if (kind == UnitKind::Row)
                line += " en L" + N(u + 1) + " (C" + N(X.column + 1) + " et C" + N(Y.column + 1);
              else if (kind == UnitKind::Column)
                line += " en C" + N(u + 1) + " (L" + N(X.row + 1) + " et L" + N(Y.row + 1);
              else
                line += " en R" + N(RegionNumberOf(u)) + " (C" + N(X.column + 1) + " L" +
                        N(X.row + 1) + " et C" + N(Y.column + 1) + " L" + N(Y.row + 1);
              // The log line names no removed symbol, and no target is shaded.
              line += ") : dégraissage...";
              ShowStep(p, line, {hits[0], hits[1]}, {});
            }
            progress = sweep = true;
            // The cells are rewritten directly rather than through RemoveCandidate. Each keeps two
            // candidates, so none becomes solved and completion is not tested.
            for (Cell* c : {&X, &Y}) {
              c->candidateCount = 2;
              c->candidates[0] = A;
              c->candidates[1] = B;
              c->candidateString = Ch(A) + Ch(B);
            }
          }
        }
      }
    }
  } while (sweep);
  return progress;
}

// ---------------------------------------------------------------- triples and quadruplets

namespace {

std::string Joined(const std::vector<std::string>& parts) {
  // "a" / "a et b" / "a, b et c" / "a, b, c et d"
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? " et " : ", ";
    out += parts[i];
  }
  return out;
}

// All combinations s1 < ... < sN of the symbols whose count is at least 2, in lexicographic
// order.
void Combinations(int n, const std::vector<int>& counts, std::vector<std::vector<int>>& out,
                  std::vector<int>& current, int from) {
  // Each combination is copied out once it reaches n symbols.
  if (static_cast<int>(current.size()) == n) {
    out.push_back(current);
    return;
  }
  // Starting at from keeps symbols strictly increasing. For example, with counts of at least 2
  // only for symbols 2, 5, 7 and 9, n = 3 gives 257, 259, 279 and 579.
  for (int s = from; s <= 16; ++s) {
    if (counts[s] < 2) continue;
    current.push_back(s);
    Combinations(n, counts, out, current, s + 1);
    current.pop_back();
  }
}

// For each unit and each combination of n symbols, looks for exactly n open cells whose candidates
// all lie within those symbols, and removes the symbols from the unit's other open cells. Each
// kind is repeated until a pass removes nothing. StopSearch is never consulted.
bool NakedSets(Program& p, int n) {
  State& st = p.state;
  Grid& g = Work(p);
  const Ctl box = n == 3 ? Ctl::Triplets : Ctl::Quadruplets;
  bool progress = false;
  for (UnitKind kind : kKinds) {
    bool pass;
    do {
      pass = false;
      for (int u = 0; u < 16; ++u) {
        std::vector<std::string> copy(16);
        std::vector<std::vector<int>> list(17);
        std::vector<int> counts(17, 0);
        int qualifying = 0;
        for (int pos = 0; pos < 16; ++pos) {
          const std::string t = Text(g[UnitCell(kind, u, pos)]);
          // Only cells with between 2 and n candidates qualify. With n = 3, cells "12", "123" and
          // "13" do and "1234" does not.
          if (t.size() >= 2 && static_cast<int>(t.size()) <= n) {
            copy[pos] = t;
            ++qualifying;
          }
        }
        for (int pos = 0; pos < 16; ++pos)
          for (char ch : copy[pos]) list[IndexOfSymbol(std::string(1, ch))].push_back(pos);
        for (int k = 1; k <= 16; ++k) counts[k] = static_cast<int>(list[k].size());
        if (qualifying < n) continue;
        std::vector<std::vector<int>> combos;
        std::vector<int> current;
        Combinations(n, counts, combos, current, 1);
        for (const std::vector<int>& combo : combos) {
          std::string syms;
          for (int s : combo) syms += SymbolOf(s);
          std::vector<int> L;
          for (int s : combo) {
            for (int pos : list[s]) {
              // A position can be reached through several symbols of the combination, so it is
              // added once.
              if (std::find(L.begin(), L.end(), pos) != L.end()) continue;
              bool inside = true;
              for (char ch : copy[pos]) inside = inside && Holds(syms, ch);
              if (inside) L.push_back(pos);
            }
          }
          // Fewer than n cells means no naked set, and more than n cells cannot all fit n symbols.
          if (static_cast<int>(L.size()) != n) continue;
          std::string shown = syms;
          // For quadruplets the shown symbols are rotated by one, for example "1234" is shown as
          // "2341".
          if (n == 4) shown = syms.substr(1) + syms.substr(0, 1);
          for (int t = 0; t < 16; ++t) {
            if (std::find(L.begin(), L.end(), t) != L.end()) continue;
            const int it = UnitCell(kind, u, t);
            Cell& c = g[it];
            if (c.candidateCount == 1) continue;
            int k = 0;
            // k does not advance after a removal, so the same index is read again.
            while (k < c.candidateCount && c.candidateCount != 1) {
              const char sym = c.candidates[k];
              if (!Holds(syms, sym)) {
                ++k;
                continue;
              }
              if (StepWanted(p, box)) {
                std::vector<std::string> names;
                std::vector<int> causes;
                for (int pos : L) {
                  const Cell& q = g[UnitCell(kind, u, pos)];
                  causes.push_back(UnitCell(kind, u, pos));
                  if (kind == UnitKind::Row) names.push_back("C" + N(q.column + 1));
                  else if (kind == UnitKind::Column) names.push_back("L" + N(q.row + 1));
                  else names.push_back("C" + N(q.column + 1) + " L" + N(q.row + 1));
                }
                std::string word = "TRIPLETS (";
                // The heading word of a quadruplet differs by unit kind. Row and column lines say
                // "suppression" while region lines say "élimination".
                if (n == 4)
                  word = kind == UnitKind::Row      ? "Quadruplets ("
                         : kind == UnitKind::Column ? "QUADRUPLETS ("
                                                    : "QUADRUPLET (";
                std::string line = word + shown + ") dans la ";
                if (kind == UnitKind::Row)
                  line += "L" + N(u + 1) + " en " + Joined(names) + " : suppression du " +
                          Ch(sym) + " en C" + N(c.column + 1);
                else if (kind == UnitKind::Column)
                  line += "C" + N(u + 1) + " en " + Joined(names) + " : suppression du " +
                          Ch(sym) + " en L" + N(c.row + 1);
                else
                  line += "R" + N(RegionNumberOf(u)) + " en " + Joined(names) +
                          " : élimination du " + Ch(sym) + " en C" + N(c.column + 1) + " L" +
                          N(c.row + 1);
                ShowStep(p, line, std::span<const int>(causes), std::span<const int>(&it, 1));
              }
              progress = pass = true;
              if (RemoveCandidate(p, it, k)) return false;
              // Triples test for completion after every removal, while quadruplets test only when
              // the cell is left with one candidate.
              if (n == 3) {
                if (c.candidateCount == 1) SimpleElimination(p);
                st.GridComplete = IsGridComplete(p);
                if (st.GridComplete) return true;
              } else if (c.candidateCount == 1) {
                SimpleElimination(p);
                st.GridComplete = IsGridComplete(p);
                if (st.GridComplete) return true;
              }
              // In regions, at most one symbol is removed from each cell per combination, while
              // rows and columns remove them all.
              if (kind == UnitKind::Region) break;
            }
          }
        }
      }
    } while (pass);
  }
  return progress;
}

// For each unit and each combination of n symbols, looks for exactly n open cells that contain
// those symbols, with none of them appearing in any other open cell of the unit. Those cells then
// lose every other candidate.
bool HiddenSets(Program& p, int n) {
  State& st = p.state;
  Grid& g = Work(p);
  const Ctl box = n == 3 ? Ctl::TripletsCaches : Ctl::Quadrupletscaches;
  bool progress = false;
  for (UnitKind kind : kKinds) {
    bool pass;
    do {
      pass = false;
      for (int u = 0; u < 16; ++u) {
        int unsolved = 0;
        std::vector<std::string> copy(16);
        std::vector<int> counts(17, 0);
        std::vector<std::vector<int>> list(17);
        for (int pos = 0; pos < 16; ++pos) {
          const std::string t = Text(g[UnitCell(kind, u, pos)]);
          if (t.size() < 2) continue;
          ++unsolved;
          copy[pos] = t;
          for (char ch : t) {
            const int k = IndexOfSymbol(std::string(1, ch));
            ++counts[k];
            list[k].push_back(pos);
          }
        }
        // Fewer than n open cells cannot hold n distinct symbols.
        if (unsolved < n) continue;
        std::vector<std::vector<int>> sets;
        std::vector<int> current;
        Combinations(n, counts, sets, current, 1);
        for (const std::vector<int>& set : sets) {
          std::vector<int> order = set;
          // For quadruplets outside rows, the scan and display order is rotated, for example
          // {1,2,3,4} becomes 2,3,4,1.
          if (n == 4 && kind != UnitKind::Row) order = {set[1], set[2], set[3], set[0]};
          std::vector<int> U;
          for (int s : order) {
            for (int pos : list[s]) {
              if (std::find(U.begin(), U.end(), pos) != U.end()) continue;
              bool other = false;
              for (int o : set)
                if (o != s && Holds(copy[pos], SymbolOf(o)[0])) other = true;
              // A cell enters U only if it also holds another symbol of the set. For the set
              // {1,2,3}, cells with 12x, 23y and 13z all do.
              if (other) U.push_back(pos);
            }
          }
          if (static_cast<int>(U.size()) != n) continue;
          // An open cell outside U that holds a set symbol, even only one, rules out the
          // combination.
          bool outside = false;
          for (int pos = 0; pos < 16; ++pos) {
            if (std::find(U.begin(), U.end(), pos) != U.end()) continue;
            for (int o : set)
              if (Holds(copy[pos], SymbolOf(o)[0])) outside = true;
          }
          if (outside) continue;
          std::string shown;
          for (int s : order) shown += SymbolOf(s);
          std::vector<int> causes;
          for (int pos : U) causes.push_back(UnitCell(kind, u, pos));
          for (int pos : U) {
            const int it = UnitCell(kind, u, pos);
            Cell& c = g[it];
            if (c.candidateCount == 1) continue;
            int k = 0;
            while (k < c.candidateCount && c.candidateCount != 1) {
              const char sym = c.candidates[k];
              bool inSet = false;
              for (int o : set) inSet = inSet || SymbolOf(o)[0] == sym;
              if (inSet) {
                ++k;
                continue;
              }
              if (StepWanted(p, box)) {
                std::vector<std::string> names;
                for (int q : U) {
                  const Cell& qc = g[UnitCell(kind, u, q)];
                  if (kind == UnitKind::Row) names.push_back("C" + N(qc.column + 1));
                  else if (kind == UnitKind::Column) names.push_back("L" + N(qc.row + 1));
                  else names.push_back("C" + N(qc.column + 1) + " L" + N(qc.row + 1));
                }
                std::string line = std::string(n == 3 ? "TRIPLETS CACHES (" : "QUADRUPLETS CACHES (") +
                                   shown + ") dans la ";
                if (kind == UnitKind::Row)
                  line += "L" + N(u + 1) + " en " + Joined(names) + " : suppession du " +
                          Ch(sym) + " en C" + N(c.column + 1);
                else if (kind == UnitKind::Column)
                  line += "C" + N(u + 1) + " en " + Joined(names) + " : suppession du " +
                          Ch(sym) + " en L" + N(c.row + 1);
                else
                  line += "R" + N(RegionNumberOf(u)) + " en " + Joined(names) +
                          " : élimination du " + Ch(sym) + " en C" + N(c.column + 1) + " L" +
                          N(c.row + 1);
                // Causes are shaded and no target is shaded.
                ShowStep(p, line, std::span<const int>(causes), std::span<const int>());
              }
              progress = pass = true;
              if (RemoveCandidate(p, it, k)) return false;
              if (n == 3) {
                if (c.candidateCount == 1) SimpleElimination(p);
                st.GridComplete = IsGridComplete(p);
                if (st.GridComplete) return true;
              } else {
                if (c.candidateCount == 1) {
                  SimpleElimination(p);
                  st.GridComplete = IsGridComplete(p);
                  if (st.GridComplete) return true;
                }
                // Quadruplets remove at most one extra candidate from each cell of U per
                // combination.
                break;
              }
            }
          }
        }
      }
    } while (pass);
  }
  return progress;
}

}  // namespace

// The four public entry points only choose the set size.
bool EliminateNakedTriples(Program& p) { return NakedSets(p, 3); }
bool EliminateNakedQuadruplets(Program& p) { return NakedSets(p, 4); }
bool EliminateHiddenTriples(Program& p) { return HiddenSets(p, 3); }
bool EliminateHiddenQuadruplets(Program& p) { return HiddenSets(p, 4); }

// ---------------------------------------------------------------- uniqueness rule

namespace {

// The mended rule: the rectangle counts only when its corners lie in exactly two regions.
bool TwoRegions(int r1, int c1, int r2, int c2) {
  // Region indices of the four corners. Rows 0,1 with columns 0,5 give {0,1,1,0}, which has size
  // 2. Rows 0,5 with columns 0,5 give {0,1,5,4}, which has size 4 and is rejected.
  std::set<int> regions = {4 * (r1 / 4) + c1 / 4, 4 * (r1 / 4) + c2 / 4, 4 * (r2 / 4) + c2 / 4,
                           4 * (r2 / 4) + c1 / 4};
  return regions.size() == 2;
}

}  // namespace

// Finds three cells holding the same two candidates xy at three corners of a rectangle spanning
// two regions. The fourth corner, holding x, y and more, loses both. One pass builds rectangles
// from rows and a second from columns, repeating until nothing changes.
bool ApplyUniquenessRule(Program& p) {
  State& st = p.state;
  Grid& g = Work(p);
  bool progress = false, sweep;
  auto at = [&](int r, int c) -> Cell& { return g[16 * r + c]; };
  // Removes x and y from T; true when the grid became complete.
  auto removePair = [&](Cell& T, const std::string& xy, bool setView) {
    std::string t = Text(T);
    // T has more than two candidates including both symbols, so both searches succeed and at least
    // one candidate remains.
    t.erase(t.find(xy[0]), 1);
    t.erase(t.find(xy[1]), 1);
    T.candidateString = t;
    T.candidateCount = static_cast<int>(t.size());
    for (int k = 0; k < T.candidateCount; ++k) T.candidates[k] = t[k];
    // The view text is updated only in the column pass, which passes true.
    if (setView) ShowText(p, static_cast<int>(&T - &g[0]), t);
    if (T.candidateCount == 1) {
      // With one candidate left, the cell is given that value directly.
      T.value = t[0];
      SimpleElimination(p);
      st.GridComplete = IsGridComplete(p);
      if (st.GridComplete) return true;
    }
    return false;
  };
  // Arguments are in column-then-row order: three corners with xy, then the target.
  auto line = [&](const std::string& xy, int c1, int r1, int c2, int r2, int c3, int r3, int ct,
                  int rt) {
    auto cr = [](int c, int r) { return "C" + N(c + 1) + " L" + N(r + 1); };
    return "UNICITE DE SOLUTION : nous avons " + xy + " en " + cr(c1, r1) + ", " + cr(c2, r2) +
           ", " + cr(c3, r3) + ", et la présence de " + Ch(xy[0]) + " et " + Ch(xy[1]) + " en " +
           cr(ct, rt) + ". Nous pouvons supprimer " + Ch(xy[0]) + " et " + Ch(xy[1]) + " en " +
           cr(ct, rt);
  };
  do {
    sweep = false;
    for (int R1 = 0; R1 < 16; ++R1) {
      for (int C1 = 0; C1 < 16; ++C1) {
        const std::string xy = Text(at(R1, C1));
        if (xy.size() != 2) continue;
        bool wider = false;
        // A quick filter: the row must contain some cell with more than two candidates, or no
        // target exists.
        for (int c = 0; c < 16; ++c) wider = wider || at(R1, c).candidateCount > 2;
        if (!wider) continue;
        for (int C2 = 0; C2 < 16; ++C2) {
          Cell& T = at(R1, C2);
          const std::string t = Text(T);
          if (!(t.size() > 2 && Holds(t, xy[0]) && Holds(t, xy[1]))) continue;
          // Only the first row whose cell in column C2 matches xy is tried.
          int R2 = -1;
          for (int r = 0; r < 16; ++r)
            if (Text(at(r, C2)) == xy) {
              R2 = r;
              break;
            }
          if (R2 < 0) continue;
          // The fourth corner (R2, C1) must also read exactly xy.
          if (Text(at(R2, C1)) != xy || !TwoRegions(R1, C1, R2, C2)) continue;
          if (StepWanted(p, Ctl::Unicite))
            ShowStep(p, line(xy, C1, R1, C1, R2, C2, R2, C2, R1),
                     {16 * R1 + C1, 16 * R2 + C1, 16 * R2 + C2}, {16 * R1 + C2});
          progress = sweep = true;
          if (removePair(T, xy, false)) return true;
        }
      }
    }
    // The same search with the roles of rows and columns exchanged: the target lies in column C1
    // and the partner corner in row R2.
    for (int C1 = 0; C1 < 16; ++C1) {
      for (int R1 = 0; R1 < 16; ++R1) {
        const std::string xy = Text(at(R1, C1));
        if (xy.size() != 2) continue;
        bool wider = false;
        for (int r = 0; r < 16; ++r) wider = wider || at(r, C1).candidateCount > 2;
        if (!wider) continue;
        for (int R2 = 0; R2 < 16; ++R2) {
          Cell& T = at(R2, C1);
          const std::string t = Text(T);
          if (!(t.size() > 2 && Holds(t, xy[0]) && Holds(t, xy[1]))) continue;
          // Only the first column of row R2 that matches xy is tried.
          int C2 = -1;
          for (int c = 0; c < 16; ++c)
            if (Text(at(R2, c)) == xy) {
              C2 = c;
              break;
            }
          if (C2 < 0) continue;
          if (Text(at(R1, C2)) != xy || !TwoRegions(R1, C1, R2, C2)) continue;
          if (StepWanted(p, Ctl::Unicite))
            ShowStep(p, line(xy, C1, R1, C2, R1, C2, R2, C1, R2),
                     {16 * R1 + C1, 16 * R1 + C2, 16 * R2 + C2}, {16 * R2 + C1});
          progress = sweep = true;
          if (removePair(T, xy, true)) return true;
        }
      }
    }
  } while (sweep);
  // Reached after a full row and column pass with no removal.
  return progress;
}

}  // namespace tavelo::literal
