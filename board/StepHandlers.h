#pragma once
// The handlers of the step display's controls: direct or step-by-step solving, "Suite", "Tout
// cocher", "Refaire".

#include "model/Program.h"
#include "solver/Solving.h"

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

// True when a deduction of the technique whose check box is `box` is to be shown: the user
// chose step-by-step solving, ticked the box, and steps may be shown now.
bool StepWanted(const Program& p, Ctl box);
// The check box of a technique on the Techniques panel.
Ctl TechniqueBox(Technique t);
// What the cascade works on in the program: WorkGrid, the state, and the step display's choice
// of the steps shown (step by step, and the technique's box ticked).
Solving SolvingOf(Program& p);

}  // namespace tavelo
