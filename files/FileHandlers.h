#pragma once
#include "GridFile.h"
#include "board/BoardView.h"  // EffaceClick, the reset that loading begins with
#include "model/Program.h"

namespace tavelo {

// "Charger une grille": asks for a file, refuses anything that is not a grid (the grid on the
// board then stays as it was), loads it and ends with the information run. A ".tvl16" file is
// a grid file; any other may hold a grid, or a collection, in any notation (GridTransfer.h).
void OuvreClick(Program& p);
// Opens a given file as "Charger une grille" does after its dialog: a game's file brings its
// game back; a plain grid (or one whose game section is damaged) opens as a new puzzle.
void OpenGridFile(Program& p, const std::string& path);

// "Enregistrer l'état de la grille": writes every value of the board, found or given, as the
// plain format has it, followed by the game's section (givens, player's symbols, pencil marks,
// modes, clock), which "Charger une grille" reads back.
void SauveClick(Program& p);

// Makes the cells the current puzzle, every symbol a given, as the opening of a file does up to
// (not including) its information run: reset, givens, candidates, board, solving mode.
void LoadGrid(Program& p, const GridSymbols& cells);

// The values of WorkGrid, as a file stores them.
GridSymbols CurrentGrid(const Program& p);

}  // namespace tavelo
