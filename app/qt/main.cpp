// Tavelo: the window. A grid file named on the command line is opened at start.

#include <QApplication>
#include <QFile>

#include "Application.h"
#include "MainWindow.h"
#include "Wiring.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  tavelo::qt::MainWindow window;
  tavelo::qt::Wire(window);
  window.show();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1) window.openFromCommandLine(QFile::encodeName(args.at(1)).toStdString());
  return app.exec();
}
