#pragma once

namespace tavelo::qt {

class CellWidget;
class MainWindow;

// What a screen reader finds in the window: each cell's name and value ("C3 L5, 7, donnée",
// "C3 L5, vide, candidats 1 4 9"), told again when the cell changes, and a name for every
// control that shows a picture or no caption of its own. Also the keys of the controls that
// never take the focus, so that the whole window can be used from the keyboard.
void MakeAccessible(MainWindow& window);

// A cell changed what it shows: a screen reader listening is told.
void CellShownChanged(CellWidget& cell);

}  // namespace tavelo::qt
