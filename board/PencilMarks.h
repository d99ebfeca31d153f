#pragma once
#include <array>
#include <string>

#include "model/Program.h"

namespace tavelo {

// A cell shows its own symbol: a value in large print.
bool ShowsSymbol(const Program& p, int cell);

// "Remplir les candidats": every cell that shows no symbol gets as pencil marks the symbols its
// row, column and region leave, in place of what it showed. Nothing while a solve, a step
// waiting for "Suite" or a generation is under way, nor on the Fabrication tab (which refuses
// pencil marks): false then.
bool FillPencilMarks(Program& p);

// The symbol the player just placed in the cell goes out of the pencil marks of its row, column
// and region, when the preferences ask for it (p.prefs.autoClean).
void CleanPencilMarksAfterEntry(Program& p, int cell);

// How many of each symbol (1 to G, in that order) the board still lacks: 16 less the cells
// that show it in large print.
std::array<int, 16> SymbolsLeft(const Program& p);

// What a screen reader says of a cell: "C3 L5, 7, donnée", "C3 L5, 7, jouée",
// "C3 L5, vide, candidats 1 4 9", "C3 L5, vide"; its name is the part before the content.
std::string CellName(int cell);
std::string CellContentText(const Program& p, int cell);
std::string CellSpokenText(const Program& p, int cell);

}  // namespace tavelo
