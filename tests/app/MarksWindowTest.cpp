// Pencil marks filled in and cleaned, the symbols strip and what a screen reader finds, in the
// real window.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "WindowFixture.h"
#include "app/qt/SymbolsStrip.h"
#include "board/PencilMarks.h"
#include "board/SolveHandlers.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

// Fixture for the marks tests: each test gets the same puzzle and its solved grid, with helpers
// that press keys on the board, pick empty cells and read what every cell shows.
class MarksWindowTest : public WindowTest {
 protected:
  // The window is made active first so the Ctrl key reaches it; the click always goes to cell 0,
  // so only window-wide shortcuts are exercised this way.
  void pressCtrl(int key) {
    QApplication::setActiveWindow(&w());
    QTest::keyClick(&cell(0), static_cast<Qt::Key>(key), Qt::ControlModifier);
  }
  // Returns the index of the n-th empty cell of the puzzle, counting from 0, or -1 when there are
  // fewer; `n-- == 0` tests before counting down, so n = 1 skips the first empty cell and returns
  // the second.
  int emptyCell(int n) const {
    for (int i = 0; i < kCells; ++i)
      if (puzzle[i] == '0' && n-- == 0) return i;
    return -1;
  }
  // Each cell's text ends with '|', so the string changes even when text only moves from one cell
  // to its neighbour; comparing it before and after a step shows whether undo and redo restore the
  // board.
  std::string texts() {
    std::string b;
    for (int i = 0; i < kCells; ++i) b += cell(i).text() + "|";
    return b;
  }
  // The strip is found by its object name and dereferenced at once, so it must exist before any
  // test calls this.
  SymbolsStrip& strip() { return *w().findChild<SymbolsStrip*>(QStringLiteral("symbolsLeft")); }
  // Returns an empty name when Qt gives no accessible interface for the widget.
  QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
  }

  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  // Member initializers run in declaration order, so `puzzle` is already set here; the solution is
  // found by running Go on a separate test program loaded with it.
  const std::string solution = [this] {
    tavelo::testing::TestProgram t;
    t.load(puzzle);
    Go(t.p);
    return t.grid();
  }();
};

TEST_F(MarksWindowTest, CtrlRFillsThePencilMarksAsOneStepAndAPlacedSymbolCleansThem) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  // The line of the board's context menu.
  bool listed = false;
  for (QAction* a : w().widget(Ctl::Fond)->actions())
    listed = listed || a->text() == QStringLiteral("Remplir les candidats");
  EXPECT_TRUE(listed);

  const std::string before = texts();
  pressCtrl(Qt::Key_R);
  const int target = emptyCell(0);
  EXPECT_EQ(cell(target).fontSize(), CandidateFontSize);
  EXPECT_NE(cell(target).text().find(solution[target]), std::string::npos);
  const std::string filled = texts();
  ASSERT_NE(filled, before);
  pressCtrl(Qt::Key_Z);
  EXPECT_EQ(texts(), before);
  pressCtrl(Qt::Key_Y);
  EXPECT_EQ(texts(), filled);

  p().prefs.autoClean = true;
  const char symbol = solution[target];
  cell(target).setFocus();
  // With the marks selected, the typed symbol replaces them instead of being added as one more
  // mark.
  cell(target).selectAll();  // the symbol replaces the marks
  QTest::keyClick(&cell(target), symbol);
  EXPECT_EQ(grid()[target], symbol);
  int peersCleaned = 0;
  for (int i = 0; i < kCells; ++i) {
    if (i == target || puzzle[i] != '0') continue;
    // Same row (i / 16), same column (i % 16), or same 4x4 box: i / 64 is the band of four rows
    // and i % 16 / 4 the stack of four columns; for target 0, cell 17 gives 0 and 0, so it is a
    // peer.
    const bool peer = i / 16 == target / 16 || i % 16 == target % 16 ||
                      (i / 64 == target / 64 && i % 16 / 4 == target % 16 / 4);
    const bool holds = cell(i).text().find(symbol) != std::string::npos;
    if (peer) {
      EXPECT_FALSE(holds) << CellName(i);
      ++peersCleaned;
    }
  }
  EXPECT_GT(peersCleaned, 0);
  // The entry and its cleaning are one step.
  pressCtrl(Qt::Key_Z);
  EXPECT_EQ(texts(), filled);
}

TEST_F(MarksWindowTest, TheSymbolsStripShowsOnlyWhereTheWindowHasRoomAndFollowsTheBoard) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  // At the normal size no pixel is free for it.
  EXPECT_EQ(w().size(), QSize(MainWindow::kClientWidth, MainWindow::kClientHeight));
  EXPECT_FALSE(strip().isVisible());

  // Every symbol appears 16 times in a solved grid, so each count starts at 16 and loses one per
  // given; IndexOfSymbol counts from 1, hence the -1.
  std::array<int, 16> left;
  left.fill(16);
  for (char c : puzzle)
    if (c != '0') --left[IndexOfSymbol(c) - 1];
  EXPECT_EQ(strip().counts(), left);

  // A taller window has room under the left panel.
  w().setFixedSize(MainWindow::kClientWidth, MainWindow::kClientHeight + 60);
  QTest::qWait(20);
  ASSERT_TRUE(strip().isVisible());
  EXPECT_GE(strip().geometry().top(), MainWindow::kClientHeight);
  EXPECT_LE(strip().geometry().bottom(), w().height());
  EXPECT_EQ(strip().geometry().right(), 261);

  const int target = emptyCell(0);
  typeInto(cell(target), QString(QLatin1Char(solution[target])));
  --left[IndexOfSymbol(solution[target]) - 1];
  EXPECT_EQ(strip().counts(), left);
  EXPECT_TRUE(strip().accessibleDescription().contains(
      QStringLiteral("%1 : %2").arg(QLatin1Char(solution[target])).arg(left[IndexOfSymbol(solution[target]) - 1])));
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Go);  // solved: every symbol placed
  QTest::qWait(20);
  // Once solved, every symbol has been placed 16 times, so every count left is zero.
  EXPECT_EQ(strip().counts(), (std::array<int, 16>{}));
  QImage picture = strip().grab().toImage();
  EXPECT_FALSE(picture.isNull());
}

TEST_F(MarksWindowTest, AtTheNormalSizeThePlayerCallsTheStripUpOverThePicture) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  ASSERT_FALSE(strip().isVisible());
  QApplication::setActiveWindow(&w());
  QTest::keyClick(&cell(0), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(strip().isVisible());
  EXPECT_EQ(strip().geometry(), QRect(8, 248, 249, SymbolsStrip::kHeight));  // Image3's top
  // The step-by-step panel covers the picture, and the strip with it.
  click(Ctl::PaP);
  EXPECT_TRUE(w().widget(Ctl::Techniques)->isVisible());
  EXPECT_FALSE(strip().isVisible());
  click(Ctl::Direct);
  EXPECT_TRUE(strip().isVisible());
  QTest::keyClick(&cell(0), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(strip().isVisible());
}

TEST_F(MarksWindowTest, CellsAndControlsHaveNamesAScreenReaderCanSpeak) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  int given = 0;
  while (puzzle[given] == '0') ++given;
  EXPECT_EQ(accessibleName(&cell(given)),
            QString::fromStdString(CellName(given) + ", " + puzzle[given] + ", donnée"));
  const int target = emptyCell(0);
  EXPECT_EQ(accessibleName(&cell(target)), QString::fromStdString(CellName(target) + ", vide"));
  typeInto(cell(target), QStringLiteral("14"));
  EXPECT_EQ(accessibleName(&cell(target)),
            QString::fromStdString(CellName(target) + ", vide, candidats 1 4"));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&cell(target));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("vide, candidats 1 4"));
  EXPECT_EQ(face->role(), QAccessible::Cell);

  const struct {
    Ctl control;
    const char* name;
  } named[] = {{Ctl::Efface, "Nouvelle grille"}, {Ctl::Ouvre, "Charger une grille"},
               {Ctl::Go, "Résoudre"}, {Ctl::Annuler, "Annuler"}};
  for (const auto& n : named)
    EXPECT_EQ(accessibleName(w().widget(n.control)), QString::fromUtf8(n.name)) << n.name;
}

TEST_F(MarksWindowTest, TheKeyboardReachesWhatNeverTakesTheFocus) {
  // F6: from the board to the tabs, and back to the cell the keyboard was on.
  QApplication::setActiveWindow(&w());
  cell(37).setFocus();
  // The current cell is set as well as the focus, so the second F6 has a cell to return to.
  p().state.CurrentCell = 37;
  QTest::keyClick(&cell(37), Qt::Key_F6);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(w().menu()->isAncestorOf(focus));
  QTest::keyClick(focus, Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), &cell(37));
  // Ctrl+O is "Charger une grille"'s speed button: its dialog, cancelled here.
  boxes.file("");
  pressCtrl(Qt::Key_O);
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
}

}  // namespace
}  // namespace tavelo::qt::testing
