#pragma once
#include <string>

#include "model/Modes.h"

namespace tavelo {

// The hint of a cell view: "C 11  L 6" over "   R 7".
std::string CellHint(int cell);

// Position of a cell view inside the board panel Fond: a 35-pixel grid with 2 more pixels
// between regions.
inline int CellViewLeft(int column) { return 3 + 35 * column + 2 * (column / 4); }
inline int CellViewTop(int row) { return 3 + 35 * row + 2 * (row / 4); }

// "Voir les": highlights in yellow the cells whose value is the selected symbol, and those whose
// pencil marks hold it; item "0" clears every highlight.
void CCChange(Program& p);

// The mode group: item 0 sets up a grid, any other item solves it.
void ChoixClick(Program& p);

// Selects an item of Choix from code; the click handler runs only when the item changes.
void SetChoix(Program& p, int item);

// "Permet candidat seul (F2)" ticked or unticked by the user: pencil-mark mode follows.
void CandidatClick(Program& p);

// "Techniques avancées" ticked or unticked: a preference, kept for the next run.
void AvanceesClick(Program& p);

// Writes WorkGrid onto the 256 views (values large, candidates small when asked). Backgrounds
// are left alone.
void DrawBoard(Program& p, bool showCandidates);

// "Nouvelle grille": clears the board and the grid state. Also the common reset before a
// grid is loaded, downloaded or generated.
void EffaceClick(Program& p);

}  // namespace tavelo
