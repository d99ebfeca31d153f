// Takes the pictures of the user's guide (docs/guide/*.png) from the real window, driven as a
// user would drive it: clicks on its buttons, a grid opened, boxes answered with OK.
// Run it under Xvfb: scripts/guide-screenshots.sh.

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/qt/Application.h"
#include "app/qt/MainWindow.h"
#include "app/qt/Wiring.h"
#include "board/BoardView.h"
#include "online/Online.h"
#include "tests/support/TestProgram.h"

namespace {

using tavelo::Ctl;
using tavelo::qt::MainWindow;

// Lets the window run for a while: paint, answer its timers.
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Click(MainWindow& window, Ctl control) {
  if (auto* b = qobject_cast<QAbstractButton*>(window.widget(control))) b->click();
}

// The n-th item of a radio group (Choix, NivFab), clicked.
void ClickItem(MainWindow& window, Ctl group, int n) {
  const auto items = window.widget(group)->findChildren<QRadioButton*>();
  if (n < items.size()) items[n]->click();
}

// Types into a cell as the keyboard does: each key pressed and released.
void TypeInto(QWidget* cell, const char* text) {
  cell->setFocus();
  for (const char* c = text; *c; ++c) {
    const int key = *c >= 'a' && *c <= 'z' ? Qt::Key_A + (*c - 'a') : static_cast<int>(*c);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(*c)));
    QApplication::sendEvent(cell, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(*c)));
    QApplication::sendEvent(cell, &release);
  }
}

int LogLines(MainWindow& window) {
  const std::string log = window.text(Ctl::Memo);
  return log.empty() ? 0 : 1 + static_cast<int>(std::count(log.begin(), log.end(), '\n'));
}

bool Save(MainWindow& window, const std::string& file) {
  const bool ok = window.grab().save(QString::fromStdString(file), "PNG");
  std::printf("%s %s\n", ok ? "saved" : "FAILED", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: tavelo-guide-screenshots OUTPUT_FOLDER GRID.tvl16\n", stderr);
    return 2;
  }
  const std::string out = argv[1];
  const std::string grid = argv[2];
  QApplication app(argc, argv);
  tavelo::qt::SetUpApplication(app);
  tavelo::Online online;
  MainWindow window;
  tavelo::qt::Wire(window, online);
  window.show();
  window.activateWindow();

  // Every box is answered with OK (the reports, the messages): the pictures are of the window.
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  boxes.start(20);

  bool ok = true;
  QTimer::singleShot(200, [&] {
    // 1. The window with a grid opened and the A's shown with "Voir les".
    window.run([&](tavelo::Program& p) { window.openGrid(p, grid); });
    window.setItemIndex(Ctl::CC, 10);
    window.run([](tavelo::Program& p) { tavelo::CCChange(p); });
    // The player's pencil marks in three empty cells of the top row (typed with the pencil-mark
    // box ticked, so that no first symbol is taken for a value), and a given 5 selected: its
    // row, column and region tinted, the other 5's marked.
    Click(window, Ctl::Candidat);
    int marked = 0;
    for (int column = 0; column < 16 && marked < 3; ++column) {
      if (!window.cell(column)->text().empty()) continue;
      static const char* const kMarks[] = {"35a", "5c", "17e"};
      TypeInto(window.cell(column), kMarks[marked++]);
    }
    Click(window, Ctl::Candidat);
    for (int i = 0; i < tavelo::kCells; ++i) {
      if (window.program().grand.ThirdGrid[i].value == '5') {
        window.cell(i)->setFocus();
        break;
      }
    }
    window.refreshBoardMarks();  // without a window manager the window may not be active
    Settle(300);
    ok &= Save(window, out + "/fenetre.png");

    // 2. Step by step, every technique ticked, the fifth step waiting for "Suite".
    window.setItemIndex(Ctl::CC, 0);
    window.run([](tavelo::Program& p) { tavelo::CCChange(p); });
    Click(window, Ctl::PaP);
    Click(window, Ctl::Button1);
    bool stepTaken = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
      if (stepTaken || !window.program().state.HoldStep || !window.enabled(Ctl::Suivant)) return;
      if (LogLines(window) < 5) {
        Click(window, Ctl::Suivant);
        return;
      }
      stepTaken = true;
      Settle(200);
      ok &= Save(window, out + "/pas-a-pas.png");
      Click(window, Ctl::Direct);  // the rest of the solve runs without steps
    });
    steps.start(60);
    Click(window, Ctl::Go);  // returns when the solve is over
    steps.stop();
    ok &= stepTaken;

    // 3. The Fabrication tab, level II, the candidates of the grid shown.
    window.run([&](tavelo::Program& p) { window.openGrid(p, grid); });
    window.menu()->setCurrentIndex(tavelo::kTabFabrication);
    Settle(100);
    ClickItem(window, Ctl::NivFab, 1);
    Click(window, Ctl::Bcandidats);
    Settle(300);
    ok &= Save(window, out + "/fabrication.png");

    // 4. The download tab with the proxy panel open.
    window.menu()->setCurrentIndex(tavelo::kTabDownload);
    Settle(100);
    Click(window, Ctl::Proxy);
    Settle(300);
    ok &= Save(window, out + "/telechargement.png");

    window.close();
  });
  app.exec();
  return ok ? 0 : 1;
}
