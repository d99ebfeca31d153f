#pragma once
#include <functional>

#include "model/History.h"
#include "model/Program.h"

namespace tavelo {

// "Annuler" (its button, Ctrl+Z): the board back to before the last step. Nothing while a run
// is going on. Message boxes and the log are not replayed.
void AnnulerClick(Program& p, History& history);
// "Rétablir" (its button, Ctrl+Y, Ctrl+Shift+Z): the step undone last, made again.
void RetablirClick(Program& p, History& history);

// The two buttons are enabled when there is a step to undo or to redo and no run is going on.
void EnableUndoButtons(Program& p, const History& history);

// Runs an operation that changes the board as one step of the history; the buttons are
// disabled while it runs (it may wait for "Suite", generate, download).
void RunAsStep(Program& p, History& history, const std::function<void()>& operation);

// An entry in a cell: its key pressed, then released.
void EntryKeyDown(Program& p, History& history);
void EntryKeyUp(Program& p, History& history);

}  // namespace tavelo
