// The board as the player reads it: candidates in their fixed places of a 4 x 4 square, the
// player's pencil marks in their own colour, the marks around the selected cell, and the arrows.

#include <QImage>
#include <QTest>
#include <cstdlib>

#include "WindowFixture.h"
#include "app/qt/Theme.h"
#include "board/BoardView.h"
#include "board/Highlight.h"

namespace tavelo::qt::testing {
namespace {

class BoardReading : public WindowTest {
 protected:
  // The cell as it is painted, at its size.
  QImage look(CellWidget& c) { return c.grab().toImage(); }

  // A pixel of the colour, or of the colour half blended into the background at a glyph's edge.
  static bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 70 && std::abs(a.green() - b.green()) < 70 &&
           std::abs(a.blue() - b.blue()) < 70;
  }
  // How many pixels of the place of symbol k (1-16) in the 4 x 4 square are of the colour.
  static int inPlace(const QImage& image, int k, const QColor& colour) {
    const int side = image.height() - 2;
    const int row = (k - 1) / 4, column = (k - 1) % 4;
    int n = 0;
    for (int y = 1 + side * row / 4; y < 1 + side * (row + 1) / 4; ++y)
      for (int x = 1 + side * column / 4; x < 1 + side * (column + 1) / 4; ++x)
        if (near(image.pixelColor(x, y), colour)) ++n;
    return n;
  }

  // Candidates shown by the logic in a cell away from the selection.
  void showCandidates(int index, std::string_view text) {
    ShowCandidates(p(), index, text);
    Cell& logic = p().grand.WorkGrid[index];
    logic.candidateString = text;
    logic.candidateCount = static_cast<int>(text.size());
    w().refreshBoardMarks();
  }
};

TEST_F(BoardReading, EachCandidateHasItsPlaceAndAMissingOneLeavesAGap) {
  showCandidates(CellIndex(8, 8), "137BG");
  ASSERT_TRUE(cell(8, 8).candidateGrid());  // the default
  const QImage shown = look(cell(8, 8));
  ASSERT_EQ(shown.size(), QSize(CellWidget::kSize, CellWidget::kSize));
  const QColor red = Shown(clRed);
  for (int k = 1; k <= 16; ++k) {
    const bool present = k == 1 || k == 3 || k == 7 || k == 11 || k == 16;
    if (present) {
      EXPECT_GE(inPlace(shown, k, red), 4) << "symbol " << k;
    } else {
      EXPECT_EQ(inPlace(shown, k, red), 0) << "symbol " << k;
    }
  }
  // The same candidates in another order, or the same list elsewhere: the same picture.
  showCandidates(CellIndex(8, 9), "G7B31");
  EXPECT_EQ(look(cell(8, 9)), shown);

  // Twice the size: the square grows with the cell, the symbols stay in their places.
  cell(8, 8).resize(2 * CellWidget::kSize, 2 * CellWidget::kSize);
  const QImage large = look(cell(8, 8));
  EXPECT_GE(inPlace(large, 16, red), 4 * inPlace(shown, 16, red) / 2);
  EXPECT_EQ(inPlace(large, 2, red), 0);
  cell(8, 8).resize(CellWidget::kSize, CellWidget::kSize);
}

TEST_F(BoardReading, TheOtherLayoutIsOneRunOfTextAndFollowsThePreference) {
  showCandidates(CellIndex(8, 8), "G");
  const QImage grid = look(cell(8, 8));
  const QColor red = Shown(clRed);
  EXPECT_GE(inPlace(grid, 16, red), 4);
  p().prefs.candidateGrid = false;
  w().refreshBoardMarks();
  EXPECT_FALSE(cell(8, 8).candidateGrid());
  // One run of text, centred: the G leaves its corner for the middle of the cell.
  const QImage line = look(cell(8, 8));
  EXPECT_EQ(inPlace(line, 16, red), 0);
  int middle = 0;  // reddish pixels: the small print is thin, hardly any pixel is pure red
  for (int y = 10; y < 25; ++y) {
    for (int x = 10; x < 25; ++x) {
      const QColor c = line.pixelColor(x, y);
      middle += c.red() - c.green() > 50;
    }
  }
  EXPECT_GE(middle, 3);
  // Values are drawn the same way in either layout.
  cell(9, 9).setText("7");
  const QImage valueLine = look(cell(9, 9));
  p().prefs.candidateGrid = true;
  w().refreshBoardMarks();
  EXPECT_EQ(look(cell(9, 9)), valueLine);
  EXPECT_EQ(look(cell(8, 8)), grid);
}

TEST_F(BoardReading, PencilMarksAreDrawnInTheirColourAndLowerCaseShowsAsUpperCase) {
  SetModeGroupItem(p(), kChoixSolving);
  typeInto(cell(12, 1), "3a");
  typeInto(cell(12, 2), "3A");
  typeInto(cell(2, 14), "5");  // the selection goes far from both
  const std::uint8_t pencil = kMarkPencil;
  ASSERT_EQ(cell(12, 1).marks(), pencil);
  ASSERT_EQ(cell(12, 2).marks(), pencil);
  EXPECT_EQ(cell(12, 1).text(), "3a");  // the text is the player's, only its drawing changes
  const QImage lower = look(cell(12, 1));
  EXPECT_EQ(lower, look(cell(12, 2)));
  EXPECT_GE(inPlace(lower, 3, Palette().pencilMark), 4);
  EXPECT_GE(inPlace(lower, 10, Palette().pencilMark), 4);
  EXPECT_EQ(inPlace(lower, 3, Shown(clRed)), 0);
}

TEST_F(BoardReading, MarksEqualToTheCandidatesAreThePlayersAndStaleCandidatesTheLogics) {
  SetModeGroupItem(p(), kChoixSolving);
  Grid& work = p().grand.WorkGrid;
  work[CellIndex(12, 1)].candidateString = "3A";
  typeInto(cell(12, 1), "3A");  // the player's marks, equal to the cell's list
  showCandidates(CellIndex(12, 2), "37A");
  work[CellIndex(12, 2)].candidateString = "3A";  // the list narrowed, the board not redrawn
  typeInto(cell(2, 14), "5");                     // the selection goes far from both
  EXPECT_EQ(cell(12, 1).marks(), kMarkPencil);
  EXPECT_EQ(cell(12, 2).marks(), 0);
  EXPECT_GE(inPlace(look(cell(12, 1)), 3, Palette().pencilMark), 4);
  EXPECT_EQ(inPlace(look(cell(12, 1)), 3, Shown(clRed)), 0);
  EXPECT_GE(inPlace(look(cell(12, 2)), 3, Shown(clRed)), 4);
  EXPECT_EQ(inPlace(look(cell(12, 2)), 3, Palette().pencilMark), 0);
}

TEST_F(BoardReading, NothingIsMarkedUntilThePlayerPicksACell) {
  // The focus the program gives a cell by itself (at start) selects nothing: the board looks
  // as it always did.
  cell(0, 0).setFocus();
  QTest::qWait(20);
  for (int i = 0; i < kCells; ++i) ASSERT_EQ(cell(i).marks(), 0) << i;
  QTest::mouseClick(&cell(2, 3), Qt::LeftButton);
  EXPECT_EQ(cell(2, 3).marks(), kMarkSelected);
}

TEST_F(BoardReading, TheSelectedCellIsFramedAndItsHousesAndSymbolMarkedOverTheLogicsColours) {
  SetModeGroupItem(p(), kChoixSolving);
  typeInto(cell(0, 0), "7");
  typeInto(cell(5, 9), "7");
  showCandidates(CellIndex(9, 10), "78");
  QTest::mouseClick(&cell(0, 0), Qt::LeftButton);
  EXPECT_EQ(w().selectedCell(), 0);
  const struct {
    int row, column;
    std::uint8_t marks;
  } cases[] = {
      {0, 0, kMarkSelected},
      {0, 12, kMarkHouse},
      {13, 0, kMarkHouse},
      {3, 3, kMarkHouse},
      {5, 9, kMarkSameSymbol},
      {9, 10, kMarkSymbolInMarks},
      {9, 11, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(cell(c.row, c.column).marks(), c.marks) << c.row << " " << c.column;

  // Painted, not written: the logic's colours stay as they were.
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(cell(i).background(), clCream) << i;
  const QImage selected = look(cell(0, 0));
  EXPECT_EQ(selected.pixelColor(2, 17).rgb(), Palette().selectedFrame.rgb());
  EXPECT_EQ(selected.pixelColor(17, 2).rgb(), Palette().selectedFrame.rgb());
  const QColor cream = Shown(clCream);
  EXPECT_NE(look(cell(0, 12)).pixelColor(5, 5).rgb(), cream.rgb());
  EXPECT_NE(look(cell(5, 9)).pixelColor(5, 5).rgb(), look(cell(0, 12)).pixelColor(5, 5).rgb());
  EXPECT_EQ(look(cell(9, 11)).pixelColor(5, 5).rgb(), cream.rgb());

  // "Voir les" keeps its yellow under the marks.
  QTest::keyClick(&cell(0, 0), Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(cell(5, 9).background(), clYellow);
  EXPECT_EQ(cell(0, 0).background(), clYellow);
  const QColor onYellow = look(cell(5, 9)).pixelColor(5, 5);
  EXPECT_GT(onYellow.red(), 150);
  EXPECT_GT(onYellow.green(), 150);
  EXPECT_LT(onYellow.blue(), 100);

  // Another cell clicked: the marks follow it.
  QTest::mouseClick(&cell(9, 11), Qt::LeftButton);
  EXPECT_EQ(cell(9, 11).marks(), kMarkSelected);
  EXPECT_EQ(cell(0, 0).marks(), 0);
  EXPECT_EQ(cell(9, 10).marks(), kMarkHouse);
}

TEST_F(BoardReading, PlainArrowsMoveTheSelectionAndStopAtTheEdges) {
  cell(4, 6).setFocus();
  QTest::keyClick(&cell(4, 6), Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), &cell(4, 7));
  EXPECT_EQ(w().selectedCell(), CellIndex(4, 7));
  EXPECT_EQ(cell(4, 7).marks(), kMarkSelected);
  QTest::keyClick(&cell(4, 7), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), &cell(5, 7));
  QTest::keyClick(&cell(5, 7), Qt::Key_Left);
  QTest::keyClick(&cell(5, 6), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), &cell(4, 6));
  // The edges hold.
  cell(0, 15).setFocus();
  QTest::keyClick(&cell(0, 15), Qt::Key_Right);
  QTest::keyClick(&cell(0, 15), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), &cell(0, 15));
  // A symbol typed after a move goes into the cell reached, replacing what it showed.
  QTest::keyClick(&cell(0, 15), Qt::Key_Left);
  QTest::keyClick(&cell(0, 14), Qt::Key_4);
  EXPECT_EQ(cell(0, 14).text(), "4");
  EXPECT_EQ(cell(0, 15).text(), "");
}

}  // namespace
}  // namespace tavelo::qt::testing
