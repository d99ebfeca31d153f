#pragma once
#include <memory>

#include "CellLook.h"
#include "Grid.h"
#include "Preferences.h"
#include "State.h"
#include "view/Background.h"
#include "view/Platform.h"
#include "view/Screen.h"

namespace tavelo {

struct BoardState;
struct PlayRecords;

// What a layer above keeps with the program, its kind living with that layer, which alone
// reads it: the solve stopped at a step until "Suite" (board/SolveRun.h), the long runs between
// two stretches (board/LongRun.h), the hint being revealed (board/HintHandlers.cpp).
struct Kept {
  virtual ~Kept() = default;
};

// Everything a handler works on: the grids, the flags, the screen and the machine, and what
// runs beside the window's event loop.
struct Program {
  explicit Program(Screen& screen, Platform& platform = DefaultPlatform(),
                   Background& background = DefaultBackground(),
                   Background& reports = DefaultBackground());
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Grand grand;
  // The modes, as the window started with them and as the user and the logic changed them.
  Modes modes;
  // How the board shows each cell of WorkGrid besides its text (model/CellLook.h).
  BoardLook look;
  // What each cell shows as text, and the links of the chain drawn on its candidates
  // (model/CellLook.h): with the look, the whole picture of the board.
  std::array<std::string, kCells> text;
  std::array<LinkMarks, kCells> links;
  State state;
  Preferences prefs;
  Screen& screen;
  Platform& platform;
  Background& background;
  // The reports of "Info grille", worked out beside the event loop apart from the counts above,
  // so that the count of a grid just opened is not kept waiting behind its report.
  Background& reports;
  // The player's game, put aside while the Fabrication tab shows the givens alone: it comes
  // back when the player leaves the tab with the givens unchanged.
  std::unique_ptr<BoardState> gameAside;
  // The solve under way in the window, if any.
  std::unique_ptr<Kept> solve;
  // The generator's, the downloads' runs under way, if any.
  std::unique_ptr<Kept> longRuns;
  // The hints asked for on this board: the one being revealed, the candidates they removed.
  std::unique_ptr<Kept> hints;
  // The commands available with the board (EnableCommand), as the controls start.
  struct Commands {
    bool go = false, aller = false, info = false, ajustage = false, candidat = false;
  } commands;
  // Who keeps the player's records of finished grids (model/PlayRecords.h); none by default.
  PlayRecords* records = nullptr;
};

// Shorthands used throughout the handlers.
inline Grid& Work(Program& p) { return p.grand.WorkGrid; }
// The cell's control on the board: written by the renderer (model/CellLook.h), given the focus
// and the caret by the entry's handlers; never read for a fact.
inline CellView& ViewOf(Program& p, int cell) { return p.screen.cellView(cell); }
// Whether the commands that come and go with the board are available: "Résoudre" (Go),
// "Départ" (Aller), "Info grille" (Info), "Ajustage" and the box Candidat. The program's facts,
// shown by enabling the controls; undo puts them back with the board.
void EnableCommand(Program& p, Ctl command, bool enabled);
// "Résoudre", "Départ" and "Info grille" go together: enabled while there is a grid to solve.
inline void EnableSolveButtons(Program& p, bool enabled = true) {
  EnableCommand(p, Ctl::Go, enabled);
  EnableCommand(p, Ctl::Aller, enabled);
  EnableCommand(p, Ctl::Info, enabled);
}
// The renderer's shorthands of model/CellLook.h, defined where the program is complete: the
// board is redrawn after each shown step, 256 cells that mostly look as they did.
inline void Repaint(Program& p, int cell, Print print, Ink ink, Shade shade) {
  const CellLook& shown = p.look[cell];
  if (shown.print != print || shown.ink != ink || shown.shade != shade)
    PaintChange(p, cell, print, ink, shade);
}
inline void ShowValue(Program& p, int cell, char symbol, Ink ink) {
  Repaint(p, cell, Print::Value, ink, p.look[cell].shade);
  p.look[cell].marks.clear();
  ShowText(p, cell, std::string_view(&symbol, 1));
}
inline void ShowCandidates(Program& p, int cell, std::string_view text) {
  Repaint(p, cell, Print::Small, Ink::Solver, p.look[cell].shade);
  p.look[cell].marks.clear();
  ShowText(p, cell, text);
}

}  // namespace tavelo
