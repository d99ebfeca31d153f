#pragma once
#include "Program.h"

namespace tavelo {

// The modes the rules depend on, as plain values of the program (Program::modes): a rule asks
// for a mode by its name here and never reads a control. Each is shown by a control of the
// window; the logic changes a mode through its setter, which shows it there, and a change the
// user makes in the control is taken in by the handler of its event (TakeModeFromControl).

// Items of the mode group Choix.
inline constexpr int kChoixSetup = 0;
inline constexpr int kChoixSolving = 1;

// The user's change of a mode's control (a click on a radio button or a box, a choice in a
// list, a tab brought to the front) taken into the program: the handler of that control's
// event calls it first. The logic changes a mode with the setters below, which show it.
void TakeModeFromControl(Program& p, Ctl control);
// Every mode as the controls show it: the modes a program starts with (the window calls it
// again once it has put its controls in their design state).
void TakeModesFromControls(Program& p);

// Pencil-mark mode: the box Candidat ("Permet candidat seul (F2)") is ticked, so a lone symbol
// typed into a cell is a pencil mark.
inline bool PencilMarkMode(const Program& p) { return p.modes.pencilMarks; }
inline void SetPencilMarkMode(Program& p, bool on) {
  p.modes.pencilMarks = on;
  p.screen.setChecked(Ctl::Candidat, on);
}
// The item of the mode group Choix as it stands (-1 when none is selected).
inline int ModeGroupItem(const Program& p) { return p.modes.choix; }
// Selects the item without running ChoixClick (board/BoardView.h: SetChoix runs it).
inline void SetModeGroupItem(Program& p, int item) {
  p.modes.choix = item;
  p.screen.setItemIndex(Ctl::Choix, item);
}
// Setting up a grid (symbols typed are black givens) or solving it (any other item: symbols
// typed are the player's, in red).
inline bool SolvingMode(const Program& p) { return ModeGroupItem(p) != kChoixSetup; }
inline bool SetupMode(const Program& p) { return !SolvingMode(p); }
// Construction mode: the Fabrication tab and a generator run are building a grid; the cascade
// then obeys the construction level and the driver never guesses. The button Voir
// ("Chiffres") is enabled exactly then.
inline bool ConstructionMode(const Program& p) {
  return p.state.Construction;
}
inline void SetConstructionMode(Program& p, bool on) {
  p.state.Construction = on;
  p.screen.setEnabled(Ctl::Voir, on);
}
// The construction level: the item of NivFab, 0 for "Niveau I" to 3 for "Niveau IV", -1 when
// none is selected.
inline int ConstructionLevel(const Program& p) { return p.modes.level; }
inline void SetConstructionLevel(Program& p, int item) {
  p.modes.level = item;
  p.screen.setItemIndex(Ctl::NivFab, item);
}
inline constexpr int kLevelIV = 3;
// "Niveau exact" (NivExact): a grid built must need its level, not only be finished by it.
inline bool ExactLevelWanted(const Program& p) { return p.modes.exactLevel; }
inline void SetExactLevelWanted(Program& p, bool on) {
  p.modes.exactLevel = on;
  p.screen.setChecked(Ctl::NivExact, on);
}
// The symmetry of the givens a grid built must keep: the item of Symetrie, 0 for none, 1
// central, 2 mirror (-1 when none is selected).
inline int SymmetryItem(const Program& p) { return p.modes.symmetry; }
inline void SetSymmetryItem(Program& p, int item) {
  p.modes.symmetry = item;
  p.screen.setItemIndex(Ctl::Symetrie, item);
}
// Step by step ("Pas à pas", PaP) or direct solving (Direct): two radio buttons, each with
// its own check state, since the logic unticks one before ticking the other.
inline bool StepByStepSelected(const Program& p) { return p.modes.stepByStep; }
inline bool DirectSelected(const Program& p) { return p.modes.direct; }
inline void SetStepByStepChecked(Program& p, bool on) {
  p.modes.stepByStep = on;
  p.screen.setChecked(Ctl::PaP, on);
}
inline void SetDirectChecked(Program& p, bool on) {
  p.modes.direct = on;
  p.screen.setChecked(Ctl::Direct, on);
}
// The page of Menu in front: kTabResolution, kTabFabrication or kTabDownload.
inline int FrontTab(const Program& p) { return p.modes.tab; }
inline void SetFrontTab(Program& p, int page) {
  p.modes.tab = page;
  p.screen.setItemIndex(Ctl::Menu, page);
}

}  // namespace tavelo
