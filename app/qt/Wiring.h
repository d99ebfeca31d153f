#pragma once

namespace tavelo {
struct Online;
}

namespace tavelo::qt {

class MainWindow;

// Connects every control of the window to the handler that answers it. The download tab's
// handlers work with `online`, which must live as long as the window.
void Wire(MainWindow& window, Online& online);

}  // namespace tavelo::qt
