#pragma once
#include <string>

#include "Program.h"

namespace tavelo {

// The player's records (files/Statistics.h keeps them): the board tells them what help the
// player took on the grid in front of them, and when a grid is finished. Nobody listens while
// Program::records is null (the command line, the tests, the tools).

// What the player asked the program for on the grid on the board.
enum class Help {
  Hint,      // "Indice" (a new deduction), "Placer les évidences"
  Check,     // "Vérifier"
  Undo,      // "Annuler" of a step
  Solution,  // the solution shown, or "Résoudre" run on the board
};

struct PlayRecords {
  virtual ~PlayRecords() = default;
  virtual void helpUsed(Program& p, Help help) = 0;
  // The player's entry finished the grid: what its report adds after "Bravo !" (empty for
  // nothing).
  virtual std::string gridFinished(Program& p) = 0;
  // The board starts again: a new grid, or the grid back to its givens. A grid finished after
  // it is a new game, even on the same givens.
  virtual void boardRestarted(Program& p) = 0;
};

inline void NoteHelp(Program& p, Help help) {
  if (p.records) p.records->helpUsed(p, help);
}
inline void NoteBoardRestarted(Program& p) {
  if (p.records) p.records->boardRestarted(p);
}

}  // namespace tavelo
