#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Program.h"

namespace tavelo {

// What one cell of a grid holds besides its fixed place on the board (peers, row, column,
// view): enough to put the cell back exactly, stale candidates beyond the count included,
// since opening a cell again brings them back into use.
struct CellFacts {
  char value = 0;
  std::array<char, 16> candidates{};
  std::int32_t candidateCount = 16;
  SymbolText candidateString;

  friend bool operator==(const CellFacts&, const CellFacts&) = default;
};

// What the board shows of a cell: its text and its look. Texts up to 16 characters (all the
// board ever holds) stay inline; a longer one goes to BoardState::longTexts, so that taking a
// board costs no allocation.
struct ViewFacts {
  std::array<char, 16> text{};
  std::uint8_t textSize = 0;
  bool longText = false;  // the text is in longTexts
  CellLook look;

  friend bool operator==(const ViewFacts&, const ViewFacts&) = default;
};

// The whole game board as one value: the three grids, what the 256 cells show (their texts and
// looks, the player's pencil marks among them), the cell the keyboard moves from, and the
// controls of the game — the mode group Choix, the pencil-mark box Candidat (ticked and
// enabled) and the highlight list CC. Undo, a saved game and a hint computed on a copy take one
// and put it back.
struct BoardState {
  std::array<CellFacts, kCells> work{};
  std::array<CellFacts, kCells> snapshot{};
  std::array<CellFacts, kCells> givens{};
  std::array<ViewFacts, kCells> views{};
  std::vector<std::pair<int, std::string>> longTexts;  // (cell, text), by cell
  std::int32_t currentCell = 0;
  std::int32_t choix = 0;  // item of Choix
  bool candidat = false;   // Candidat ticked
  bool candidatEnabled = false;
  std::int32_t cc = 0;  // item of CC

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

// The text a view of the board shows.
std::string_view ViewText(const BoardState& state, int cell);
// The board holds the same givens as the program's grid.
bool SameGivens(const BoardState& state, const Program& p);

// Takes the board as it stands; of the screen, only the texts and the game's controls are read.
BoardState Capture(const Program& p);
// Into an existing value, reusing its storage (the cheap form for a stack of undo entries).
void Capture(const Program& p, BoardState& into);

// Puts the board back: the grids, CurrentCell, the looks, and through the screen interface the
// views and the three controls, so that the window repaints what changed. Only what differs is
// written, and no handler runs (setting a control from the logic never raises one). Keyboard focus
// is left where it is.
void Restore(Program& p, const BoardState& state);

}  // namespace tavelo
