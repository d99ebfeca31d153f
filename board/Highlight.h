#pragma once
#include <array>
#include <cstdint>

#include "model/Program.h"

namespace tavelo {

// What the board marks over a cell around the selected one. The window paints these over the
// colours the logic set; they are never written into a view's own colours.
enum CellMark : std::uint8_t {
  kMarkSelected = 1,       // the selected cell
  kMarkHouse = 2,          // in the row, column or region of the selected cell
  kMarkSameSymbol = 4,     // holds, as its value, the symbol the selected cell holds
  kMarkSymbolInMarks = 8,  // its candidates or pencil marks hold that symbol
  kMarkPencil = 16,        // its small print is the player's pencil marks, not candidates
};
using BoardMarks = std::array<std::uint8_t, kCells>;

// The symbol a cell shows as a value, upper case; '\0' for none.
char ShownValue(const Program& p, int cell);

// Whether a cell's small print (candidates or pencil marks, either case) holds the symbol.
bool SmallPrintHolds(const Program& p, int cell, char symbol);

// The marks of every cell with `selected` the selected cell (-1: none, only the pencil marks).
BoardMarks ComputeBoardMarks(const Program& p, int selected);

// The cell a plain arrow key moves to from `cell`, staying on the board (no wrapping).
int CellAfterArrow(int cell, int key);

}  // namespace tavelo
