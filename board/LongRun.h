#pragma once
// The window's long runs: the generator, the search for a grid of an exact level, a download,
// a batch of downloads. Each is a run (StepRun) that pauses now and then (`co_yield
// WaitHere{}`) so that the window can paint, show how far it has got and answer the player
// ("Arrêter", a key typed into nbAppels); the window's own event loop takes it up again for
// the next stretch. Whatever the player does runs between two stretches, never inside one, and
// the run looks again at what it depends on after each pause, as it always did.

#include <functional>
#include <utility>

#include "model/Program.h"
#include "solver/StepRun.h"

namespace tavelo {

// Makes `run` one of the program's long runs and runs it to its first pause. A run started
// while another pauses goes first: the other goes on once this one is over, as a call made
// inside it would have.
void StartLongRun(Program& p, Steps run);
// Some long run pauses and waits for its next stretch.
bool LongRunWaiting(const Program& p);
// One stretch: the latest run goes on to its next pause or to its end.
void GoOnWithLongRun(Program& p);
// What to do once every long run is over: the shell closes the run's step of the history.
void WhenLongRunsEnd(Program& p, std::function<void()> ended);
// The window closes: every run is asked to end (the generator's and the batch's stop flags
// set) and goes on to its end at once; a download under way gives up its request. A run
// showing a box is only asked: it ends when the box has returned and the close comes again.
void EndLongRuns(Program& p);
// The runs are being ended by the close: a run that waits on something outside gives up.
bool LongRunsEnding(const Program& p);

// A run of any outcome, as a long run of the window's.
template <typename T>
Steps AsLongRun(StepRun<T> run) {
  co_await std::move(run);
  co_return true;
}

}  // namespace tavelo
