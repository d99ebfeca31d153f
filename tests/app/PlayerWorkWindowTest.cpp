// What the player put on the board stays there: "Info grille", a grid opened or pasted, the
// marks around a selected cell, a click in a cell, the links without a browser.

#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <cstdlib>
#include <fstream>

#include "WindowFixture.h"
#include "app/shell/Help.h"
#include "board/Highlight.h"
#include "model/BoardState.h"
#include "tests/support/ExactCover.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

std::string WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The empty cells of a puzzle, in index order.
std::vector<int> EmptyCells(const std::string& puzzle) {
  std::vector<int> cells;
  for (int i = 0; i < kCells; ++i)
    if (puzzle[i] == '0') cells.push_back(i);
  return cells;
}

class PlayerWorkWindow : public WindowTest {
 protected:
  // A grid opened, two of its solution's symbols played and pencil marks in a third cell.
  void play(const std::string& puzzle) {
    puzzle_ = puzzle;
    solution_ = *tavelo::testing::FirstSolution(puzzle);
    open(writeGrid("partie.tvl16", puzzle));
    const std::vector<int> empty = EmptyCells(puzzle);
    for (int k = 0; k < 2; ++k) typeInto(cell(empty[k]), QString(QChar(solution_[empty[k]])));
    CellWidget& marked = cell(empty[2]);
    marked.setFocus();
    QTest::keyClick(&marked, Qt::Key_F2);
    typeInto(marked, QStringLiteral("3C"));
    QTest::keyClick(&marked, Qt::Key_F2);
    ASSERT_EQ(marked.text(), "3C");
  }
  std::string puzzle_, solution_;
};

// "Info grille" works on a copy: the player's symbols and marks stay, and while its report is
// read the board shows no solution, so that the marks of a selected empty cell show none.
TEST_F(PlayerWorkWindow, InfoGrilleLeavesThePlayersBoardAsItWas) {
  play(OwnGrid("own-givens125.txt", 0));
  const BoardState before = Capture(p());
  const int empty = EmptyCells(puzzle_)[5];
  BoardState whileOpen;
  int sameSymbolMarks = -1;
  boxes.messageStartingWith("Méthodes utilisées", [&] {
    whileOpen = Capture(p());
    sameSymbolMarks = 0;
    for (std::uint8_t m : ComputeBoardMarks(p(), empty)) sameSymbolMarks += (m & kMarkSameSymbol) != 0;
  });
  click(Ctl::Info);
  EXPECT_TRUE(boxes.allCame());
  EXPECT_TRUE(whileOpen == before);
  EXPECT_EQ(sameSymbolMarks, 0);
  EXPECT_TRUE(Capture(p()) == before);
}

// A grid the techniques cannot finish opens with its givens alone, and the chooser and the
// report say what it needs instead of a level.
TEST_F(PlayerWorkWindow, AGridThatNeedsAGuessOpensWithItsGivensAlone) {
  const std::string easy = OwnGrid("own-givens125.txt", 0);
  const std::string guess = OwnGrid("own-givens115.txt", 5);
  QStringList lines;
  boxes.file(WriteText(tempDir() + "/recueil.txt", easy + "\n" + guess + "\n"));
  boxes.dialog([&](QDialog* d) {
    auto* list = d->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) lines.append(list->item(i)->text());
    list->setCurrentRow(1);
    d->accept();
  });
  boxes.messageStartingWith("Les techniques ne suffisent pas à résoudre cette grille");
  click(Ctl::Ouvre);
  EXPECT_TRUE(boxes.allCame());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" chiffres donnés — niveau 2"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" chiffres donnés — demande un essai")))
      << lines[1].toStdString();
  EXPECT_EQ(grid(), guess);
  EXPECT_TRUE(w().enabled(Ctl::Aller));  // "Départ" starts the solve as "Résoudre" does
}

TEST_F(PlayerWorkWindow, AGridWithSeveralSolutionsPastedLeavesItsGivensAlone) {
  std::string several = OwnGrid("own-givens125.txt", 0);
  for (int i = kCells - 1, n = 0; i >= 0 && n < 20; --i)
    if (several[i] != '0') several[i] = '0', ++n;
  QGuiApplication::clipboard()->setText(QString::fromStdString(several));
  boxes.messageStartingWith("Les techniques et un essai ne suffisent pas");
  w().activateWindow();
  QApplication::setActiveWindow(&w());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w(), 2000));
  cell(0).setFocus();
  QTest::keyClick(&cell(0), Qt::Key_V, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(boxes.allCame());
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_NE(boxes.texts().back().find("Cette grille a plusieurs solutions."), std::string::npos);
  EXPECT_EQ(grid(), several);
}

// A click selects the cell's content, as the arrows do: what is typed replaces it. In
// pencil-mark mode the caret goes after the marks, and what is typed is one more mark.
TEST_F(PlayerWorkWindow, AClickSelectsTheCellSoThatWhatIsTypedReplacesIt) {
  play(OwnGrid("own-givens125.txt", 0));
  const std::vector<int> empty = EmptyCells(puzzle_);
  auto clickThenType = [&](int i, const QString& keys) {
    CellWidget& c = cell(i);
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.rect().center());
    for (QChar ch : keys) QTest::keyClick(&c, ch.toLatin1());
  };
  clickThenType(empty[0], QStringLiteral("0"));  // a red symbol erased
  EXPECT_EQ(cell(empty[0]).text(), "");
  EXPECT_EQ(grid()[empty[0]], '0');
  clickThenType(empty[2], QString(QChar(solution_[empty[2]])));  // marks replaced by a symbol
  EXPECT_EQ(cell(empty[2]).text(), std::string(1, solution_[empty[2]]));
  EXPECT_EQ(grid()[empty[2]], solution_[empty[2]]);
  clickThenType(empty[1], QString(QChar(solution_[empty[1]])));  // the same symbol again
  EXPECT_EQ(cell(empty[1]).text(), std::string(1, solution_[empty[1]]));
  EXPECT_TRUE(boxes.texts().size() == 1);  // only the report of the grid opened

  // Pencil-mark mode: a click and a symbol add a mark.
  CellWidget& c = cell(empty[3]);
  c.setFocus();
  QTest::keyClick(&c, Qt::Key_F2);
  clickThenType(empty[3], QStringLiteral("1"));
  clickThenType(empty[3], QStringLiteral("4"));
  EXPECT_EQ(c.text(), "14");
}

// Without a browser, every link of the window still shows something: the page in the
// program's own viewer, or why it cannot.
TEST_F(PlayerWorkWindow, TheContactLinkWithoutABrowserShowsThePageOrSaysSo) {
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  setenv("PATH", tempDir().c_str(), 1);  // no opener, hence no browser
  const bool pageThere = !FindDataFile(kContactFile).empty();
  if (!pageThere) boxes.message(kContactMissing);
  click(Ctl::Label2);
  if (!pageThere) boxes.message(kContactMissing);
  w().activateWindow();
  QApplication::setActiveWindow(&w());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w(), 2000));
  cell(0).setFocus();
  QTest::keyClick(&cell(0), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(boxes.allCame());
  if (pageThere) {
    auto* viewer = w().findChild<QTextBrowser*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->source().toLocalFile().endsWith(QStringLiteral("Don.htm")));
  }
}

}  // namespace
}  // namespace tavelo::qt::testing
