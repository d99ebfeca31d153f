#include "board/HintHandlers.h"

#include <array>
#include <memory>

#include "model/GridOperations.h"
#include "model/PlayRecords.h"
#include "solver/ExactSolver.h"
#include "solver/Hint.h"
#include "solver/LadderHint.h"
#include "board/StepHandlers.h"

namespace tavelo {

namespace {

// Past this many guesses and look-ahead trials the count is given up: a few tenths of a second
// at most, where every grid of the public corpus and of the benchmark's hard sets needs fewer
// than 12 000.
constexpr std::uint64_t kCountBudget = 50000;

std::string BoardValues(const Program& p) { return GridLine(p.grand.WorkGrid); }

void Remember(State& s, const std::string& givens, const ExactResult& r) {
  s.SolutionGivens = givens;
  s.SolutionCount = r.stopped ? -1 : r.count;
  s.Solution = r.count == 1 && !r.stopped ? r.first : std::string();
}

int CountOf(State& s, const std::string& givens) {
  if (givens != s.SolutionGivens) Remember(s, givens, CountSolutions(givens, 2, {}, kCountBudget));
  return s.SolutionCount;
}
// The player's symbols: values of the board that are not givens.
std::string Played(const Program& p) {
  std::string g;
  for (int i = 0; i < kCells; ++i) {
    const char v = p.grand.WorkGrid[i].value, given = p.grand.ThirdGrid[i].value;
    g += IndexOfSymbol(v) && v != given ? v : '0';
  }
  return g;
}

// The hints of one board. stage: presses of "Indice" made on the position `position` (the
// givens and the player's symbols), 0 before the first; 1 when the first made the steps at a
// glance that come before the hint (Hint::folded…), then 2 to 4 for its unit, its name and its
// cells; pending: the hint they reveal. What earlier hints removed is on the board: the cells
// they changed show their candidates.
struct HintSession : Kept {
  int stage = 0;
  std::string position;
  Hint pending;
};

HintSession& Session(Program& p) {
  if (!p.hints) p.hints = std::make_unique<HintSession>();
  return static_cast<HintSession&>(*p.hints);
}

const HintSession* SessionOf(const Program& p) {
  return static_cast<const HintSession*>(p.hints.get());
}

void SetIndication(Program& p, const std::string& text) {
  p.screen.setText(Ctl::Indication, text);
  p.screen.setVisible(Ctl::Indication, !text.empty());
}

std::vector<int> UnitCells(const Hint& h) {
  std::vector<int> cells;
  for (int pos = 0; pos < 16; ++pos) cells.push_back(UnitCell(h.unitKind, h.unit, pos));
  return cells;
}

void Tint(Program& p, const std::vector<int>& cells, Shade shade) {
  for (int c : cells) SetShade(p, c, shade);
}

void ClearHintColours(Program& p) {
  ClearChainLinks(p);
  for (int i = 0; i < kCells; ++i) {
    // A wrong symbol keeps its mark until its cell's next entry.
    if (const Shade shade = LookOf(p, i).shade; shade != Shade::Plain && shade != Shade::Wrong)
      SetShade(p, i, Shade::Plain);
  }
}

std::string SymbolsOf(std::uint32_t mask) {
  std::string s;
  for (int k = 1; k <= 16; ++k)
    if (mask & (1u << k)) s += SymbolChar(k);
  return s;
}

// What an open cell shows in small print, its candidates or the player's pencil marks (bits
// 1-16); 0 for a cell that shows none.
std::uint32_t ShownSmallPrint(const Program& p, int cell) {
  if (p.grand.WorkGrid[cell].value || !ShowsSmallPrint(p, cell)) return 0;
  std::uint32_t shown = 0;
  for (char c : TextOf(p, cell))
    shown |= SymbolBit(UpperSymbol(c));
  return shown;
}

// The position the player sees: the givens, their symbols and the small print of the board.
PlayerPosition SeenPosition(const Program& p, const std::string& givens, const std::string& played) {
  PlayerPosition seen{givens, played};
  for (int i = 0; i < kCells; ++i) seen.shown[i] = ShownSmallPrint(p, i);
  return seen;
}

// The candidates a hint leaves in a cell, in its small print: the player's pencil marks stay
// theirs.
void ShowLeft(Program& p, int cell, std::uint32_t left) {
  if (ShowsPencilMarks(p, cell)) {
    ShowPencilMarks(p, cell, SymbolsOf(left));
  } else {
    ShowCandidates(p, cell, SymbolsOf(left));
  }
}

// The steps at a glance the hint makes first: their symbols placed and tinted as a step's
// targets, and the candidates they take away from the cells that show theirs.
void MakeFolded(Program& p, const Hint& h) {
  for (const auto& [cell, symbol] : h.foldedPlaced) {
    PlaceSymbol(Work(p)[cell], symbol);
    ShowValue(p, cell, symbol, Ink::Hint);
    SetShade(p, cell, Shade::Target);
  }
  for (const auto& [cell, symbol] : h.foldedRemovals) ShowLeft(p, cell, h.candidatesBefore[cell]);
}

// The first press of the hint proper: the unit tinted, or what to look at.
void ShowWhere(Program& p, const Hint& h) {
  if (h.hasUnit) {
    Tint(p, UnitCells(h), Shade::HintUnit);
    SetIndication(p, "Indice : regardez " + UnitName(h.unitKind, h.unit));
  } else {
    SetIndication(p, "Indice : regardez " + h.lookAt);
  }
}

// A chain's links on their candidates: true ones and false ones.
void ShowHintLinks(Program& p, const Hint& h) {
  BoardLinks links{};
  for (const auto& [cell, symbol] : h.linksOn) links[cell].on |= SymbolBit(symbol);
  for (const auto& [cell, symbol] : h.linksOff) links[cell].off |= SymbolBit(symbol);
  // A cell that shows nothing (the player has not asked for its candidates) shows them now, as
  // the hint's deductions do: a link needs its candidate on the board.
  for (const auto& [cell, candidates] : h.chainCandidates) {
    if (!TextOf(p, cell).empty() || Work(p)[cell].value) continue;
    ShowCandidates(p, cell, SymbolsOf(candidates));
  }
  ShowChainLinks(p, links);
}

// The deduction made on the board: a placed symbol as the player's own, removed candidates as
// the cell's small print.
void Apply(Program& p, const Hint& h) {
  for (const auto& [cell, symbol] : h.placed) {
    PlaceSymbol(Work(p)[cell], symbol);
    ShowValue(p, cell, symbol, Ink::Hint);
  }
  for (const auto& [cell, symbol] : h.removals)
    if (!Work(p)[cell].value) ShowLeft(p, cell, h.candidatesAfter[cell]);
}

}  // namespace

std::string GivensText(const Program& p) { return GridLine(p.grand.ThirdGrid); }

PlayerPosition PlayerSeenPosition(const Program& p) {
  return SeenPosition(p, GivensText(p), Played(p));
}

void ShowLeftInSmallPrint(Program& p, int cell, std::uint32_t left) { ShowLeft(p, cell, left); }

int KnownSolutionCount(Program& p) { return CountOf(p.state, GivensText(p)); }

int GivensSolutionCount(const std::string& givens) {
  const ExactResult r = CountSolutions(givens, 2, {}, kCountBudget);
  return r.stopped ? -1 : r.count;
}

std::string SolutionCountLine(int count) {
  switch (count) {
    case 0: return "Cette grille n'a aucune solution.";
    case 1: return "Cette grille a une seule solution.";
    case 2: return "Cette grille a plusieurs solutions.";
  }
  return "Nombre de solutions inconnu (recherche trop longue).";
}

void ShowSolutionCount(Program& p, bool boardValues) {
  const std::string givens = boardValues ? BoardValues(p) : GivensText(p);
  const bool empty = givens.find_first_not_of('0') == std::string::npos;
  if (empty || givens == p.state.SolutionGivens) {
    // Known at once; a count still running for an older grid must not write over it.
    p.background.cancel();
    const int count = empty ? 1 : p.state.SolutionCount;
    SetIndication(p, count == 1 ? std::string() : SolutionCountLine(count));
    return;
  }
  // Counted beside the event loop (at once on the headless screen): the line says nothing of
  // the older grid meanwhile, and a newer grid cancels this count.
  SetIndication(p, "");
  auto result = std::make_shared<ExactResult>();
  p.background.start(
      [givens, result](const std::atomic<bool>& cancelled) {
        *result = CountSolutions(givens, 2, [&cancelled] { return cancelled.load(); }, kCountBudget);
      },
      [&p, givens, result, boardValues] {
        Remember(p.state, givens, *result);
        // The board may have moved on without a new count, and the line may have been given to
        // something else meanwhile (a hint, up to its last sentence): then it stays as it is.
        const std::string now = boardValues ? BoardValues(p) : GivensText(p);
        if (now != givens || HintShowing(p) || !p.screen.text(Ctl::Indication).empty()) return;
        const int count = p.state.SolutionCount;
        SetIndication(p, count == 1 ? std::string() : SolutionCountLine(count));
      });
}

void ShowSolution(Program& p) {
  if (KnownSolutionCount(p) != 1) return;
  const std::string& solution = p.state.Solution;
  for (int i = 0; i < kCells; ++i) {
    if (p.grand.ThirdGrid[i].value) continue;
    PlaceSymbol(Work(p)[i], solution[i]);
    ShowValue(p, i, solution[i], Ink::Solution);
    if (LookOf(p, i).shade == Shade::Wrong) SetShade(p, i, Shade::Plain);
  }
  Session(p).stage = 0;
  NoteHelp(p, Help::Solution);
}

void VerifierClick(Program& p) {
  Screen& ui = p.screen;
  if (KnownSolutionCount(p) != 1) {
    ui.showMessage(SolutionCountLine(p.state.SolutionCount) + "\n\nVérification impossible.");
    return;
  }
  const std::vector<int> wrong = WrongCells(GivensText(p), Played(p), p.state.Solution);
  for (int c : wrong) SetShade(p, c, Shade::Wrong);
  NoteHelp(p, Help::Check);
  ui.showMessage(wrong.empty()       ? std::string(kMsgNoError)
                 : wrong.size() == 1 ? std::string("1 case fausse")
                                     : std::to_string(wrong.size()) + " cases fausses");
}

bool HintShowing(const Program& p) {
  const HintSession* session = SessionOf(p);
  return session && session->stage > 0;
}

void ForgetHint(Program& p) {
  if (!HintShowing(p)) return;
  ClearHintColours(p);
  Session(p).stage = 0;
  SetIndication(p, "");
}

void ForgetHints(Program& p) { p.hints.reset(); }

void IndiceClick(Program& p) {
  State& s = p.state;
  Screen& ui = p.screen;
  const std::string givens = GivensText(p), played = Played(p);
  const std::string position = givens + played;
  HintSession& session = Session(p);
  Hint& h = session.pending;
  if (session.stage == 0 || session.position != position) {
    ClearHintColours(p);
    session.stage = 0;
    KnownSolutionCount(p);
    h = FindPlayerHint(SeenPosition(p, givens, played), s.Solution,
                       s.SolutionCount == 1);
    switch (h.kind) {
      case Hint::Kind::Step: break;
      case Hint::Kind::Wrong:
        if (ui.askYesNo(std::string(kHintWrong) + "\n\n" + kMsgOfferCheck, "Indice")) VerifierClick(p);
        return;
      case Hint::Kind::WrongMarks:
        if (ui.askYesNo(WrongMarksText(h) + (h.cells.size() == 1 ? "\n\nVoulez-vous la voir ?"
                                                                 : "\n\nVoulez-vous les voir ?"),
                        "Indice"))
          Tint(p, h.cells, Shade::Wrong);
        return;
      case Hint::Kind::AgainstGiven:
        // Typed over a given where a clash is let be (setting up, after a guess stage).
        ui.showMessage(AgainstGivenText(h, givens, played));
        return;
      case Hint::Kind::Stuck:
        if (s.SolutionCount == 1 &&
            ui.askYesNo(std::string(kHintStuck) + "\n\n" + kMsgOfferSolution, "Indice"))
          ShowSolution(p);
        else if (s.SolutionCount != 1)
          ui.showMessage(std::string(kHintStuck) + "\n\n" + SolutionCountLine(s.SolutionCount));
        return;
      case Hint::Kind::Solved: ui.showMessage(kHintSolved); return;
      case Hint::Kind::Unsolvable: ui.showMessage(kHintUnsolvable); return;
    }
    NoteHelp(p, Help::Hint);
    if (!h.foldedPlaced.empty() || !h.foldedRemovals.empty()) {
      // What a player does at a glance comes first, made and said, in a press of its own.
      MakeFolded(p, h);
      SetIndication(p, "Indice : " + FoldedText(h));
      session.position = givens + Played(p);
      session.stage = 1;
      return;
    }
    session.position = position;
    session.stage = 2;
    ShowWhere(p, h);
    return;
  }
  switch (session.stage) {
    case 1:
      ClearHintColours(p);
      ShowWhere(p, h);
      session.stage = 2;
      return;
    case 2:
      SetIndication(p, "Indice : " + h.techniqueName);
      session.stage = 3;
      return;
    case 3:
      Tint(p, h.chainCells, Shade::HintUnit);
      Tint(p, h.targets, Shade::Target);
      Tint(p, h.causes, Shade::Cause);
      ShowHintLinks(p, h);
      session.stage = 4;
      return;
    default:
      SetIndication(p, h.line);
      ui.appendLog(h.line);
      ClearHintColours(p);
      Apply(p, h);
      session.stage = 0;
      session.position.clear();
      return;
  }
}

}  // namespace tavelo
