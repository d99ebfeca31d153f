#include "board/BoardView.h"
#include "SolveRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <utility>

#include "model/GridOperations.h"
#include "board/StepHandlers.h"

namespace tavelo {

namespace {

struct SolveUnderWay : Kept {
  explicit SolveUnderWay(StepRun<Outcome> r) : run(std::move(r)) {}
  StepRun<Outcome> run;
  // The step flags before the solve, given back when it is abandoned.
  bool stepModeBefore = false;
  bool holdBefore = false;
  // The step shown now (in the run's frame while it waits), and whether it put chain links on
  // the candidates.
  const Step* shown = nullptr;
  bool links = false;
  // The run executes now (a box of it may be open): an abandon then waits for it to return.
  bool executing = false;
  bool dropped = false;
  std::function<void()> ended;
};

SolveUnderWay* Current(const Program& p) { return static_cast<SolveUnderWay*>(p.solve.get()); }

// The cells a step colours as targets: its targets, and for a step past the ten also the cells
// it places in or removes from.
template <typename Colour>
void ForEachTarget(const Step& step, Colour colour) {
  for (int t : step.targets) colour(t);
  if (step.cascade >= 0) return;
  for (const Candidate& c : step.placements) colour(c.cell);
  for (const Candidate& c : step.removals) colour(c.cell);
}

// The step as the board shows it before it is made: its line, the causes yellow, the targets
// aqua (with a step past the ten, its chains' links on their candidates), the board with its
// candidates.
void Show(Program& p, SolveUnderWay& solve, const Step& step) {
  solve.shown = &step;
  if (step.cascade < 0) {
    BoardLinks links{};
    for (const Chain& chain : step.chains)
      for (const Link& link : chain.links)
        for (int cell : link.cells) (link.on ? links[cell].on : links[cell].off) |= 1u << link.symbol;
    ShowChainLinks(p, links);
    solve.links = true;
  }
  p.screen.appendLog(Describe(step));
  ForEachTarget(step, [&](int t) { SetShade(p, t, Shade::Target); });
  for (int c : step.causes) SetShade(p, c, Shade::Cause);
  DrawBoard(p, true);
}

// The step's colours and links go, whether it is followed or abandoned (before its run goes on
// or goes: the step lives in its frame).
void Unshow(Program& p, SolveUnderWay& solve) {
  if (solve.links) {
    ClearChainLinks(p);
    solve.links = false;
  }
  if (const Step* step = std::exchange(solve.shown, nullptr)) {
    for (int c : step->causes) SetShade(p, c, Shade::Plain);
    ForEachTarget(*step, [&](int t) { SetShade(p, t, Shade::Plain); });
  }
}

// The solve is over: the program lets it go, then whoever waited for its end hears of it.
Outcome Finish(Program& p, Outcome outcome) {
  std::function<void()> ended = std::move(Current(p)->ended);
  p.solve.reset();
  if (ended) ended();
  return outcome;
}

// Goes on until the run waits at a step for "Suite", or ends. A step released before it is
// shown (HoldStep already off) is passed at once, and the next one waits again.
Outcome Drive(Program& p) {
  SolveUnderWay& solve = *Current(p);
  State& s = p.state;
  for (;;) {
    bool stopped;
    solve.executing = true;
    try {
      stopped = solve.run.resume();
    } catch (...) {
      solve.executing = false;
      Finish(p, OutcomeOf(s, Ending::Stopped));
      throw;
    }
    solve.executing = false;
    if (solve.dropped) {
      s.StepModeOn = solve.stepModeBefore;
      s.HoldStep = solve.holdBefore;
      return Finish(p, OutcomeOf(s, Ending::Stopped));
    }
    if (!stopped) return Finish(p, solve.run.result());
    if (const Step* step = solve.run.step()) Show(p, solve, *step);
    if (s.HoldStep) return OutcomeOf(s, Ending::Stopped);
    s.HoldStep = true;
    Unshow(p, solve);
  }
}

}  // namespace

Outcome StartSolve(Program& p, StepRun<Outcome> run) {
  if (p.solve) return RunToEnd(std::move(run));  // one waits already: this one shows nothing
  auto solve = std::make_unique<SolveUnderWay>(std::move(run));
  solve->stepModeBefore = p.state.StepModeOn;
  solve->holdBefore = p.state.HoldStep;
  p.solve = std::move(solve);
  return Drive(p);
}

bool SolveWaiting(const Program& p) {
  const SolveUnderWay* solve = Current(p);
  return solve && !solve->executing;
}

void WhenSolveEnds(Program& p, std::function<void()> ended) {
  if (SolveUnderWay* solve = Current(p)) solve->ended = std::move(ended);
}

Outcome GoOnWithSolve(Program& p) {
  SolveUnderWay* solve = Current(p);
  if (!solve || solve->executing || p.state.HoldStep) return OutcomeOf(p.state, Ending::Stopped);
  p.state.HoldStep = true;
  Unshow(p, *solve);
  return Drive(p);
}

void AbandonSolves(Program& p) {
  SolveUnderWay* solve = Current(p);
  if (!solve || solve->dropped) return;
  // The solve is over for the user at once: its buttons are as at the end of a solve.
  Screen& ui = p.screen;
  ui.setEnabled(Ctl::Suivant, false);
  EnableSolveButtons(p);
  solve->dropped = true;
  if (solve->executing) return;  // it ends when its box returns
  Unshow(p, *solve);
  p.state.StepModeOn = solve->stepModeBefore;
  p.state.HoldStep = solve->holdBefore;
  Finish(p, OutcomeOf(p.state, Ending::Stopped));
}

bool SolveDropped(const Program& p) {
  const SolveUnderWay* solve = Current(p);
  return solve && solve->dropped;
}

}  // namespace tavelo
