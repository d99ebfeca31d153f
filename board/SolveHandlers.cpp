#include "board/BoardView.h"
#include "SolveHandlers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AdvancedSolve.h"
#include "Givens.h"
#include "HintHandlers.h"
#include "StepHandlers.h"
#include "model/BoardState.h"
#include "model/GridOperations.h"
#include "model/Modes.h"
#include "model/Names.h"
#include "model/PlayRecords.h"
#include "SolveRun.h"
#include "view/HeadlessScreen.h"

namespace tavelo {

namespace {

// The grid a solve produced is sound only if neither the board nor the values show a clash.
bool IsSolveConsistent(const Program& p) { return IsGridConsistent(p) && AreValuesConsistent(p); }

// What the player sees and what WorkGrid holds, kept while a solve runs: a solve that ends in
// "Pas possible !" puts it all back, so that the player can look for the mistake on the board
// as it was rather than on what the failed cascade left.
class BoardPicture {
 public:
  explicit BoardPicture(Program& p)
      : p_(p), work_(p.grand.WorkGrid), looks_(p.look), texts_(p.text) {}
  void restore() const {
    p_.grand.WorkGrid = work_;
    for (int i = 0; i < kCells; ++i) {
      ShowText(p_, i, texts_[i]);
      Paint(p_, i, looks_[i]);
    }
  }

 private:
  Program& p_;
  Grid work_;
  BoardLook looks_;
  std::array<std::string, kCells> texts_;
};

// A box of the solve: a close asked for under it ends the solve there.
bool Tell(Program& p, std::string_view text) {
  p.screen.showMessage(text);
  return !SolveDropped(p);
}

StepRun<Outcome> Solve(Program& p, CascadeLimit limit);

}  // namespace

CascadeLimit CurrentLimit(const Program& p) {
  return {.level = ConstructionLevel(p) + 1,  // 0 when no level is selected
          .allTechniques = !ConstructionMode(p) || p.state.AllTechniques,
          .uniqueness = !ConstructionMode(p)};
}

Outcome GoClick(Program& p) {
  // The player has seen the grid solved on the board: no time of theirs can rest on it.
  NoteHelp(p, Help::Solution);
  return StartSolve(p, Solve(p, CurrentLimit(p)));
}

Outcome SolveToEnd(Program& p) { return RunToEnd(Solve(p, CurrentLimit(p))); }

namespace {

StepRun<Outcome> Solve(Program& p, CascadeLimit limit) {
  Screen& ui = p.screen;
  State& s = p.state;
  Grid& work = Work(p);

  ui.setEnabled(Ctl::Suivant, true);
  EnableSolveButtons(p, false);
  s.StopSearch = false;

  std::optional<BoardPicture> before;
  if (!ConstructionMode(p)) before.emplace(p);
  ResetCandidates(p);
  bool solved = co_await RunTechniques(SolvingOf(p), limit);
  bool consistent = IsSolveConsistent(p);
  s.GuessStage = false;
  s.TechniquesBeforeGuess = s.TechniquesUsed;

  if (!consistent) {
    if (ConstructionMode(p)) {
      // The caller (the entry check or the generator) handles the rejection.
      RestoreSnapshot(p);
      co_await RunTechniques(SolvingOf(p), limit);
      s.StopSearch = true;
      co_return OutcomeOf(s, Ending::Impossible);
    }
    before->restore();
    ui.showMessage(kMsgImpossible);
    s.BatchStop = true;
    ui.setEnabled(Ctl::Suivant, false);
    EnableSolveButtons(p, true);
    co_return OutcomeOf(s, Ending::Impossible);
  }

  if (FrontTab(p) == kTabResolution) {
    ui.setEnabled(Ctl::Suivant, false);
    EnableCommand(p, Ctl::Go, true);
    EnableCommand(p, Ctl::Info, true);
    if (solved && s.ShowSolveReport) {
      DrawBoard(p, true);
      if (s.InfoMode) VoirClick(p);
      // The report of "Info grille" ends with what the exact count knows of the grid.
      if (!Tell(p, s.InfoMode ? SolveReport(s) + "\n\n" + SolutionCountLine(KnownSolutionCount(p))
                   : p.prefs.advancedTechniques
                       ? SolveReport(s) + "\n\n" +
                             RatingReport(GivensText(p), KnownSolutionCount(p) == 1)
                       : SolveReport(s)))
        co_return OutcomeOf(s, Ending::Stopped);
      s.HoldStep = false;
    }
    if (solved) co_return OutcomeOf(s, Ending::Finished);
  }

  SaveSnapshot(p);
  if (ConstructionMode(p)) co_return OutcomeOf(s, solved ? Ending::Finished : Ending::Stuck);

  if (p.prefs.advancedTechniques && !s.InfoMode) {
    // Where the ten are stuck, the second ladder goes on: no guess.
    ui.setEnabled(Ctl::Suivant, true);
    const LadderRun run = co_await GoOnWithLadder(p, limit);
    const bool finished = run.complete && IsSolveConsistent(p);
    DrawBoard(p, true);
    if (finished) {
      if (!Tell(p, SolveReport(s) + "\n\n" +
                       AdvancedReport(run, GivensText(p), KnownSolutionCount(p) == 1)))
        co_return OutcomeOf(s, Ending::Stopped);
    } else {
      if (!Tell(p, kMsgNoGuess)) co_return OutcomeOf(s, Ending::Stopped);
      if (KnownSolutionCount(p) == 1 && ui.askYesNo(kMsgOneSolution, "Solution")) ShowSolution(p);
    }
    ui.setEnabled(Ctl::Suivant, false);
    EnableSolveButtons(p, true);
    co_return OutcomeOf(s, finished ? Ending::Finished : Ending::Stuck);
  }

  s.GuessStage = true;
  ui.setEnabled(Ctl::Suivant, true);
  DrawBoard(p, true);
  if (!Tell(p, kMsgGuessing)) co_return OutcomeOf(s, Ending::Stopped);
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
      solved = co_await RunTechniques(SolvingOf(p), limit);
      consistent = IsSolveConsistent(p);
      if (solved && consistent) {
        guessCell = i;
        guess = tried;
        break;
      }
      RestoreSnapshot(p);
      co_await RunTechniques(SolvingOf(p), limit);
    }
  }

  if (guessCell >= 0) {
    if (StepByStepSelected(p)) {
      // Replay the successful guess so that the user can follow it.
      RestoreSnapshot(p);
      co_await RunTechniques(SolvingOf(p), limit);
      s.StepModeOn = true;
      DrawBoard(p, true);
      const Cell& c = work[guessCell];
      ui.appendLog("Je propose le " + std::string(1, guess) + " en " + CellName(c));
      {
        SetShade(p, guessCell, Shade::Target);
        struct Uncolour {  // followed or abandoned, the proposal's colour goes
          Program& p;
          int cell;
          ~Uncolour() { SetShade(p, cell, Shade::Plain); }
        } uncolour{p, guessCell};
        co_yield WaitHere{};
      }
      PlaceSymbol(work[guessCell], guess);
      co_await RunTechniques(SolvingOf(p), limit);
    }
    DrawBoard(p, true);
    if (!Tell(p, kMsgBingo)) co_return OutcomeOf(s, Ending::Stopped);
  } else {
    if (!Tell(p, kMsgNoGuess)) co_return OutcomeOf(s, Ending::Stopped);
    // The techniques and one guess could not tell; the exact count can.
    if (KnownSolutionCount(p) == 1 && ui.askYesNo(kMsgOneSolution, "Solution")) ShowSolution(p);
  }
  ui.setEnabled(Ctl::Suivant, false);
  EnableSolveButtons(p, true);
  co_return OutcomeOf(s, guessCell >= 0 ? Ending::Finished : Ending::Stuck);
}

}  // namespace

std::string InfoReport(const Outcome& outcome, int solutionCount) {
  std::string r;
  if (outcome.guessed && outcome.ending == Ending::Finished) {
    r = "Les techniques ne suffisent pas à résoudre cette grille : il faut jouer l'erreur "
        "(un essai).\n\nMéthodes utilisées avant l'essai :\n\n";
  } else {
    r = "Les techniques et un essai ne suffisent pas à résoudre cette grille.\n\n"
        "Méthodes utilisées :\n\n";
  }
  // The techniques of the cascade before the guess stage: the tries' own cascades end on a
  // guess put back (or on the guess that finishes the grid), which says nothing of the grid.
  return r + TechniqueLines(outcome.beforeGuess) + "\n" + SolutionCountLine(solutionCount);
}

Outcome Grade(std::string_view givens, const CascadeLimit& limit) {
  // The board of a grid just loaded: the givens shown as values, every other cell open; no
  // step shown, no report kept.
  HeadlessScreen screen;
  Program p(screen);
  for (int i = 0; i < kCells; ++i) {
    const char symbol =
        i < static_cast<int>(givens.size()) && IndexOfSymbol(givens[i]) ? givens[i] : 0;
    if (symbol) {
      MakeGiven(p, i, symbol);
      ShowValue(p, i, symbol, Ink::Given);
    } else {
      ClearCell(p, i);
      SetInk(p, i, Ink::Player);
    }
  }
  ResetCandidates(p);
  SetFrontTab(p, kTabResolution);
  SetConstructionMode(p, false);
  SetPencilMarkMode(p, false);
  p.state.InfoMode = true;
  p.state.ShowSolveReport = false;
  return RunToEnd(Solve(p, limit));
}

namespace {

// One report of "Info grille": the copy of the board it is worked out on, with a screen of its
// own, and what it found. It lives with the work beside the event loop until its report shows.
struct InfoRun {
  explicit InfoRun(Platform& platform) : copy(screen, platform) {}
  HeadlessScreen screen;
  Program copy;
  std::string givens;  // the board's givens when the report was asked for
  bool advanced = false;
  Outcome outcome;
  std::string rating;  // with "Techniques avancées", for a grid with one solution
};

// Back on the event loop: the state takes what the run learnt of the grid, the boxes show.
Outcome ShowInfoReport(Program& p, InfoRun& run) {
  const State& s = run.copy.state;
  const Outcome& outcome = run.outcome;
  State& t = p.state;
  t.DifficultyLevel = s.DifficultyLevel;
  t.TechniquesUsed = s.TechniquesUsed;
  t.SolutionGivens = s.SolutionGivens;
  t.SolutionCount = s.SolutionCount;
  t.Solution = s.Solution;
  if (outcome.ending == Ending::Impossible) t.BatchStop = true;

  Screen& ui = p.screen;
  auto withRating = [&](const std::string& report) {
    return run.rating.empty() ? report : report + "\n\n" + run.rating;
  };
  if (!ConstructionMode(p) && (outcome.guessed || outcome.ending == Ending::Stuck)) {
    // A level would mean nothing here: the report says what the grid needs.
    ui.showMessage(withRating(InfoReport(outcome, KnownSolutionCount(p))));
  } else {
    const std::vector<std::string>& messages = run.screen.messages;
    for (std::size_t i = 0; i < messages.size(); ++i)
      ui.showMessage(i + 1 == messages.size() ? withRating(messages[i]) : messages[i]);
  }
  return outcome;
}

// The report is worked out on a copy of the board with a screen of its own: the player's
// symbols, pencil marks and colours stay as they are, no step or guess is shown, and the board
// never shows the solution, not even while the report is read. The copy is taken on the event
// loop; the solve and the rating touch nothing of the program's, so they can run beside it.
std::shared_ptr<InfoRun> PrepareInfo(Program& p) {
  auto run = std::make_shared<InfoRun>(p.platform);
  Program& copy = run->copy;
  Restore(copy, Capture(p));
  SetFrontTab(copy, FrontTab(p));
  SetConstructionMode(copy, ConstructionMode(p));
  SetConstructionLevel(copy, ConstructionLevel(p));
  State& s = copy.state;
  s.AllTechniques = p.state.AllTechniques;
  s.ShowSolveReport = p.state.ShowSolveReport;
  s.SolutionGivens = p.state.SolutionGivens;
  s.SolutionCount = p.state.SolutionCount;
  s.Solution = p.state.Solution;
  s.InfoMode = true;
  run->givens = GivensText(p);
  // With "Techniques avancées", the rating of a grid with one solution follows its level.
  run->advanced = p.prefs.advancedTechniques && !ConstructionMode(p);
  return run;
}

void WorkOut(InfoRun& run) {
  run.outcome = SolveToEnd(run.copy);
  if (run.advanced && run.outcome.ending != Ending::Impossible && KnownSolutionCount(run.copy) == 1)
    run.rating = RatingReport(run.givens, true);
}

}  // namespace

Outcome InfoNow(Program& p) {
  const std::shared_ptr<InfoRun> run = PrepareInfo(p);
  WorkOut(*run);
  return ShowInfoReport(p, *run);
}

std::optional<Outcome> InfoClick(Program& p) {
  std::shared_ptr<InfoRun> run = PrepareInfo(p);
  auto shown = std::make_shared<std::optional<Outcome>>();
  p.reports.start([run](const std::atomic<bool>&) { WorkOut(*run); },
                  [&p, run, shown] {
        // A report of givens the board no longer has would tell of another grid.
        if (GivensText(p) != run->givens) return;
        *shown = ShowInfoReport(p, *run);
      });
  return *shown;
}

}  // namespace tavelo
