#include "Driver.h"

#include <algorithm>
#include <array>

#include "Givens.h"
#include "HintHandlers.h"
#include "StepDisplay.h"
#include "Techniques.h"
#include "model/GridOperations.h"
#include "model/Modes.h"
#include "model/Names.h"

namespace tavelo {

namespace {

void RaiseLevel(State& s, int level) { s.DifficultyLevel = std::max(s.DifficultyLevel, level); }

// The grid a solve produced is sound only if neither the board nor the values show a clash.
bool IsSolveConsistent(const Program& p) { return IsGridConsistent(p) && AreValuesConsistent(p); }

}  // namespace

bool RunTechniques(Program& p, const TechniqueTable& table) {
  State& s = p.state;
  s.TechniquesUsed.fill(false);
  s.DifficultyLevel = 1;
  table[kSimpleElimination].run(p);
  s.GridComplete = IsGridComplete(p);
  if (s.GridComplete) return true;
  if (s.StopSearch) return false;

  const int level = ConstructionLevel(p) + 1;  // 0 when no level is selected
  // A technique runs unless the search was stopped or, in construction mode, the level is too
  // low for it.
  auto runs = [&](const TechniqueRow& t) {
    return !s.StopSearch && (!ConstructionMode(p) || level > t.threshold || s.AllTechniques);
  };
  // The tests after each group: stopped, complete, or progress (start again from group 1).
  enum class After { Stop, Complete, Again, Next };
  auto after = [&](bool progress) {
    if (s.StopSearch) return After::Stop;
    s.GridComplete = IsGridComplete(p);
    if (s.GridComplete) return After::Complete;
    return progress ? After::Again : After::Next;
  };

  for (;;) {
    After a = After::Next;
    for (int group = 1; group <= kGroupCount && a == After::Next; ++group) {
      // Every technique of the group runs, whatever the others of the group found.
      bool progress = false;
      for (const TechniqueRow& t : table) {
        if (t.group != group || !runs(t) || !t.run(p)) continue;
        if (!t.alwaysReported) s.TechniquesUsed[t.id] = true;
        RaiseLevel(s, t.levelRaised);
        progress = true;
      }
      a = after(progress);
    }
    switch (a) {
      case After::Stop: return false;
      case After::Complete: return true;
      case After::Again: continue;
      case After::Next:
        s.GridComplete = false;
        return false;
    }
  }
}

std::string SolveReport(const State& s) {
  std::array<const TechniqueRow*, kTechniqueCount> rows;
  for (int k = 0; k < kTechniqueCount; ++k) rows[k] = &kTechniques[k];
  std::sort(rows.begin(), rows.end(),
            [](const TechniqueRow* a, const TechniqueRow* b) { return a->reportOrder < b->reportOrder; });
  std::string r = "Méthodes utilisées pour résoudre cette grille :\n\n";
  for (const TechniqueRow* t : rows) {
    if (!t->alwaysReported && !s.TechniquesUsed[t->id]) continue;
    r += "- ";
    r += t->reportLine;
    r += '\n';
  }
  r += "\nNiveau ";
  r += s.DifficultyLevel >= 5 ? std::string("4+") : std::to_string(s.DifficultyLevel);
  return r;
}

void GoClick(Program& p) {
  Screen& ui = p.screen;
  State& s = p.state;
  Grid& work = Work(p);

  ui.setEnabled(Ctl::Suivant, true);
  EnableSolveButtons(ui, false);
  s.StopSearch = false;

  ResetCandidates(p);
  bool solved = RunTechniques(p);
  bool consistent = IsSolveConsistent(p);
  s.GuessStage = false;

  if (!consistent) {
    if (ConstructionMode(p)) {
      // The caller (the entry check or the generator) handles the rejection.
      RestoreSnapshot(p);
      RunTechniques(p);
      s.StopSearch = true;
      return;
    }
    ui.showMessage(kMsgImpossible);
    s.BatchStop = true;
    ui.setEnabled(Ctl::Suivant, false);
    EnableSolveButtons(ui, true);
    return;
  }

  if (FrontTab(p) == kTabResolution) {
    ui.setEnabled(Ctl::Suivant, false);
    ui.setEnabled(Ctl::Go, true);
    ui.setEnabled(Ctl::Info, true);
    if (solved && s.ShowSolveReport) {
      RefreshBoard(p, true);
      if (s.InfoMode) VoirClick(p);
      // The report of "Info grille" ends with what the exact count knows of the grid.
      ui.showMessage(s.InfoMode ? SolveReport(s) + "\n\n" + SolutionCountLine(KnownSolutionCount(p))
                                : SolveReport(s));
      s.HoldStep = false;
    }
    if (solved) return;
  }

  SaveSnapshot(p);
  if (ConstructionMode(p)) return;

  s.GuessStage = true;
  ui.setEnabled(Ctl::Suivant, true);
  RefreshBoard(p, true);
  ui.showMessage(kMsgGuessing);
  s.StepModeOn = false;

  // Every unsolved cell tries its first candidate, then every cell its second, and so on; a try
  // that does not let the cascade finish a sound grid is undone at once.
  int guessCell = -1;
  char guess = 0;
  for (int k = 1; k <= 15 && guessCell < 0; ++k) {
    for (int i = 0; i < kCells; ++i) {
      Cell& c = work[i];
      const int n = c.candidateCount;
      if (n < k || n == 1) continue;
      const char tried = c.candidates[k - 1];
      PlaceSymbol(c, tried);
      solved = RunTechniques(p);
      consistent = IsSolveConsistent(p);
      if (solved && consistent) {
        guessCell = i;
        guess = tried;
        break;
      }
      RestoreSnapshot(p);
      RunTechniques(p);
    }
  }

  if (guessCell >= 0) {
    if (StepByStepSelected(p)) {
      // Replay the successful guess so that the user can follow it.
      RestoreSnapshot(p);
      RunTechniques(p);
      s.StepModeOn = true;
      RefreshBoard(p, true);
      const Cell& c = work[guessCell];
      ui.appendLog("Je propose le " + std::string(1, guess) + " en " + CellName(c));
      CellView& view = ViewOf(p, guessCell);
      view.setBackground(clAqua);
      while (s.HoldStep) ui.waitForEvents();
      view.setBackground(clCream);
      s.HoldStep = true;
      PlaceSymbol(work[guessCell], guess);
      RunTechniques(p);
    }
    RefreshBoard(p, true);
    ui.showMessage(kMsgBingo);
  } else {
    ui.showMessage(kMsgNoGuess);
    // The techniques and one guess could not tell; the exact count can.
    if (KnownSolutionCount(p) == 1 && ui.askYesNo(kMsgOneSolution, "Solution")) ShowSolution(p);
  }
  ui.setEnabled(Ctl::Suivant, false);
  EnableSolveButtons(ui, true);
}

void InfoClick(Program& p) {
  const bool stepDisplay = p.state.StepDisplayOn;
  p.state.StepDisplayOn = false;
  p.state.InfoMode = true;
  GoClick(p);
  p.state.InfoMode = false;
  p.state.StepDisplayOn = stepDisplay;
}

}  // namespace tavelo
