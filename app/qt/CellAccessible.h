#pragma once

namespace tavelo::qt {

class CellWidget;
class MainWindow;

// What a screen reader finds in the window: each cell's name and value ("C3 L5, 7, donnée",
// "C3 L5, vide, candidats 1 4 9"), told again when the cell changes, and a name for every
// control that shows a picture or no caption of its own.
void MakeAccessible(MainWindow& window);

// F6: from the board to the first control of the tab in front that takes the focus, and back
// to the cell the program is at, without tabbing through 256 cells.
void SwitchPane(MainWindow& window);

// A cell changed what it shows: a screen reader listening is told.
void CellShownChanged(CellWidget& cell);

}  // namespace tavelo::qt
