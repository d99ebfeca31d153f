#pragma once

class QApplication;

namespace tavelo::qt {

// The application-wide settings of the window: its names (for the settings file), its style,
// and hints that show at once.
void SetUpApplication(QApplication& app);

// Qt's French translations (package qt6-translations-l10n) for the standard dialogs and
// buttons, and French as the default locale; false when the translations are not installed.
bool LoadQtFrench(QApplication& app);

}  // namespace tavelo::qt
