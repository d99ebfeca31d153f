#pragma once
// The solve in the window: a run of the solver (StepRun) that the program owns while it waits
// at a step. Showing a step means writing its line, colouring its cells and going back to the
// window's own event loop; "Suite" (or anything else that releases the step) lets the shell go
// on with the run after the handler that released it. Nothing of the run executes inside
// another handler, and a solve abandoned is simply dropped.

#include <functional>

#include "model/Program.h"
#include "solver/Driver.h"
#include "solver/StepRun.h"

namespace tavelo {

// Runs `run` as the program's solve until it waits at a step or ends: the outcome when it
// ended, Stopped while it waits (its end is then told to WhenSolveEnds).
Outcome StartSolve(Program& p, StepRun<Outcome> run);

// A solve waits at a step.
bool SolveWaiting(const Program& p);
// What to do once the waiting solve ends (or is abandoned): the shell closes the solve's step
// of the history there.
void WhenSolveEnds(Program& p, std::function<void()> ended);
// After each handler in the window: a waiting solve that was released ("Suite", "Résolution
// directe") goes on to its next step or to its end. Its outcome when it ended, Stopped while
// it waits again or when there was nothing to go on with.
Outcome GoOnWithSolve(Program& p);
// Ends the solve under way, if any: its step's colours go, the step flags are as before it,
// and the solve's buttons are as at the end of a solve (the caller's reset sets them further:
// "Nouvelle grille" disables them). The handlers that reset the board, change the tab or close
// the window call it first. A solve showing a box at that moment ends when the box returns.
void AbandonSolves(Program& p);
// The solve under way was abandoned while it showed a box: it ends without touching anything.
bool SolveDropped(const Program& p);

}  // namespace tavelo
