// The player's tools in the real window: "Placer les évidences" and "Statistiques", by their
// keys and in the board's context menu, and the records kept through a save, a close and the
// next start.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <map>

#include "WindowFixture.h"
#include "app/qt/Wiring.h"
#include "files/Statistics.h"
#include "solver/ExactSolver.h"
#include "solver/Singles.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

// Drives the window by its keys and reads the sheet dialog through the boxes handler.
class PlayerToolsWindowTest : public WindowTest {
 protected:
  void press(QWidget& target, Qt::Key key) {
    // The window is made active first so that a Ctrl+Shift key sent to the target widget reaches
    // the window's shortcuts.
    QApplication::setActiveWindow(target.window());
    QTest::keyClick(&target, key, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // The text of the sheet the dialog shows, read as it opens; the dialog is then closed.
  void expectSheet(std::string* text) {
    // Must be registered before the key that opens the dialog. If the sheetText browser is
    // missing, the text becomes "(no sheet)", so the comparison fails with a readable value.
    boxes.dialog([text](QDialog* dialog) {
      auto* browser = dialog->findChild<QTextBrowser*>(QStringLiteral("sheetText"));
      *text = browser ? browser->toPlainText().toStdString() : std::string("(no sheet)");
      dialog->reject();
    });
  }
};

TEST_F(PlayerToolsWindowTest, BothAreLinesOfTheBoardsMenuWithTheirKeys) {
  std::map<QString, QKeySequence> lines;
  // Maps each action of the board's context menu by its text. A line that is missing maps to an
  // empty key sequence and fails the check.
  for (QAction* a : w().widget(Ctl::Fond)->actions()) lines[a->text()] = a->shortcut();
  EXPECT_EQ(lines[QStringLiteral("Placer les évidences")],
            QKeySequence(QStringLiteral("Ctrl+Shift+I")));
  EXPECT_EQ(lines[QStringLiteral("Statistiques")], QKeySequence(QStringLiteral("Ctrl+Shift+S")));
}

TEST_F(PlayerToolsWindowTest, CtrlShiftIPlacesEverySingleAsOneStep) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const Singles singles =
      FindSingles({puzzle, std::string(256, '0'), {}, {}}, CountSolutions(puzzle).first);
  ASSERT_EQ(singles.kind, Singles::Kind::Found);
  open(writeGrid("g.tvl16", puzzle));
  // Waits until every box the opening brings has come and been answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  press(cell(0), Qt::Key_I);
  std::string expected = puzzle;
  for (const auto& [c, symbol] : singles.placed) expected[c] = symbol;
  EXPECT_EQ(grid(), expected);
  EXPECT_EQ(w().text(Ctl::Indication), SinglesText(singles));
  // One Ctrl+Z takes back every placed symbol, because the placement was a single step.
  QTest::keyClick(&cell(0), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(grid(), puzzle);
}

TEST_F(PlayerToolsWindowTest, TheRecordsSurviveASaveACloseAndTheNextStart) {
  w().records().enable();
  // Our solution less three cells.
  const std::string solution = tavelo::testing::PatternSolution();
  std::string puzzle = solution;
  for (int c : {3, 90, 250}) puzzle[c] = '0';
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  click(Ctl::Depart);
  // Registered before the typing, since the finish shows this message as soon as the last symbol
  // goes in.
  boxes.messageStartingWith("Bravo !\n\nNouveau meilleur temps (Niveau 1) : ");
  for (int c : {3, 90, 250}) typeInto(cell(c), QString(QLatin1Char(solution[c])));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  // "Enregistrer l'état de la grille", then the window closed.
  boxes.file(tempDir() + "/fini.tvl16");
  click(Ctl::Sauve);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  w().close();
  // window_ is reset so that the next MainWindow starts the way the next run would, reading only
  // the records the first one kept.
  window_.reset();

  MainWindow next;
  next.records().enable();
  Wire(next, online);
  next.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
  std::string sheet;
  expectSheet(&sheet);
  press(*next.cell(0), Qt::Key_S);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  EXPECT_NE(sheet.find("Niveau 1"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Grilles finies : 1"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("Aucune grille"), std::string::npos) << sheet;
}

// Records are never enabled here, so the sheet holds only the line saying no grid is finished.
TEST_F(PlayerToolsWindowTest, WithoutRecordsTheSheetSaysThereIsNone) {
  std::string sheet;
  expectSheet(&sheet);
  press(cell(0), Qt::Key_S);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  EXPECT_EQ(sheet, "Aucune grille finie pour l'instant.");
}

}  // namespace
}  // namespace tavelo::qt::testing
