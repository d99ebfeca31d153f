#pragma once
// A small board for technique tests: every cell open, then the cells of interest given the
// candidates a deduction needs, and each shown step recorded with the cells coloured while it
// waits.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/GridOperations.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

namespace tavelo::testing {

struct ShownStep {
  std::string line;
  std::vector<int> yellow;  // cells coloured as causes, in index order
  std::vector<int> aqua;    // cells coloured as targets
};

class TechniqueBoard {
 public:
  TechniqueBoard() { ResetCandidates(p); }

  TestProgram t;
  Program& p = t.p;
  std::vector<ShownStep> steps;

  Cell& cell(int i) { return p.grand.WorkGrid[i]; }
  Cell& cell(int row, int column) { return cell(CellIndex(row, column)); }

  // The cell holds exactly these candidates (in alphabet order); one candidate solves it.
  void set(int i, std::string_view candidates) { SetCandidates(p, i, candidates); }
  void set(int row, int column, std::string_view candidates) {
    set(CellIndex(row, column), candidates);
  }
  // Every cell of the unit not listed yet gets these candidates.
  void fillUnit(UnitKind kind, int unit, std::string_view candidates,
                const std::vector<int>& except) {
    for (int pos = 0; pos < 16; ++pos) {
      bool listed = false;
      for (int e : except) listed = listed || e == pos;
      if (!listed) set(UnitCell(kind, unit, pos), candidates);
    }
  }
  // Every cell solved with the symbol of a 256-character grid.
  void solveAs(const std::string& grid) {
    for (int i = 0; i < kCells; ++i) set(i, std::string_view(&grid[i], 1));
  }

  std::string text(int i) { return cell(i).candidateString.str(); }
  std::string text(int row, int column) { return text(CellIndex(row, column)); }

  // Step-by-step solving with only this technique's box ticked; every step is recorded and
  // released at once.
  void showSteps(Ctl box) {
    t.selectStepByStep();
    p.screen.setChecked(box, true);
    t.screen.onWait = [this] {
      ShownStep s;
      s.line = t.screen.log.empty() ? std::string() : t.screen.log.back();
      for (int i = 0; i < kCells; ++i) {
        const Rgb bg = t.screen.cell(i).background();
        if (bg == clYellow) s.yellow.push_back(i);
        if (bg == clAqua) s.aqua.push_back(i);
      }
      steps.push_back(s);
      SuivantClick(p);
    };
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const ShownStep& s : steps) out.push_back(s.line);
    return out;
  }

  // True when no view is left coloured.
  bool allCream() {
    for (int i = 0; i < kCells; ++i)
      if (t.screen.cell(i).background() != clCream) return false;
    return true;
  }
};

inline bool ArePeers(int a, int b) {
  const int ra = a / 16, ca = a % 16, rb = b / 16, cb = b % 16;
  return a != b && (ra == rb || ca == cb || (ra / 4 == rb / 4 && ca / 4 == cb / 4));
}

// On a board solved as `solution` but for a few open cells, opens two more cells f and g so
// that once `from` holds its symbol, simple elimination solves f, then g, and g's symbol
// (`removed`) leaves `to`. False when no such pair of solved cells exists.
inline bool OpenChain(TechniqueBoard& b, const std::string& solution, int from, int to,
                      char removed) {
  for (int f = 0; f < kCells; ++f) {
    if (b.cell(f).candidateCount != 1 || !ArePeers(f, from)) continue;
    for (int g = 0; g < kCells; ++g) {
      if (g == f || b.cell(g).candidateCount != 1 || solution[g] != removed) continue;
      if (!ArePeers(g, f) || !ArePeers(g, to)) continue;
      std::string fc{solution[from], solution[f]}, gc{solution[f], solution[g]};
      std::sort(fc.begin(), fc.end());
      std::sort(gc.begin(), gc.end());
      b.set(f, fc);
      b.set(g, gc);
      return true;
    }
  }
  return false;
}

// Every symbol but these, in alphabet order.
inline std::string AllBut(std::string_view symbols) {
  std::string out;
  for (char c : SymbolAlphabet)
    if (symbols.find(c) == std::string_view::npos) out += c;
  return out;
}

}  // namespace tavelo::testing
