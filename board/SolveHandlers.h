#pragma once
#include <optional>
// The handlers that solve the board: "Résoudre", "Départ" and "Info grille", and the information
// run on givens alone.

#include <string>
#include <string_view>

#include "model/Program.h"
#include "solver/Driver.h"

namespace tavelo {

// The limit of a solve that starts now: every technique outside construction mode, and in it
// while the state allows them all (AllTechniques); otherwise those of the level of NivFab.
CascadeLimit CurrentLimit(const Program& p);

// "Résoudre" and "Départ": solve the grid, guessing one cell when the cascade is stuck. In
// step-by-step mode the solve waits at its first step shown and the handler returns (Stopped):
// the shell goes on with it once the step is released (see SolveRun.h).
Outcome GoClick(Program& p);
// The same solve, to its end at once, for the handlers and tools that need its outcome now (the
// entry check, the generator, a batch, the command line): a step it would show is passed.
Outcome SolveToEnd(Program& p);

// What "Info grille" says of the givens (256 characters, anything but a symbol for an empty
// cell) loaded alone, on an engine of its own: finished (by the techniques, or with a guess:
// `guessed`), stuck or impossible; the level and the techniques of the last cascade. The
// limit narrows the cascade (every technique by default).
Outcome Grade(std::string_view givens, const CascadeLimit& limit = {});

// "Info grille": a solve without shown steps, on a copy of the board, that reports the
// techniques and the level — or, for a grid the techniques cannot finish, that it needs a guess
// or more. The board stays exactly as it was; the level and techniques go to the state.
// The solve and the rating run beside the event loop (p.reports): the outcome once the report
// is shown, at once with an immediate background; nullopt while it runs. A newer report, or a
// board whose givens changed meanwhile, drops it.
std::optional<Outcome> InfoClick(Program& p);
// The same report worked out on the spot, for the runs that go on from its outcome (the
// generator, the command line).
Outcome InfoNow(Program& p);
// That report for a grid the techniques alone cannot finish.
std::string InfoReport(const Outcome& outcome, int solutionCount);
}  // namespace tavelo
