#include "StepHandlers.h"

#include "model/GridOperations.h"
#include "model/Modes.h"
#include "model/PlayRecords.h"
#include "solver/Techniques.h"
#include "board/SolveRun.h"

namespace tavelo {

void PaPClick(Program& p) {
  TakeModeFromControl(p, Ctl::PaP);
  Screen& ui = p.screen;
  const bool stepByStep = StepByStepSelected(p);
  if (ui.height(Ctl::Form) == kFormHeightDirect && stepByStep) {
    ui.setHeight(Ctl::Form, kFormHeightSteps);
    ui.setHeight(Ctl::Memo, kMemoHeightSteps);
  } else {
    ui.setHeight(Ctl::Form, kFormHeightDirect);
    ui.setHeight(Ctl::Memo, 0);
  }
  State& s = p.state;
  if (stepByStep) {
    s.StepDisplayOn = true;
    ui.setHeight(Ctl::Techniques, kTechniquesHeight);
    s.StepModeOn = true;
    s.HoldStep = true;
  } else {
    s.StepDisplayOn = false;
    ui.setHeight(Ctl::Techniques, 0);
    s.StepModeOn = false;
    s.HoldStep = false;
  }
}

void SuivantClick(Program& p) { p.state.HoldStep = false; }

void Button1Click(Program& p) {
  for (const TechniqueRow& t : kTechniques) p.screen.setChecked(TechniqueBox(t.id), true);
}

void RefaireClick(Program& p) {
  AbandonSolves(p);
  for (int i = 0; i < kCells; ++i) {
    Cell& c = p.grand.WorkGrid[i];
    if (ShowsPlayed(p, i) || !c.value) {
      // A symbol placed by the user or the solver, or an empty cell: open it again (its
      // candidate list is rebuilt by the next solve).
      ClearCell(p, i);
      c.candidateString = SymbolAlphabet;
      ShowText(p, i, "");
    } else {
      PlaceSymbol(c, c.value);
    }
    SetShade(p, i, Shade::Plain);
  }
  p.screen.setItemIndex(Ctl::CC, 0);
  EnableSolveButtons(p);
  p.screen.clearLog();
  NoteBoardRestarted(p);
}

bool StepWanted(const Program& p, Ctl box) {
  return p.state.StepDisplayOn && p.screen.checked(box) && p.state.StepModeOn;
}

Ctl TechniqueBox(Technique t) {
  switch (t) {
    case kSimpleElimination: return Ctl::Elimination;
    case kIsolatedCandidates: return Ctl::CandidatIsole;
    case kNakedPairs: return Ctl::Jumaux;
    case kAlignedPairs: return Ctl::Alignement;
    case kHiddenPairs: return Ctl::JumauxCaches;
    case kNakedTriples: return Ctl::Triplets;
    case kHiddenTriples: return Ctl::TripletsCaches;
    case kUniquenessRule: return Ctl::Unicite;
    case kNakedQuadruplets: return Ctl::Quadruplets;
    case kHiddenQuadruplets: return Ctl::Quadrupletscaches;
  }
  return Ctl::Elimination;
}

Solving SolvingOf(Program& p) {
  // Steps can be shown only while step by step is on; it cannot come on during a run, which
  // would have to stop at a step first for the player to choose it. A run begun without it asks
  // nobody.
  Solving solving{Work(p), p.state};
  solving.showText = [](void* program, int cell, std::string_view text) {
    ShowText(*static_cast<Program*>(program), cell, text);
  };
  solving.board = &p;
  if (!p.state.StepDisplayOn || !p.state.StepModeOn) return solving;
  solving.wanted = [](const void* program, Technique t) {
    return StepWanted(*static_cast<const Program*>(program), TechniqueBox(t));
  };
  solving.chooser = &p;
  return solving;
}

void SelectDirect(Program& p) {
  SetStepByStepChecked(p, false);
  PaPClick(p);
  if (!DirectSelected(p)) {
    SetDirectChecked(p, true);
    PaPClick(p);
  }
}

}  // namespace tavelo
