#pragma once
#include "model/Program.h"

namespace tavelo {

// True when a deduction of the technique whose check box is `box` is to be shown: the user
// chose step-by-step solving, ticked the box, and steps may be shown now. The technique stops
// its run at such a step (see StepRun.h) and looks at the cells again when it goes on: the
// player may have typed meanwhile.
bool StepWanted(const Program& p, Ctl box);

}  // namespace tavelo
