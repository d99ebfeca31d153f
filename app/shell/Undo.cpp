#include "Undo.h"

#include "board/HintHandlers.h"
#include "board/LongRun.h"
#include "board/SolveRun.h"
#include "model/PlayRecords.h"

namespace tavelo {

void EnableUndoButtons(Program& p, const History& history) {
  const bool hint = HintShowing(p) && !history.running();
  p.screen.setEnabled(Ctl::Annuler, history.canUndo() || hint);
  p.screen.setEnabled(Ctl::Retablir, history.canRedo());
}

void AnnulerClick(Program& p, History& history) {
  // A hint on the board is what the player did last: undo takes it away first, and only
  // that. Its colours are no step of the history, and once the board has moved they would
  // point at a position that is no more.
  if (HintShowing(p) && !history.running()) {
    ForgetHint(p);
  } else if (history.undo(p)) {
    NoteHelp(p, Help::Undo);
  }
  EnableUndoButtons(p, history);
}

void RetablirClick(Program& p, History& history) {
  if (history.canRedo()) ForgetHint(p);
  history.redo(p);
  EnableUndoButtons(p, history);
}

void RunAsStep(Program& p, History& history, const std::function<void()>& operation) {
  // The step ends however the operation ends; an operation that leaves a solve waiting at a
  // step ("Résoudre" step by step) ends its step with the solve, so that the whole solve, with
  // what the player typed during its pauses, is undone at once; one that starts a long run (the
  // generator, a download) ends it with the run, so that the new grid is undone in one step.
  struct Ending {
    Program& p;
    History& history;
    bool solveWaitedBefore = SolveWaiting(p);
    bool longRunBefore = LongRunWaiting(p);
    ~Ending() {
      auto end = [&p = p, &history = history] {
        history.end(p);
        EnableUndoButtons(p, history);
      };
      if (!solveWaitedBefore && SolveWaiting(p)) {
        WhenSolveEnds(p, end);
        return;
      }
      if (!longRunBefore && LongRunWaiting(p)) {
        WhenLongRunsEnd(p, end);
        return;
      }
      history.end(p);
      EnableUndoButtons(p, history);
    }
  };
  history.begin(p);
  Ending ending{p, history};
  EnableUndoButtons(p, history);
  operation();
}

void EntryKeyDown(Program& p, History& history) {
  history.beginEntry(p);
}

void EntryKeyUp(Program& p, History& history) {
  history.endEntry(p);
  EnableUndoButtons(p, history);
}

}  // namespace tavelo
