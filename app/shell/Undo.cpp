#include "Undo.h"

namespace tavelo {

void EnableUndoButtons(Program& p, const History& history) {
  p.screen.setEnabled(Ctl::Annuler, history.canUndo());
  p.screen.setEnabled(Ctl::Retablir, history.canRedo());
}

void AnnulerClick(Program& p, History& history) {
  history.undo(p);
  EnableUndoButtons(p, history);
}

void RetablirClick(Program& p, History& history) {
  history.redo(p);
  EnableUndoButtons(p, history);
}

void RunAsStep(Program& p, History& history, const std::function<void()>& operation) {
  // The step ends however the operation ends.
  struct Ending {
    Program& p;
    History& history;
    ~Ending() {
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
