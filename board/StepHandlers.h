#pragma once
// The handlers of the step display's controls: direct or step-by-step solving, "Suite", "Tout
// cocher", "Refaire".

#include "model/Program.h"
#include "solver/StepDisplay.h"

namespace tavelo {

// Click handler of both Direct and PaP: switches between direct and step-by-step solving.
void PaPClick(Program& p);
// "Suite": releases the waiting step.
void SuivantClick(Program& p);
// "Tout cocher": ticks the ten technique boxes.
void Button1Click(Program& p);
// "Refaire": back to the givens, ready to solve again.
void RefaireClick(Program& p);

// Unselects PaP and selects Direct, raising the click events as a user's selection would.
void SelectDirect(Program& p);

}  // namespace tavelo
