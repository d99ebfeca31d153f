#pragma once

class QApplication;

namespace tavelo::qt {

// The application-wide settings of the window: its names (for the settings file), its style,
// and hints that show at once.
void SetUpApplication(QApplication& app);

}  // namespace tavelo::qt
