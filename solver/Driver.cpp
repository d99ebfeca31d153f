#include "Driver.h"

#include <algorithm>

#include "Givens.h"
#include "StepDisplay.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

void RaiseLevel(State& s, int level) { s.DifficultyLevel = std::max(s.DifficultyLevel, level); }

// The grid a solve produced is sound only if neither the board nor the values show a clash.
bool IsSolveConsistent(const Program& p) { return IsGridConsistent(p) && AreValuesConsistent(p); }

void EnableSolveButtons(Screen& ui, bool enabled) {
  ui.setEnabled(Ctl::Go, enabled);
  ui.setEnabled(Ctl::Aller, enabled);
  ui.setEnabled(Ctl::Info, enabled);
}

void PlaceGuess(Cell& c, char guess) {
  c.value = guess;
  c.candidateString.assign(guess);
  c.candidates[0] = guess;
  c.candidateCount = 1;
}

}  // namespace

bool RunTechniques(Program& p) {
  State& s = p.state;
  s.TechniquesUsed.fill(false);
  s.DifficultyLevel = 1;
  EliminateSimple(p);
  s.GridComplete = IsGridComplete(p);
  if (s.GridComplete) return true;
  if (s.StopSearch) return false;

  const int level = p.screen.itemIndex(Ctl::NivFab) + 1;  // 0 when no level is selected
  // A technique runs unless the search was stopped or, in construction mode, the level is too
  // low for it.
  auto runs = [&](int threshold) {
    return !s.StopSearch && (!ConstructionMode(p) || level > threshold || s.AllTechniques);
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
    After a;
    // Group 1: simple elimination, isolated candidates.
    {
      const bool simple = runs(0) && EliminateSimple(p);
      const bool isolated = runs(1) && FindIsolatedCandidates(p);
      if (isolated) {
        s.TechniquesUsed[kIsolatedCandidates] = true;
        RaiseLevel(s, 2);
      }
      a = after(simple || isolated);
    }
    // Group 2: pairs, aligned pairs in a region.
    if (a == After::Next) {
      const bool pairs = runs(3) && EliminateNakedPairs(p);
      if (pairs) {
        s.TechniquesUsed[kNakedPairs] = true;
        RaiseLevel(s, 3);
      }
      const bool aligned = runs(3) && EliminateAlignedPairs(p);
      if (aligned) {
        s.TechniquesUsed[kAlignedPairs] = true;
        RaiseLevel(s, 4);
      }
      a = after(pairs || aligned);
    }
    // Group 3: hidden pairs, triples.
    if (a == After::Next) {
      const bool hiddenPairs = runs(3) && EliminateHiddenPairs(p);
      if (hiddenPairs) s.TechniquesUsed[kHiddenPairs] = true;
      const bool triples = runs(3) && EliminateNakedTriples(p);
      if (triples) s.TechniquesUsed[kNakedTriples] = true;
      if (hiddenPairs || triples) RaiseLevel(s, 5);
      a = after(hiddenPairs || triples);
    }
    // Group 4: hidden triples, uniqueness rule.
    if (a == After::Next) {
      const bool hiddenTriples = runs(3) && EliminateHiddenTriples(p);
      if (hiddenTriples) s.TechniquesUsed[kHiddenTriples] = true;
      const bool unique = runs(3) && ApplyUniquenessRule(p);
      if (unique) s.TechniquesUsed[kUniquenessRule] = true;
      if (hiddenTriples || unique) RaiseLevel(s, 6);
      a = after(hiddenTriples || unique);
    }
    // Group 5: quadruplets, hidden quadruplets; they leave the level alone.
    if (a == After::Next) {
      const bool quads = runs(3) && EliminateNakedQuadruplets(p);
      if (quads) s.TechniquesUsed[kNakedQuadruplets] = true;
      const bool hiddenQuads = runs(3) && EliminateHiddenQuadruplets(p);
      if (hiddenQuads) s.TechniquesUsed[kHiddenQuadruplets] = true;
      a = after(quads || hiddenQuads);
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
  std::string r = "Méthodes utilisées pour résoudre cette grille :\n\n- Elimination simple de candidats\n";
  const auto& used = s.TechniquesUsed;
  if (used[kIsolatedCandidates]) r += "- Candidats isolés\n";
  if (used[kNakedPairs]) r += "- Utilisation des jumeaux\n";
  if (used[kAlignedPairs]) r += "- Doublons alignés seuls dans une région\n";
  if (used[kHiddenPairs]) r += "- Dégraissage des jumeaux cachés\n";
  if (used[kNakedTriples]) r += "- Elimination grâce aux triplets\n";
  if (used[kHiddenTriples]) r += "- Dégraissage des triplets cachés\n";
  if (used[kUniquenessRule]) r += "- Application du principe d'unicité\n";
  if (used[kHiddenQuadruplets]) r += "- Dégraissage des quadruplets cachés\n";
  if (used[kNakedQuadruplets]) r += "- Elimination grâce aux quadruplets\n";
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

  if (ui.itemIndex(Ctl::Menu) == kTabResolution) {
    ui.setEnabled(Ctl::Suivant, false);
    ui.setEnabled(Ctl::Go, true);
    ui.setEnabled(Ctl::Info, true);
    if (solved && s.ShowSolveReport) {
      RefreshBoard(p, true);
      if (s.InfoMode) VoirClick(p);
      ui.showMessage(SolveReport(s));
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
      PlaceGuess(c, tried);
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
    if (ui.checked(Ctl::PaP)) {
      // Replay the successful guess so that the user can follow it.
      RestoreSnapshot(p);
      RunTechniques(p);
      s.StepModeOn = true;
      RefreshBoard(p, true);
      const Cell& c = work[guessCell];
      ui.appendLog("Je propose le " + std::string(1, guess) + " en C" +
                   std::to_string(c.column + 1) + " L" + std::to_string(c.row + 1));
      CellView& view = ViewOf(p, guessCell);
      view.setBackground(clAqua);
      while (s.HoldStep) ui.waitForEvents();
      view.setBackground(clCream);
      s.HoldStep = true;
      PlaceGuess(work[guessCell], guess);
      RunTechniques(p);
    }
    RefreshBoard(p, true);
    ui.showMessage(kMsgBingo);
  } else {
    ui.showMessage(kMsgNoGuess);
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
