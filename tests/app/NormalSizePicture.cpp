// The window at its normal size, as a picture and as the list of its controls' places: a grid
// with its givens and the candidates of its empty cells in one run of text, no cell selected.
// Built from two versions of the program, the two outputs must be equal (docs/manual.md, "Zoom").
//   tavelo-normal-picture OUT.png OUT.txt [pas-a-pas]
// With "pas-a-pas", the window of the step-by-step mode (750 high, the log under it).

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "board/BoardView.h"
#include "app/qt/Application.h"
#include "app/qt/MainWindow.h"
#include "app/qt/Wiring.h"
#include "files/FileHandlers.h"
#include "files/GridFile.h"
#include "model/GridOperations.h"
#include "online/Online.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: tavelo-normal-picture OUT.png OUT.txt [pas-a-pas]\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  tavelo::Online online;
  tavelo::qt::MainWindow window;
  tavelo::qt::Wire(window, online);
  window.program().prefs.candidateGrid = false;
  window.show();
  (void)QTest::qWaitForWindowExposed(&window);
  QTest::qWait(100);

  const tavelo::GridRead read =
      tavelo::ParseGridLine(tavelo::testing::OwnGrid("own-givens125.txt", 0));
  window.run([&](tavelo::Program& p) {
    tavelo::LoadGrid(p, *read.cells);
    tavelo::ResetCandidates(p);
    tavelo::DrawBoard(p, true);
  });
  if (argc == 4) {
    window.setVisible(tavelo::Ctl::Solution, true);
    window.setChecked(tavelo::Ctl::Direct, false);
    window.setChecked(tavelo::Ctl::PaP, true);
    window.run(tavelo::PaPClick);
    window.run([](tavelo::Program& p) { p.screen.appendLog("Une ligne du journal."); });
  }
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  QTest::qWait(100);

  const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
  QFile list(QString::fromLocal8Bit(argv[2]));
  if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  const auto line = [&](QWidget* w) {
    const QPoint at = w->mapTo(&window, QPoint(0, 0));
    list.write(QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8\n")
                   .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                   .arg(at.x())
                   .arg(at.y())
                   .arg(w->width())
                   .arg(w->height())
                   .arg(w->isVisible() ? 1 : 0)
                   .arg(w->toolTip())
                   .toUtf8());
  };
  line(&window);
  for (QWidget* w : window.findChildren<QWidget*>())
    if (!w->isWindow()) line(w);
  return saved ? 0 : 1;
}
