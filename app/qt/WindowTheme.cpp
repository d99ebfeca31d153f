// The theme applied to the window: the panels, the log and the notices in its colours, Qt's
// controls in a palette that goes with them.

#include "MainWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleHints>

namespace tavelo::qt {

bool MainWindow::desktopIsDark() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
  if (scheme != Qt::ColorScheme::Unknown) return scheme == Qt::ColorScheme::Dark;
#endif
  // Without a scheme from Qt, the desktop's palette tells: light text on a dark window.
  return desktopPalette_.color(QPalette::Window).lightness() <
         desktopPalette_.color(QPalette::WindowText).lightness();
}

void MainWindow::applyTheme(Preferences::Theme theme) {
  theme_ = theme;
  const bool dark = theme == Preferences::Theme::Dark ||
                    (theme == Preferences::Theme::System && desktopIsDark());
  // The window was built light: nothing to change while it stays so.
  if (dark == DarkTheme()) return;
  SetDarkTheme(dark);
  // Qt's own parts of the controls: the desktop's palette while it is light (the window as it
  // always was), a light one of Qt's own when the desktop is dark but the light theme chosen.
  QPalette controls = desktopPalette_;
  if (dark) {
    controls = DarkControlsPalette();
  } else if (desktopIsDark()) {
    controls = style()->standardPalette();
  }
  QApplication::setPalette(controls);
  const WindowColours& colours = Colours();
  auto set = [](QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
  };
  for (const auto& [w, colour] : themed_) set(w, QPalette::Window, colours.*colour);
  set(memo_, QPalette::Base, colours.log);
  set(memo_, QPalette::Text, colours.logText);
  set(link_, QPalette::WindowText, colours.link);
  set(notice_, QPalette::Window, colours.panel);
  set(notice_, QPalette::WindowText, colours.notice);
  set(waiting_, QPalette::WindowText, colours.waiting);
  // The board paints through the theme: every cell and label again.
  for (QWidget* w : findChildren<QWidget*>()) w->update();
}

}  // namespace tavelo::qt
