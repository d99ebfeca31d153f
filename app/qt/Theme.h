#pragma once
#include <QColor>

#include "view/Colours.h"

namespace tavelo::qt {

// What the window paints for the logic's colours and for its own marks. The light theme shows
// the logic's colours as they are; the dark theme maps each to one that keeps its meaning
// (a given stays the strongest text, a step's cells stay the ones that stand out).
struct BoardPalette {
  QColor border;          // the thin line around every cell
  QColor selection;       // behind the selected text of a cell being edited
  QColor selectionText;
  QColor caret;
  QColor selectedFrame;   // around the selected cell
  QColor houseTint;       // over the row, column and region of the selected cell
  QColor sameSymbol;      // over the other cells that hold the selected symbol
  QColor symbolInMarks;   // over the cells whose candidates or pencil marks hold it
  QColor pencilMark;      // the player's pencil marks
};

// The colour painted for a colour the logic set (a cell's text or background).
QColor Shown(Rgb logicColour);
// The colours of the window's own marks, in the current theme.
const BoardPalette& Palette();
bool DarkTheme();
void SetDarkTheme(bool dark);

}  // namespace tavelo::qt
