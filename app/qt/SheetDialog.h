#pragma once
#include "view/Sheet.h"

class QWidget;

namespace tavelo::qt {

// A sheet of figures (the statistics) in a dialog over the window, its tables drawn as tables,
// until the player closes it ("Fermer", Escape).
void ShowSheetDialog(QWidget& window, const Sheet& sheet);

}  // namespace tavelo::qt
