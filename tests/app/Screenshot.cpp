// Takes the picture of the window shown in the README: a grid being solved step by step, the
// third step after simple elimination waiting for "Suite", a given selected. Run it under Xvfb (scripts/screenshot.sh) or offscreen.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/qt/Application.h"
#include "app/qt/MainWindow.h"
#include "app/qt/Wiring.h"
#include "board/BoardView.h"
#include "files/FileHandlers.h"
#include "online/Online.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "solver/Techniques.h"
#include "tests/support/TestProgram.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: tavelo-screenshot FILE.png\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  tavelo::Online online;
  tavelo::qt::MainWindow window;
  tavelo::qt::Wire(window, online);
  window.show();

  // Boxes are answered at once: the picture is of the board.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  answer.start(20);

  const std::string out = argv[1];
  bool saved = false;
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, [&] {
    tavelo::Program& p = window.program();
    if (!p.state.HoldStep || !window.enabled(tavelo::Ctl::Suivant)) return;
    const std::string log = window.text(tavelo::Ctl::Memo);
    const int lines =
        log.empty() ? 0 : 1 + static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    if (lines < 3) {
      window.run(tavelo::SuivantClick);
      return;
    }
    if (!saved) {
      // A given selected, as the player would have clicked it: its row, column and region, and
      // the other cells holding its symbol, show their marks.
      window.activateWindow();
      for (int i = 0; i < tavelo::kCells; ++i) {
        if (p.grand.ThirdGrid[i].value == '7') {
          window.cell(i)->setFocus();
          break;
        }
      }
      QApplication::processEvents();
      window.refreshBoardMarks();  // without a window manager the window may not be active
      QApplication::processEvents();
      saved = window.grab().save(QString::fromStdString(out));
      window.close();  // the solve runs out, then the window goes
    }
  });

  QTimer::singleShot(300, [&] {
    const tavelo::GridRead read =
        tavelo::ParseGridLine(tavelo::testing::OwnGrid("own-givens125.txt", 0));
    window.run([&](tavelo::Program& p) {
      tavelo::LoadGrid(p, *read.cells);
      tavelo::InfoClick(p);
    });
    window.setChecked(tavelo::Ctl::Direct, false);
    window.setChecked(tavelo::Ctl::PaP, true);
    window.run(tavelo::PaPClick);
    window.run(tavelo::Button1Click);
    // Simple elimination runs unseen: the steps shown come after it, when the cells' candidates
    // have thinned out and their squares show gaps.
    window.setChecked(tavelo::TechniqueBox(tavelo::kTechniques[0].id), false);
    window.setItemIndex(tavelo::Ctl::CC, 10);  // the A's in yellow
    window.run(tavelo::CCChange);
    steps.start(50);
    window.run(tavelo::GoClick);
  });
  app.exec();
  if (!saved) std::fputs("no picture taken\n", stderr);
  return saved ? 0 : 1;
}
