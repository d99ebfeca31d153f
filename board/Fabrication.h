#pragma once
#include "model/Program.h"

namespace tavelo {

// The "Fabrication" tab: while it is shown, the button Voir is enabled (construction mode),
// the cascade obeys the level of NivFab and every typed symbol becomes a given.
void TabFabShow(Program& p);
void TabFabHide(Program& p);
void NivFabClick(Program& p);
// "Niveau exact" ticked or unticked, a symmetry chosen: the next grid built keeps them.
void NivExactClick(Program& p);
void SymetrieChange(Program& p);
// Selects a level of NivFab from code; the click handler runs only when the item changes.
void SetNivFab(Program& p, int item);
// "Candidats": the full cascade without guessing, then the board with its candidates.
void BcandidatsClick(Program& p);

// The player's game while the Fabrication tab is shown: put aside when the player shows the
// tab, given back when the player leaves it with the givens as they were (the board then is
// exactly as it was left); otherwise the tab built a new puzzle and the board shows its givens.
// A switch made by the program (after a load, a generation) drops it: the board is new.
void PutGameAside(Program& p);
void GiveGameBack(Program& p, std::unique_ptr<BoardState> aside);

// Brings a page of Menu to the front from code: the tab sheets' hide and show events run, the
// page control's change events do not.
void BringTabToFront(Program& p, int page);

}  // namespace tavelo
