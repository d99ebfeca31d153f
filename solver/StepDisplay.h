#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "model/Program.h"
#include "solver/Step.h"

namespace tavelo {

// True when a deduction of the technique whose check box is `box` is to be shown: the user
// chose step-by-step solving, ticked the box, and steps may be shown now.
bool StepWanted(const Program& p, Ctl box);

// Shows one deduction before it is made: appends the line to Memo, colours the causes yellow
// and the targets aqua, redraws the board with candidates, waits for "Suite", then puts the
// coloured cells back to cream.
void ShowStep(Program& p, std::string_view line, std::span<const int> causes,
              std::span<const int> targets);
void ShowStep(Program& p, std::string_view line, std::initializer_list<int> causes,
              std::initializer_list<int> targets);
// The same for a step of the cascade given as its record: its line is Describe's, and whoever
// listens to the program's steps reads the record first.
void ShowStep(Program& p, const Step& step);

// While it lives, every step of the cascade shown on the program is handed to `heard` as its
// record, before its line is written (the hint reads the cascade this way).
class StepListener {
 public:
  StepListener(const Program& p, std::function<void(const Step&)> heard);
  ~StepListener();
  StepListener(const StepListener&) = delete;
  StepListener& operator=(const StepListener&) = delete;

 private:
  friend void ShowStep(Program&, const Step&);
  const Program& program_;
  std::function<void(const Step&)> heard_;
  StepListener* outer_;
};

// While HoldStep is set, let events run (the user's "Suite" clears it); then set it again so
// that the next shown step waits too. A solve abandoned meanwhile unwinds from here.
void WaitForSuite(Program& p);

// Thrown from a pause of a solve that was abandoned, and caught by the solve's own GoClick:
// nothing of the abandoned run may touch the board after the handler that reset it.
struct SolveAbandoned {};
// Ends every solve under way at its next pause (a step waiting for "Suite" is released at
// once) and gives the solve's buttons back: the handlers that reset the board or close the
// window call it first. Nothing when no solve runs.
void AbandonSolves(Program& p);
// After a pause inside a solve: unwinds it if it was abandoned meanwhile.
void LeaveIfAbandoned(Program& p);

// Writes WorkGrid onto the 256 views (values large, candidates small when asked), then lets
// pending events run once. Backgrounds are left alone.
void RefreshBoard(Program& p, bool showCandidates);

}  // namespace tavelo
