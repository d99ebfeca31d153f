#pragma once
#include <memory>

#include "Grid.h"
#include "Preferences.h"
#include "State.h"
#include "view/Background.h"
#include "view/Platform.h"
#include "view/Screen.h"

namespace tavelo {

struct BoardState;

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
                   Background& background = DefaultBackground());
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Grand grand;
  State state;
  Preferences prefs;
  Screen& screen;
  Platform& platform;
  Background& background;
  // The player's game, put aside while the Fabrication tab shows the givens alone: it comes
  // back when the player leaves the tab with the givens unchanged.
  std::unique_ptr<BoardState> gameAside;
  // The solve under way in the window, if any.
  std::unique_ptr<Kept> solve;
  // The generator's, the downloads' runs under way, if any.
  std::unique_ptr<Kept> longRuns;
  // The hints asked for on this board: the one being revealed, the candidates they removed.
  std::unique_ptr<Kept> hints;
};

// Shorthands used throughout the handlers.
inline Grid& Work(Program& p) { return p.grand.WorkGrid; }
inline CellView& ViewOf(Program& p, int cell) { return *p.grand.WorkGrid[cell].view; }
// "Résoudre", "Départ" and "Info grille" go together: enabled while there is a grid to solve.
inline void EnableSolveButtons(Screen& ui, bool enabled = true) {
  ui.setEnabled(Ctl::Go, enabled);
  ui.setEnabled(Ctl::Aller, enabled);
  ui.setEnabled(Ctl::Info, enabled);
}
}  // namespace tavelo
