// Tavelo: the window.
//   tavelo [--site ADDRESS] [GRID.tvl16]
// A grid file named on the command line is opened at start; without one, the game in progress
// at the last close comes back. --site sets the download site for this run, over the settings
// file and TAVELO_SITE.

#include <QApplication>
#include <QFile>
#include <cstdio>

#include "Application.h"
#include "MainWindow.h"
#include "Wiring.h"
#include "files/Settings.h"
#include "online/Online.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  tavelo::Online online;
  std::string grid;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--site") && i + 1 < args.size()) {
      online.siteOverride = args[++i].toStdString();
    } else if (grid.empty() && !args[i].startsWith(QLatin1Char('-'))) {
      grid = QFile::encodeName(args[i]).toStdString();
    } else {
      std::fprintf(stderr, "usage: tavelo [--site ADRESSE] [GRILLE.tvl16]\n");
      return 2;
    }
  }
  tavelo::qt::MainWindow window;
  // How the player likes the board (theme, zoom, candidates), from the settings file.
  window.applyPreferences(tavelo::LoadSettings().prefs);
  window.autosave().enable();
  window.records().enable();
  tavelo::qt::Wire(window, online);
  window.show();
  if (grid.empty()) {
    window.restoreAtStart();  // the game left at the last close, if any
  } else {
    window.openFromCommandLine(grid);
  }
  return app.exec();
}
