#include "Generator.h"

#include <array>
#include <chrono>
#include <string>

#include "board/Clock.h"
#include "board/BoardView.h"
#include "board/LongRun.h"
#include "board/CellEntry.h"
#include "files/FileHandlers.h"
#include "board/Fabrication.h"
#include "model/GridOperations.h"
#include "model/Modes.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "board/StepHandlers.h"
#include "model/Names.h"

namespace tavelo {

GeneratorRandom::GeneratorRandom(std::uint64_t seed) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  engine_.seed(sequence);
}

std::uint64_t GeneratorRandom::TimeSeed() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
}

namespace {

constexpr int kRandomPlacements = 100;
constexpr int kSymbolTries = 20;

std::string AtCell(const Cell& c) {
  return " en " + ColumnName(c.column) + RowName(c.row);  // no space, unlike CellName
}

// With pencil-mark mode on, IsGridConsistent sees no clash at all and no run could reject a
// symbol. A run turns it off; F2 in a cell could turn it on again while the run pauses, so it
// is turned off again wherever the run looks at the grid.
void KeepCandidatOff(Program& p) {
  if (PencilMarkMode(p)) SetPencilMarkMode(p, false);
}

bool Consistent(Program& p) {
  KeepCandidatOff(p);
  return IsGridConsistent(p);
}

// The outcome of a solve in construction mode: finished, without a contradiction (the driver
// reports one through StopSearch after putting back its last snapshot, which may well be a
// finished grid), and without a clash on the board.
bool SolvedWithoutClash(Program& p) {
  return p.state.GridComplete && !p.state.StopSearch && Consistent(p);
}

// A finish the generator may build on. The uniqueness rule presumes that the grid has a
// single solution, which is precisely what the generator has to make sure of: a finish that
// the rule took part in may have picked one of several solutions, so it proves nothing.
// (Only the full cascade of level IV runs the rule.)
bool FinishedSoundly(Program& p) {
  return SolvedWithoutClash(p) && !p.state.TechniquesUsed[kUniquenessRule];
}

// After a pause of the run (`co_yield WaitHere{}`), in which the player may have done anything:
// true when the run has been asked to stop meanwhile.
bool StopAsked(Program& p) {
  KeepCandidatOff(p);
  return p.state.GeneratorStop;
}

void ShowGivens(Program& p) {
  for (int i = 0; i < kCells; ++i) ShowText(p, i, ValueText(p.grand.ThirdGrid[i].value));
}

void ShowValues(Program& p) {
  for (int i = 0; i < kCells; ++i) ShowText(p, i, ValueText(p.grand.WorkGrid[i].value));
}

void EmptyCellsInRed(Program& p) {
  for (int i = 0; i < kCells; ++i)
    if (!Work(p)[i].value) SetInk(p, i, Ink::Player);
}

// The clock keeps the time the run took on display.
void PauseClock(Program& p) {
  p.screen.setChecked(Ctl::Repos, true);
  ReposClick(p);
}

// One generator run: no second run starts inside it, pencil-mark mode is off for its duration
// (the user is told why), and a stop request is for this run only.
class RunScope {
 public:
  explicit RunScope(Program& p) : p_(p), candidat_(PencilMarkMode(p)) {
    p.state.GeneratorRunning = true;
    p.state.GeneratorStop = false;
    if (candidat_) {
      SetPencilMarkMode(p, false);
      p.screen.showMessage(kMsgCandidatSuspended);
    }
  }
  ~RunScope() {
    if (candidat_) SetPencilMarkMode(p_, true);
    p_.state.GeneratorRunning = false;
    p_.state.GeneratorStop = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  Program& p_;
  bool candidat_;
};

// A run that was asked to stop leaves the givens it had on the board, every generator flag
// back to rest, the tabs usable and the Fabrication tab in construction mode if it is shown.
void EndStoppedRun(Program& p) {
  State& s = p.state;
  Screen& ui = p.screen;
  s.BuildingGivens = false;
  s.AdjustRunning = false;
  s.QuietPlacement = false;
  s.AllTechniques = true;
  s.StopSearch = false;
  const bool tabShown = FrontTab(p) == kTabFabrication;
  s.FabricationShown = tabShown;
  SetConstructionMode(p, tabShown);
  VoirClick(p);
  if (tabShown) SetChoix(p, kChoixSetup);
  ui.setEnabled(Ctl::Menu, true);
  ui.setVisible(Ctl::Attente, false);
}

Outcome StopAdjustRun(Program& p) {
  EndStoppedRun(p);
  return OutcomeOf(p.state, Ending::Stopped);
}

Outcome StopAutoRun(Program& p) {
  EndStoppedRun(p);
  PauseClock(p);
  return OutcomeOf(p.state, Ending::Stopped);
}

}  // namespace

namespace {

// A run of the window's, with generator draws of its own.
StepRun<Outcome> AutoRunOwning(Program& p, GeneratorRandom random) {
  co_return co_await AutoRun(p, random);
}

StepRun<Outcome> AjustageRunOwning(Program& p, GeneratorRandom random) {
  co_return co_await AjustageRun(p, random);
}

}  // namespace

void AutoClick(Program& p) {
  StartLongRun(p, AsLongRun(AutoRunOwning(p, GeneratorRandom(GeneratorRandom::TimeSeed()))));
}

Outcome AutoClick(Program& p, GeneratorRandom& random, const std::function<void()>& between) {
  return RunToEnd(AutoRun(p, random), between);
}

StepRun<Outcome> AutoRun(Program& p, GeneratorRandom& random) {
  if (p.state.GeneratorRunning) co_return OutcomeOf(p.state, Ending::Refused);
  RunScope run(p);
  Screen& ui = p.screen;
  State& s = p.state;

  DepartClick(p);
  ui.setText(Ctl::Attente, kAttenteWait);
  ui.setVisible(Ctl::Attente, true);
  s.BuildingGivens = true;
  s.FabricationShown = false;
  ui.setEnabled(Ctl::Menu, false);

  while (!co_await AttemptFullGrid(p, random)) {
    if (s.GeneratorStop) {
      EffaceClick(p);  // half-drawn random givens are no puzzle
      co_return StopAutoRun(p);
    }
  }

  s.BuildingGivens = false;
  ui.setText(Ctl::Attente, kAttenteRaise);
  if (!co_await RaiseToLevel(p, random)) co_return StopAutoRun(p);

  ui.setText(Ctl::Attente, kAttenteAdjust);
  co_yield WaitHere{};
  if (StopAsked(p)) co_return StopAutoRun(p);
  co_await RemoveUselessGivens(p);
  if (s.GeneratorStop) co_return StopAutoRun(p);

  ui.setText(Ctl::Attente, kAttenteWait);
  VoirClick(p);
  s.FabricationShown = true;
  ui.setEnabled(Ctl::Menu, true);
  EnableCommand(p, Ctl::Ajustage, true);
  EmptyCellsInRed(p);

  ui.setVisible(Ctl::Attente, false);
  BringTabToFront(p, kTabResolution);  // leaving the Fabrication tab ends construction mode
  SetChoix(p, kChoixSolving);
  EnableSolveButtons(p);
  PauseClock(p);
  co_return InfoNow(p);
}

StepRun<bool> AttemptFullGrid(Program& p, GeneratorRandom& random) {
  State& s = p.state;
  Grid& work = Work(p);
  Grid& givens = p.grand.ThirdGrid;

  EffaceClick(p);
  // The clash test of the random givens sees a symbol through the cell's text, which counts
  // only at the value size: every cell, now empty, is set to it.
  for (int i = 0; i < kCells; ++i) SetPrint(p, i, Print::Value);
  co_yield WaitHere{};
  if (StopAsked(p)) co_return false;
  ResetCandidates(p);
  SetConstructionMode(p, true);
  s.StopSearch = false;

  // Random givens. The tries are counted over all the cells: once 20 have been spent, every
  // further cell gets a single one, and a cell whose tries all clash stays empty.
  int tries = 0;
  for (int placement = 0; placement < kRandomPlacements; ++placement) {
    int cell;
    do {
      cell = static_cast<int>(random.Draw31() % kCells);
    } while (work[cell].value);
    for (;;) {
      ++tries;
      ShowText(p, cell, SymbolOf(static_cast<int>(random.Draw31() % 16) + 1));
      if (Consistent(p)) break;
      ShowText(p, cell, "");
      if (tries >= kSymbolTries) break;
    }
    if (!TextOf(p, cell).empty()) {
      MakeGiven(p, cell, TextOf(p, cell)[0]);
    }
  }

  VoirClick(p);
  SolveToEnd(p);
  ShowValues(p);
  if (!Consistent(p) || s.StopSearch) co_return false;
  if (IsGridComplete(p)) co_return true;

  // The cascade is stuck: an unsolved cell at random takes one of its candidates as a given,
  // tried in random order, the cascade going on from where it stood; a candidate that leads
  // to a clash is withdrawn and the grid solved again from the other givens.
  for (;;) {
    // (Only the user's typing during a pause could have filled every cell.)
    if (IsGridComplete(p)) co_return false;
    int cell;
    do {
      cell = random.Draw15() % kCells;
    } while (work[cell].value);
    SymbolText untried;
    for (int j = 0; j < work[cell].candidateCount && j < 16; ++j)
      untried.push_back(work[cell].candidates[j]);
    s.GridComplete = false;
    for (;;) {
      if (untried.empty()) co_return false;
      const std::size_t j = static_cast<std::size_t>(random.Draw15()) % untried.size();
      const char candidate = untried[j];
      untried.erase(j);

      s.StopSearch = false;
      ShowText(p, cell, std::string_view(&candidate, 1));
      DrawBoard(p, false);
      co_yield WaitHere{};
      if (StopAsked(p)) co_return false;
      s.StopSearch = !ValidateEntry(p, cell);
      givens[cell].value = candidate;
      if (IsGridComplete(p) && Consistent(p)) {
        // The texts of the cells the cascade solved still show nothing: the clash test sees
        // their values for certain only once the board is redrawn.
        DrawBoard(p, false);
        co_yield WaitHere{};
        if (StopAsked(p)) co_return false;
        if (Consistent(p)) co_return true;
      }
      if (!s.StopSearch && Consistent(p)) break;  // the candidate stays

      if (untried.empty()) co_return false;
      ClearCell(p, cell);
      ShowText(p, cell, "");
      VoirClick(p);
      s.StopSearch = false;
      SolveToEnd(p);
      s.GridComplete = false;
    }
    ShowGivens(p);
    co_yield WaitHere{};
    if (StopAsked(p)) co_return false;
    if (s.GridComplete && Consistent(p)) co_return true;
  }
}

StepRun<bool> RaiseToLevel(Program& p, GeneratorRandom& random) {
  Screen& ui = p.screen;
  State& s = p.state;
  Grid& work = Work(p);
  Grid& givens = p.grand.ThirdGrid;

  // The solution's symbols that are not givens yet.
  std::array<char, kCells> solution{};
  int left = 0;
  for (int i = 0; i < kCells; ++i) {
    solution[i] = work[i].value != givens[i].value ? work[i].value : '\0';
    if (solution[i]) ++left;
  }

  s.AllTechniques = false;
  const CascadeLimit limit = CurrentLimit(p);
  VoirClick(p);
  SolveToEnd(p);
  if (FinishedSoundly(p)) {
    s.AllTechniques = true;
    co_return true;
  }
  // Whether the uniqueness rule has worked on the grid since it was last solved from its givens.
  bool presumed = s.TechniquesUsed[kUniquenessRule];

  SetChoix(p, kChoixSetup);
  for (;;) {
    // Only a grid the cascade could not finish gets here without its whole solution; with
    // nothing left to add, the level cannot be reached.
    if (left == 0) {
      s.AllTechniques = true;
      co_return false;
    }
    int r;
    do {
      r = random.Draw15() % kCells;
    } while (!solution[r]);
    const char symbol = solution[r];
    Cell& c = work[r];
    givens[r].value = symbol;
    PlaceSymbol(c, symbol);
    ShowText(p, r, std::string_view(&symbol, 1));
    SetInk(p, r, Ink::Given);
    solution[r] = '\0';
    --left;

    auto stopped = [&] {
      SetShade(p, r, Shade::Plain);
      s.AllTechniques = true;
      return false;
    };
    SetShade(p, r, Shade::Cause);
    co_yield WaitHere{};
    if (StopAsked(p)) co_return stopped();

    // The restricted cascade goes on from where the last test left it, with the new given.
    bool done = RunTechniquesToEnd(SolvingOf(p), limit);
    presumed = presumed || s.TechniquesUsed[kUniquenessRule];
    if (done && presumed) {
      // Finished, but on deductions of the uniqueness rule: only a solve from the givens
      // alone that does without the rule counts.
      VoirClick(p);
      SolveToEnd(p);
      done = FinishedSoundly(p);
      presumed = s.TechniquesUsed[kUniquenessRule];
    }
    if (s.FabricationShown) {
      VoirClick(p);
      SetShade(p, r, Shade::Cause);
      ShowGivens(p);
      co_yield WaitHere{};
      if (StopAsked(p)) co_return stopped();
      ui.showMessage("Ajout d'un " + std::string(1, symbol) + AtCell(c) +
                     " pour la mise à niveau.");
      DrawBoard(p, false);
      co_yield WaitHere{};
      if (StopAsked(p)) co_return stopped();
      SolveToEnd(p);
      presumed = s.TechniquesUsed[kUniquenessRule];
      co_yield WaitHere{};
      if (StopAsked(p)) co_return stopped();
    } else {
      DrawBoard(p, false);
      co_yield WaitHere{};
      if (StopAsked(p)) co_return stopped();
    }
    SetShade(p, r, Shade::Plain);
    co_yield WaitHere{};
    if (StopAsked(p)) co_return stopped();
    if (done) break;
  }
  s.AllTechniques = true;
  SetChoix(p, kChoixSolving);
  co_return true;
}

StepRun<bool> RemoveUselessGivens(Program& p) {
  Screen& ui = p.screen;
  State& s = p.state;
  Grid& work = Work(p);
  Grid& givens = p.grand.ThirdGrid;

  VoirClick(p);
  ResetCandidates(p);
  s.QuietPlacement = true;
  s.AllTechniques = ConstructionLevel(p) == kLevelIV;

  for (int i = 0; i < kCells; ++i) {
    if (!givens[i].value) continue;
    SetShade(p, i, Shade::Target);
    co_yield WaitHere{};
    if (StopAsked(p)) {
      SetShade(p, i, Shade::Plain);
      break;
    }
    const char symbol = givens[i].value;
    ClearCell(p, i);
    VoirClick(p);
    s.GridComplete = false;
    SolveToEnd(p);
    if (!FinishedSoundly(p)) {
      // The level needs it: it goes back.
      MakeGiven(p, i, symbol);
      ShowText(p, i, std::string_view(&symbol, 1));
    } else if (s.AdjustRunning) {
      VoirClick(p);
      ShowText(p, i, std::string_view(&symbol, 1));
      SetShade(p, i, Shade::Target);
      ui.showMessage("Je supprime le " + std::string(1, symbol) + AtCell(work[i]) +
                     ",\nil est inutile");
      ShowText(p, i, "");
      SetShade(p, i, Shade::Plain);
      DrawBoard(p, false);
      co_yield WaitHere{};
    }
    SetShade(p, i, Shade::Plain);
    co_yield WaitHere{};
    if (StopAsked(p)) break;
  }

  VoirClick(p);
  s.QuietPlacement = false;
  s.AllTechniques = true;
  co_return true;
}

void AjustageClick(Program& p) {
  StartLongRun(p, AsLongRun(AjustageRunOwning(p, GeneratorRandom(GeneratorRandom::TimeSeed()))));
}

Outcome AjustageClick(Program& p, GeneratorRandom& random, const std::function<void()>& between) {
  return RunToEnd(AjustageRun(p, random), between);
}

StepRun<Outcome> AjustageRun(Program& p, GeneratorRandom& random) {
  if (p.state.GeneratorRunning) co_return OutcomeOf(p.state, Ending::Refused);
  RunScope run(p);
  Screen& ui = p.screen;
  State& s = p.state;
  Grid& givens = p.grand.ThirdGrid;

  std::array<char, kCells> before{};
  for (int i = 0; i < kCells; ++i) before[i] = givens[i].value;
  auto refuse = [&] {
    for (int i = 0; i < kCells; ++i) givens[i].value = before[i];
    s.AllTechniques = true;
    VoirClick(p);
    ui.showMessage(kMsgCannotAdjust);
    return OutcomeOf(s, Ending::Refused);
  };

  // The full cascade, which leaves the solution in WorkGrid. Without a whole solution the
  // level cannot be reached by adding its symbols: the grid is refused before anything is
  // added or announced.
  SolveToEnd(p);
  if (!SolvedWithoutClash(p)) co_return refuse();

  if (!co_await RaiseToLevel(p, random)) {
    if (s.GeneratorStop) co_return StopAdjustRun(p);
    co_return refuse();
  }
  s.AdjustRunning = true;
  co_await RemoveUselessGivens(p);
  s.AdjustRunning = false;
  if (s.GeneratorStop) co_return StopAdjustRun(p);

  EmptyCellsInRed(p);
  ui.setVisible(Ctl::Attente, false);
  BringTabToFront(p, kTabResolution);
  SetChoix(p, kChoixSolving);
  EnableSolveButtons(p);
  DrawBoard(p, false);
  co_return OutcomeOf(s, Ending::Finished);
}

}  // namespace tavelo
