#include "solver/Hint.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <optional>
#include <tuple>

#include "model/GridOperations.h"
#include "solver/Driver.h"
#include "solver/LadderHint.h"
#include "solver/Techniques.h"

namespace tavelo {

namespace {

bool InUnit(UnitKind kind, int unit, int cell) {
  const int row = cell / 16, column = cell % 16;
  switch (kind) {
    case UnitKind::Row: return row == unit;
    case UnitKind::Column: return column == unit;
    case UnitKind::Region: return RegionNumber(row, column) - 1 == unit;
  }
  return false;
}
int UnitOf(UnitKind kind, int cell) {
  switch (kind) {
    case UnitKind::Row: return cell / 16;
    case UnitKind::Column: return cell % 16;
    case UnitKind::Region: return RegionNumber(cell / 16, cell % 16) - 1;
  }
  return 0;
}

// The unit to tint: the one holding every cell of the step; for a step of one cell, the one its
// record names (an isolated candidate's unit), else its row; otherwise the one holding the most.
std::pair<UnitKind, int> StepUnit(const Hint& h) {
  std::vector<int> cells = h.causes;
  cells.insert(cells.end(), h.targets.begin(), h.targets.end());
  for (const auto& [cell, symbol] : h.placed) cells.push_back(cell);
  if (cells.empty()) return {UnitKind::Row, 0};
  const bool one = std::all_of(cells.begin(), cells.end(), [&](int c) { return c == cells[0]; });
  if (one) {
    const int unit = h.step.unit;
    if (unit >= 0 && InUnit(KindOfUnit(unit), IndexOfUnit(unit), cells[0]))
      return {KindOfUnit(unit), IndexOfUnit(unit)};
    return {UnitKind::Row, cells[0] / 16};
  }
  std::pair<UnitKind, int> best{UnitKind::Row, cells[0] / 16};
  int bestCount = -1;
  for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region})
    for (int c : cells) {
      const int unit = UnitOf(kind, c);
      int n = 0;
      for (int d : cells) n += InUnit(kind, unit, d);
      if (n > bestCount) best = {kind, unit}, bestCount = n;
    }
  return best;
}

std::uint32_t MaskOf(const Cell& c) { return c.value ? SymbolBit(c.value) : CandidateMask(c); }

}  // namespace

std::string_view TechniqueName(int technique) {
  return technique >= 0 && technique < kTechniqueCount ? kTechniques[technique].reportLine : "";
}

std::vector<int> WrongCells(std::string_view givens, std::string_view grid,
                            std::string_view solution) {
  std::vector<int> wrong;
  for (int i = 0; i < kCells; ++i) {
    const char mine = SymbolAt(grid, i), given = SymbolAt(givens, i);
    // A symbol over a given is wrong whether or not the solution is known.
    if (given ? mine && mine != given : mine && solution.size() == kCells && mine != solution[i])
      wrong.push_back(i);
  }
  return wrong;
}

namespace {

// The position on grids of its own, and the cascade run on it with every step shown: the steps
// that change the board, one at a time, as hints.
class HintRun {
 public:
  HintRun(const PlayerPosition& position, bool uniqueness) {
    limit_.uniqueness = uniqueness;
    start_ = Prepare(position);
    if (start_ == Hint::Kind::Step) run_.emplace(RunTechniques(solving_, limit_));
  }
  HintRun(const HintRun&) = delete;
  HintRun& operator=(const HintRun&) = delete;

  // Step when the position is one the cascade can run on; else what it is (wrong, unsolvable,
  // solved).
  Hint::Kind start() const { return start_; }

  // The next step of the cascade that changes the board (simple elimination only when it solves
  // a cell); false when the run has ended. A step is known whole at the next one (or at the end):
  // its record when it is shown, its effect (with the cells it solves on the way) by comparing
  // the grids.
  bool next(Hint& out) {
    while (run_ && !ended_) {
      if (!run_->resume()) {
        ended_ = true;
        return Settle(out);
      }
      const bool settled = Settle(out);
      pending_.active = true;
      pending_.step = *run_->step();
      for (int i = 0; i < kCells; ++i) {
        pending_.before[i] = MaskOf(g()[i]);
        pending_.solved[i] = g()[i].value != 0;
      }
      if (settled) return true;
    }
    return false;
  }

  // Once the run has ended: the grid is complete, or the ten are stuck.
  Hint::Kind end() const { return IsGridComplete(g()) ? Hint::Kind::Solved : Hint::Kind::Stuck; }

  // The symbols and candidates of the copy now (bits 1-16, 0 for a solved cell).
  std::array<std::uint32_t, kCells> candidates() const {
    std::array<std::uint32_t, kCells> now{};
    for (int i = 0; i < kCells; ++i) now[i] = g()[i].value ? 0 : MaskOf(g()[i]);
    return now;
  }
  std::string values() const { return GridLine(g()); }

 private:
  Grid& g() { return grand_.WorkGrid; }
  const Grid& g() const { return grand_.WorkGrid; }

  Hint::Kind Prepare(const PlayerPosition& position) {
    Grid& grid = g();
    for (int i = 0; i < kCells; ++i) {
      const char given = SymbolAt(position.givens, i);
      values_[i] = given ? given : SymbolAt(position.entries, i);
      grand_.ThirdGrid[i].value = given;
    }
    // Two equal symbols in a unit: no deduction can follow. Between givens the puzzle has no
    // solution; with a player's symbol among them, that symbol is wrong.
    for (int i = 0; i < kCells; ++i) {
      if (!values_[i]) continue;
      for (int peer : grid[i].peers) {
        if (peer == i || values_[peer] != values_[i]) continue;
        return grand_.ThirdGrid[i].value && grand_.ThirdGrid[peer].value ? Hint::Kind::Unsolvable
                                                                         : Hint::Kind::Wrong;
      }
    }
    // The candidates the position leaves: every symbol no peer holds, less those hints removed.
    bool open = false;
    for (int i = 0; i < kCells; ++i) {
      Cell& c = grid[i];
      if (values_[i]) {
        PlaceSymbol(c, values_[i]);
        continue;
      }
      open = true;
      std::uint32_t around = 0;
      for (int peer : c.peers) around |= SymbolBit(values_[peer]);
      std::uint32_t left = 0x1FFFE & ~around & ~position.removed[i];
      if (!left) {
        bool entries = false;
        for (int j = 0; j < kCells; ++j)
          entries = entries || (SymbolAt(position.entries, j) && !SymbolAt(position.givens, j));
        return entries ? Hint::Kind::Wrong : Hint::Kind::Unsolvable;
      }
      // A cell the peers leave with one symbol is solved by simple elimination: its last removal
      // is kept for the cascade to show, so that the hint says which peer solves it.
      if (std::has_single_bit(left) && (around & ~left)) left |= 1u << std::countr_zero(around & ~left);
      c.value = 0;
      c.candidateCount = 0;
      std::string text;
      for (int k = 1; k <= 16; ++k)
        if (left & (1u << k)) c.candidates[c.candidateCount++] = SymbolChar(k), text += SymbolChar(k);
      c.candidateString = text;
      if (c.candidateCount == 1) c.value = text[0];
    }
    return open ? Hint::Kind::Step : Hint::Kind::Solved;
  }

  bool Settle(Hint& out) {
    if (!pending_.active) return false;
    pending_.active = false;
    Hint h;
    h.kind = Hint::Kind::Step;
    h.step = std::move(pending_.step);
    h.line = Describe(h.step);
    h.technique = h.step.cascade;
    h.techniqueName = TechniqueName(h.technique);
    // The cells as the board shows them, in index order: a cell both cause and target is
    // coloured as a cause.
    h.causes = h.step.causes;
    std::sort(h.causes.begin(), h.causes.end());
    h.causes.erase(std::unique(h.causes.begin(), h.causes.end()), h.causes.end());
    for (int t : h.step.targets)
      if (!std::binary_search(h.causes.begin(), h.causes.end(), t)) h.targets.push_back(t);
    std::sort(h.targets.begin(), h.targets.end());
    h.targets.erase(std::unique(h.targets.begin(), h.targets.end()), h.targets.end());
    const Grid& grid = g();
    for (int i = 0; i < kCells; ++i) {
      const std::uint32_t now = MaskOf(grid[i]);
      h.candidatesBefore[i] = pending_.solved.test(i) ? 0 : pending_.before[i];
      h.candidatesAfter[i] = grid[i].value ? 0 : now;
      if (values_[i] || now == pending_.before[i]) continue;
      if (grid[i].value) {
        h.placed.emplace_back(i, grid[i].value);
      } else {
        for (std::uint32_t gone = pending_.before[i] & ~now; gone; gone &= gone - 1)
          h.removals.emplace_back(i, SymbolChar(std::countr_zero(gone)));
      }
    }
    // Simple elimination that only takes a candidate away is part of what the position shows.
    if (h.technique == kSimpleElimination && h.placed.empty()) return false;
    if (h.placed.empty() && h.removals.empty()) return false;
    std::tie(h.unitKind, h.unit) = StepUnit(h);
    out = std::move(h);
    return true;
  }

  Grand grand_;
  SolveFlags state_;
  std::array<char, kCells> values_{};
  CascadeLimit limit_;
  // Every step is shown: the run stops at each, and goes on at once.
  Solving solving_{grand_.WorkGrid, state_, [](const void*, Technique) { return true; }};
  std::optional<Steps> run_;
  bool ended_ = false;
  Hint::Kind start_ = Hint::Kind::Stuck;
  struct Pending {
    bool active = false;
    Step step;
    std::array<std::uint32_t, kCells> before{};
    std::bitset<kCells> solved;
  } pending_;
};

bool AtAGlance(const Hint& h) {
  return h.technique == kSimpleElimination || h.technique == kIsolatedCandidates;
}

}  // namespace

Hint FindHint(const PlayerPosition& position, std::string_view solution, bool uniqueness) {
  Hint hint;
  if (!WrongCells(position.givens, position.entries, solution).empty()) {
    hint.kind = Hint::Kind::Wrong;
    return hint;
  }
  HintRun run(position, uniqueness);
  if (run.start() != Hint::Kind::Step) {
    hint.kind = run.start();
    return hint;
  }
  if (!run.next(hint)) hint.kind = run.end();
  return hint;
}

Hint FindPlayerHint(const PlayerPosition& position, std::string_view solution, bool uniqueness) {
  Hint hint;
  hint.cells = CellsAgainstGivens(position.givens, position.entries);
  if (!hint.cells.empty()) {
    hint.kind = Hint::Kind::AgainstGiven;
    return hint;
  }
  // The small print shown is the position's: a symbol a cell does not show is gone.
  PlayerPosition seen = position;
  for (int i = 0; i < kCells; ++i)
    if (position.shown[i]) seen.removed[i] |= 0x1FFFEu & ~position.shown[i];
  if (!WrongCells(seen.givens, seen.entries, solution).empty()) {
    hint.kind = Hint::Kind::Wrong;
    return hint;
  }
  if (solution.size() == kCells) {
    for (int i = 0; i < kCells; ++i) {
      const char mine = SymbolAt(seen.entries, i) ? SymbolAt(seen.entries, i) : SymbolAt(seen.givens, i);
      if (!mine && (seen.removed[i] & SymbolBit(solution[i]))) hint.cells.push_back(i);
    }
    if (!hint.cells.empty()) {
      hint.kind = Hint::Kind::WrongMarks;
      return hint;
    }
  }

  // Small print that its peers leave empty is wrong, whether or not the solution is known. A
  // cell whose small print leaves it one candidate where no peer holds a symbol is solved at a
  // glance, but the cascade could not tell which peer solves it: it is made first, as it is.
  std::vector<std::pair<int, char>> alone;
  for (int i = 0; i < kCells; ++i) {
    if (SymbolAt(seen.entries, i) || SymbolAt(seen.givens, i)) continue;
    std::uint32_t around = 0;
    kBoard.peers[i].forEach([&](int peer) {
      around |= SymbolBit(SymbolAt(seen.entries, peer) ? SymbolAt(seen.entries, peer)
                                                       : SymbolAt(seen.givens, peer));
    });
    const std::uint32_t left = 0x1FFFEu & ~around & ~seen.removed[i];
    if (!left && position.shown[i]) hint.cells.push_back(i);
    if (!around && std::has_single_bit(left)) alone.emplace_back(i, SymbolChar(std::countr_zero(left)));
  }
  if (!hint.cells.empty()) {
    hint.kind = Hint::Kind::WrongMarks;
    return hint;
  }
  for (const auto& [cell, symbol] : alone) seen.entries[cell] = symbol;

  HintRun run(seen, uniqueness);
  if (run.start() != Hint::Kind::Step) {
    hint.kind = run.start();
    return hint;
  }
  // The steps at a glance go by, made, up to the first that needs more.
  std::optional<Hint> first;
  std::vector<std::pair<int, char>> placed = alone;
  bool simple = !alone.empty(), isolated = false;
  Hint step;
  std::optional<Hint> worth;
  while (run.next(step)) {
    if (!AtAGlance(step)) {
      worth = std::move(step);
      break;
    }
    if (!first) first = step;
    simple = simple || step.technique == kSimpleElimination;
    isolated = isolated || step.technique == kIsolatedCandidates;
    placed.insert(placed.end(), step.placed.begin(), step.placed.end());
  }
  if (!worth && run.end() == Hint::Kind::Stuck) {
    // Where the ten are stuck, the second ladder, from the position the steps at a glance left.
    PlayerPosition after;
    after.givens = seen.givens;
    after.entries = run.values();
    const std::array<std::uint32_t, kCells> left = run.candidates();
    for (int i = 0; i < kCells; ++i)
      if (after.entries[i] == '0') after.removed[i] = 0x1FFFEu & ~left[i];
    if (std::optional<Hint> past = FindLadderHint(after, uniqueness)) {
      worth = std::move(*past);
      worth->candidatesBefore = left;
    }
  }
  if (!worth) {
    // Nothing past them: the steps at a glance are the hints, one at a time.
    if (!first) {
      hint.kind = run.end();
      return hint;
    }
    worth = std::move(*first);
    placed = alone;
    simple = !alone.empty();
    isolated = false;
  }
  hint = std::move(*worth);
  // What the player sees of the steps made first: the cells they solve, and the candidates they
  // take from cells that show theirs (simple elimination on a cell that shows nothing is how the
  // player reads the board anyway).
  hint.foldedPlaced = std::move(placed);
  for (int i = 0; i < kCells; ++i) {
    // hint.candidatesBefore is 0 for a cell solved meanwhile: its symbol is what it shows then.
    if (!position.shown[i] || SymbolAt(seen.entries, i) || SymbolAt(seen.givens, i) ||
        !hint.candidatesBefore[i])
      continue;
    for (std::uint32_t gone = position.shown[i] & ~hint.candidatesBefore[i]; gone; gone &= gone - 1)
      hint.foldedRemovals.emplace_back(i, SymbolChar(std::countr_zero(gone)));
  }
  hint.foldedSimple = simple || !hint.foldedRemovals.empty();
  hint.foldedIsolated = isolated;
  return hint;
}

std::vector<int> CellsAgainstGivens(std::string_view givens, std::string_view grid) {
  std::vector<int> cells;
  for (int i = 0; i < kCells; ++i) {
    const char given = SymbolAt(givens, i), mine = SymbolAt(grid, i);
    if (given && mine && mine != given) cells.push_back(i);
  }
  return cells;
}

std::string WrongMarksText(const Hint& hint) {
  return hint.cells.size() == 1
             ? "Il manque le bon chiffre dans les candidats d'une de vos cases."
             : "Il manque le bon chiffre dans les candidats de " + std::to_string(hint.cells.size()) +
                   " de vos cases.";
}

std::string AgainstGivenText(const Hint& hint, std::string_view givens, std::string_view grid) {
  std::string text = "La grille contredit la grille de départ :";
  for (std::size_t k = 0; k < hint.cells.size(); ++k) {
    const int cell = hint.cells[k];
    text += (k ? ", " : " ") + std::string(1, SymbolAt(grid, cell)) + " en " + CellLabel(cell) +
            " au lieu du " + std::string(1, SymbolAt(givens, cell)) + " donné";
  }
  return text + ".";
}

std::string FoldedText(const Hint& hint) {
  const std::size_t placed = hint.foldedPlaced.size(), removed = hint.foldedRemovals.size();
  if (!placed && !removed) return "";
  std::string text;
  if (placed) text = std::to_string(placed) + (placed == 1 ? " case évidente remplie" : " cases évidentes remplies");
  if (removed) {
    if (placed) text += " et ";
    text += std::to_string(removed) + (removed == 1 ? " candidat évident retiré" : " candidats évidents retirés");
  }
  std::string kinds;
  if (hint.foldedSimple) kinds = "élimination simple";
  if (hint.foldedIsolated) kinds += std::string(kinds.empty() ? "" : ", ") + "candidats isolés";
  return kinds.empty() ? text : text + " (" + kinds + ")";
}

}  // namespace tavelo
