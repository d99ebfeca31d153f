#pragma once
#include <QColor>
#include <QPalette>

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
  QColor linkOn;          // behind a candidate a hint's chain makes true
  QColor linkOff;         // behind a candidate it makes false
  QColor linkText;        // such a candidate, over either
};

// The window's own colours around the board.
struct WindowColours {
  QColor form;       // behind everything (the window itself)
  QColor strip;      // the strips of the left panel (speed buttons, clock)
  QColor frame;      // the left panel and the board's frame
  QColor panel;      // the panels and tabs of the left panel
  QColor log;        // behind the log
  QColor logText;
  QColor labels;     // C1-C16 and L1-L16 around the board
  QColor link;       // "KWZ"
  QColor notice;     // the hint's line, on `panel`
  QColor waiting;    // "Veuillez patienter SVP...", on `frame`
};

// The colour painted for a colour the logic set (a cell's text or background).
QColor Shown(Rgb logicColour);
// The colours of the window's own marks, in the current theme.
const BoardPalette& Palette();
const WindowColours& Colours();
// The palette of Qt's own parts of the controls (buttons, edits, lists, boxes) in the dark
// theme.
QPalette DarkControlsPalette();
// The WCAG contrast ratio of two opaque colours (1 to 21).
double ContrastRatio(const QColor& a, const QColor& b);
bool DarkTheme();
void SetDarkTheme(bool dark);

}  // namespace tavelo::qt
