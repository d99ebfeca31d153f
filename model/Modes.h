#pragma once
#include "Program.h"

namespace tavelo {

// The modes the rules depend on. Those the user changes in a control of the window (a radio
// button, a box, a list, a tab) are read back from it here, and nowhere else: a rule asks for
// the mode by its name. Construction mode, which only the logic sets, is a plain value.

// Items of the mode group Choix.
inline constexpr int kChoixSetup = 0;
inline constexpr int kChoixSolving = 1;

// Pencil-mark mode: the box Candidat ("Permet candidat seul (F2)") is ticked, so a lone symbol
// typed into a cell is a pencil mark.
inline bool PencilMarkMode(const Program& p) { return p.screen.checked(Ctl::Candidat); }
inline void SetPencilMarkMode(Program& p, bool on) { p.screen.setChecked(Ctl::Candidat, on); }
// The item of the mode group Choix as it stands (-1 when none is selected).
inline int ModeGroupItem(const Program& p) { return p.screen.itemIndex(Ctl::Choix); }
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
inline int ConstructionLevel(const Program& p) { return p.screen.itemIndex(Ctl::NivFab); }
inline constexpr int kLevelIV = 3;
// "Niveau exact" (NivExact): a grid built must need its level, not only be finished by it.
inline bool ExactLevelWanted(const Program& p) { return p.screen.checked(Ctl::NivExact); }
// The symmetry of the givens a grid built must keep: the item of Symetrie, 0 for none, 1
// central, 2 mirror (-1 when none is selected).
inline int SymmetryItem(const Program& p) { return p.screen.itemIndex(Ctl::Symetrie); }
// Step by step ("Pas à pas", PaP) or direct solving (Direct): two radio buttons, each with
// its own check state, since the logic unticks one before ticking the other.
inline bool StepByStepSelected(const Program& p) { return p.screen.checked(Ctl::PaP); }
inline bool DirectSelected(const Program& p) { return p.screen.checked(Ctl::Direct); }
// The page of Menu in front: kTabResolution, kTabFabrication or kTabDownload.
inline int FrontTab(const Program& p) { return p.screen.itemIndex(Ctl::Menu); }

}  // namespace tavelo
