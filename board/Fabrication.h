#pragma once
#include "model/Program.h"

namespace tavelo {

// The "Fabrication" tab: while it is shown, the button Voir is enabled (construction mode),
// the cascade obeys the level of NivFab and every typed symbol becomes a given.
void TabFabShow(Program& p);
void TabFabHide(Program& p);
void NivFabClick(Program& p);
// Selects a level of NivFab from code; the click handler runs only when the item changes.
void SetNivFab(Program& p, int item);
// "Candidats": the full cascade without guessing, then the board with its candidates.
void BcandidatsClick(Program& p);

// Brings a page of Menu to the front from code: the tab sheets' hide and show events run, the
// page control's change events do not.
void BringTabToFront(Program& p, int page);

}  // namespace tavelo
