#pragma once
#include "model/Program.h"
#include "view/Keys.h"

namespace tavelo {

// Key-down handler of every cell view: F2 toggles pencil-mark mode (and changes no cell),
// Ctrl + a keypad digit
// highlights a symbol, Shift + an arrow moves to the next cell (wrapping at the row ends), a
// plain arrow to the neighbouring cell. The key still reaches the view.
void CellKeyDown(Program& p, int cell, int key, ShiftState shift);

// A click in a cell view: its whole content is selected, so that a symbol typed replaces it as
// after an arrow; in pencil-mark mode the caret goes after the marks, so that a symbol typed is
// one more mark.
void CellClick(Program& p, int cell);

// The player's typing in a cell view (a symbol added, erased, replaced): the board takes the
// text the view now shows; the key-up that follows makes it the cell's value, marks or nothing.
void CellTyped(Program& p, int cell, std::string_view text);

// Key-up handler of every cell view: turns the cell's typed text into its value and checks it.
void CellKeyUp(Program& p, int cell, int key, ShiftState shift);

// Checks the symbol typed into a cell against the rules (and, while a grid is being built,
// against the cell's candidates), and places it: true when placed or not a single symbol,
// false when refused or erased.
bool ValidateEntry(Program& p, int cell);

// Messages of the entry checks.
inline constexpr const char* kMsgOneSymbol = "Un seul chiffre par case.";
inline constexpr const char* kMsgNotCandidate =
    "Ce chiffre ne fait pas parti des candidats possibles";
inline constexpr const char* kMsgNotPossible = "Ce chiffre ne fait pas parti des chiffres possibles";
inline constexpr const char* kMsgClashRegion = "Attention !\n\nCe chiffre est déjà présent dans sa région";
inline constexpr const char* kMsgBravo = "Bravo !";

}  // namespace tavelo
