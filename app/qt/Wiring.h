#pragma once

namespace tavelo::qt {

class MainWindow;

// Connects every control of the window to the handler that answers it.
void Wire(MainWindow& window);

}  // namespace tavelo::qt
