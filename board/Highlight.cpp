/*
 * Derives, from the text the cell views show, the marks that decorate the board around a selected
 * cell, and the cell an arrow key reaches.
 */
#include "Highlight.h"

#include "view/CellView.h"
#include "view/Keys.h"

namespace tavelo {

namespace {


}  // namespace

char ShownValue(const Program& p, int cell) {
  const std::string& t = TextOf(p, cell);
  // Only a single character in value print that is a symbol counts; "0" and pencil marks give
  // '\0'.
  if (t.size() != 1 || !ShowsValuePrint(p, cell)) return '\0';
  const char c = UpperSymbol(t[0]);
  return IndexOfSymbol(c) ? c : '\0';
}

bool SmallPrintHolds(const Program& p, int cell, char symbol) {
  if (!symbol || !ShowsSmallPrint(p, cell)) return false;
  for (char c : TextOf(p, cell))
    if (UpperSymbol(c) == symbol) return true;
  return false;
}

BoardMarks ComputeBoardMarks(const Program& p, int selected) {
  BoardMarks marks{};
  // A selected index outside 0..255, such as -1, leaves only the pencil-mark flag.
  const bool any = selected >= 0 && selected < kCells;
  const int row = any ? selected / 16 : -1, column = any ? selected % 16 : -1;
  const char symbol = any ? ShownValue(p, selected) : '\0';
  for (int i = 0; i < kCells; ++i) {
    std::uint8_t m = ShowsPencilMarks(p, i) ? kMarkPencil : 0;
    if (any) {
      const int r = i / 16, k = i % 16;
      if (i == selected) {
        m |= kMarkSelected;
      } else if (r == row || k == column || (r / 4 == row / 4 && k / 4 == column / 4)) {
        m |= kMarkHouse;
      }
      if (symbol && i != selected) {
        if (ShownValue(p, i) == symbol)
          m |= kMarkSameSymbol;
        else if (SmallPrintHolds(p, i, symbol))
          m |= kMarkSymbolInMarks;
      }
    }
    marks[i] = m;
  }
  return marks;
}

int CellAfterArrow(int cell, int key) {
  const int row = cell / 16, column = cell % 16;
  switch (key) {
    // Stops at the edges: Left from cell 16, in column 0, stays on 16.
    case Key::Left: return column > 0 ? cell - 1 : cell;
    case Key::Right: return column < 15 ? cell + 1 : cell;
    case Key::Up: return row > 0 ? cell - 16 : cell;
    case Key::Down: return row < 15 ? cell + 16 : cell;
  }
  return cell;
}

}  // namespace tavelo
