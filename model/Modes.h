#pragma once
#include "Program.h"
#include "view/CellView.h"

namespace tavelo {

// The modes the rules depend on. Each lives in a control of the window (the user changes it
// there, and the screen interface reads it back), and this is the one place the logic reads
// those controls: a rule asks for the mode by its name.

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
// Construction mode: the button Voir ("Chiffres") is enabled, which the Fabrication tab and a
// generator run do; the cascade then obeys the construction level and the driver never guesses.
inline bool ConstructionMode(const Program& p) { return p.screen.enabled(Ctl::Voir); }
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

// Rules the game defines by what a cell view shows.

// The view shows its text at the value size: a symbol that counts on the board (a pencil mark,
// or the small print of a solution the level did not reach, never clashes).
inline bool ViewShowsValueSize(const CellView& view) { return view.fontSize() == ValueFontSize; }
// The view's symbol is red: placed by the player or the solver, not a given.
inline bool ViewShowsPlayed(const CellView& view) { return view.textColor() == clRed; }
// The view's symbol is black: typed as a given.
inline bool ViewShowsGiven(const CellView& view) { return view.textColor() == clBlack; }

}  // namespace tavelo
