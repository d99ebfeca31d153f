// Grids in and out of the window beyond grid files: other notations, collections, the clipboard.

#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "board/BoardView.h"
#include "files/Notation.h"
#include "tests/support/ExactCover.h"
#include "tests/support/RunCommand.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::KeepsGivens;
using tavelo::testing::OwnGrid;

// Reads the first 256 characters of the line as one symbol per cell, in order, turning each '0'
// into '\0', the empty cell, and keeping every other character as its symbol.
GridSymbols Cells(const std::string& line) {
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) cells[i] = line[i] == '0' ? '\0' : line[i];
  return cells;
}

// The text is written in binary mode, so line ends reach the file unchanged. The temporary stream
// is closed at the end of the statement, before the path is returned for boxes.file.
std::string WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The lines of the chooser, and the choice of one of them.
std::function<void(QDialog*)> Choose(int row, QStringList* lines = nullptr) {
  // The handler finds the dialog's list, copies every item text into lines when a list was given,
  // selects the row and accepts. The captured pointer must still be alive when the dialog opens.
  return [row, lines](QDialog* d) {
    auto* list = d->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    if (lines)
      for (int i = 0; i < list->count(); ++i) lines->append(list->item(i)->text());
    list->setCurrentRow(row);
    d->accept();
  };
}

// A key of the window's shortcuts, typed into a cell once the window is active again (on the
// offscreen platform a closed box does not give the activation back by itself).
void Shortcut(MainWindow& window, CellWidget& cell, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  // A window that never becomes active within 2000 ms is reported, but the key is still sent.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
  cell.setFocus();
  // The key goes to the focused cell, so the window's shortcut is reached through it.
  QTest::keyClick(&cell, key, modifiers);
}

TEST_F(WindowTest, CtrlVPastesAGridInAnyNotationAndCtrlCCopiesItInTwoFlavours) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 3);
  // The clipboard holds the puzzle in hexadecimal symbols and the framed layout, not as a grid
  // file, so the paste must recognise that notation.
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(WriteNotation(Cells(puzzle), Alphabet::Hex, Layout::Framed)));
  // A successful paste opens a box that starts with this text, and the board then comes up in the
  // solving mode checked below.
  boxes.messageStartingWith("Méthodes utilisées");
  Shortcut(w(), cell(0, 0), Qt::Key_V, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(boxes.allCame());
  EXPECT_TRUE(KeepsGivens(puzzle, grid()));
  EXPECT_EQ(w().itemIndex(Ctl::Choix), tavelo::kChoixSolving);

  // With the clipboard cleared first, whatever it holds after Ctrl+C can only come from the copy.
  QGuiApplication::clipboard()->clear();
  Shortcut(w(), cell(5, 5), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), grid());
  EXPECT_TRUE(data->hasHtml());
  // The HTML flavour is expected to hold sixteen line breaks, as many as the grid has rows.
  EXPECT_EQ(data->html().count(QLatin1Char('\n')), 16);

  // Anything but a grid is refused with its reason, the board untouched.
  QGuiApplication::clipboard()->setText(QStringLiteral("Bonjour"));
  boxes.message(
      "Ce texte n'est pas une grille : la ligne 1 contient « u », qui n'est ni un symbole ni une "
      "case vide.");
  Shortcut(w(), cell(0, 0), Qt::Key_V, Qt::ControlModifier);
  settle();
  // The refused paste leaves the pasted puzzle's givens in place.
  EXPECT_TRUE(KeepsGivens(puzzle, grid()));
}

TEST_F(WindowTest, ChargerUneGrilleOpensAOneLineFileAndAskWhichGridOfACollection) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 4);
  QStringList filters;
  // The file dialog's handler records the dialog's name filters before the file is chosen.
  boxes.file(WriteText(tempDir() + "/ligne.txt", puzzle + "\n"),
             [&](QWidget* d) { filters = static_cast<QFileDialog*>(d)->nameFilters(); });
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Ouvre);
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Tavelo (*tvl16)"),
                                  QStringLiteral("Grilles dans une autre notation (*)")}));
  EXPECT_TRUE(KeepsGivens(puzzle, grid()));

  const std::vector<std::string> own = tavelo::testing::OwnGrids("own-givens140.txt");
  // Three puzzles, one per line, make a collection, so opening it shows a chooser instead of
  // loading directly.
  const std::string collection = WriteText(tempDir() + "/recueil.txt", own[0] + "\n" + own[1] + "\n" + own[2] + "\n");
  QStringList lines;
  boxes.file(collection);
  // Row 2 of the chooser is the third line of the file, so own[2] is the grid expected on the
  // board.
  boxes.dialog(Choose(2, &lines));
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Ouvre);
  EXPECT_TRUE(KeepsGivens(own[2], grid()));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("n° 1 — "))) << lines[0].toStdString();
  EXPECT_TRUE(lines[2].contains(QStringLiteral(" chiffres donnés — niveau "))) << lines[2].toStdString();

  // Cancelling the chooser leaves the board as it was.
  boxes.file(collection);
  boxes.dialog([](QDialog* d) { d->reject(); });
  click(Ctl::Ouvre);
  // With the chooser rejected, no message box is queued and the board keeps the grid loaded just
  // before.
  EXPECT_TRUE(KeepsGivens(own[2], grid()));
}

TEST_F(WindowTest, ExporterWritesTheChosenNotation) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 5);
  open(writeGrid("e.tvl16", puzzle));
  const std::string path = tempDir() + "/export.txt";
  boxes.dialog(Choose(4));  // hexadecimal, 16 lines of 16
  boxes.file(path);
  // Ctrl+E shows the notation chooser first and the file dialog second, the same order in which
  // the handlers were queued.
  Shortcut(w(), cell(0, 0), Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(boxes.allCame());
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The file must match WriteNotation's hexadecimal rows output for the grid on the board, byte
  // for byte.
  EXPECT_EQ(text, WriteNotation(Cells(grid()), Alphabet::Hex, Layout::Rows));
}

TEST_F(WindowTest, CtrlPPrintsThroughTheDialogAndExporterEnPdfWritesTheSamePage) {
  open(writeGrid("p.tvl16", OwnGrid("own-givens200.txt", 6)));
  const std::string printed = tempDir() + "/imprime.pdf";
  boxes.dialog([&](QDialog* d) {
    auto* dialog = qobject_cast<QPrintDialog*>(d);
    ASSERT_NE(dialog, nullptr) << d->metaObject()->className();
    // The printer the user picks: a PDF file.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(printed));
    // The handler leaves the dialog through done(Accepted), with the printer set to write a PDF
    // file.
    dialog->done(QDialog::Accepted);
  });
  Shortcut(w(), cell(0, 0), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(boxes.allCame());
  // Returns the first five bytes of the file, which every PDF begins with "%PDF-".
  const auto head = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(5, '\0');
    in.read(bytes.data(), 5);
    return bytes;
  };
  EXPECT_EQ(head(printed), "%PDF-");

  // The path has no extension, and the check below expects the export to add ".pdf".
  boxes.file(tempDir() + "/exporte");
  Shortcut(w(), cell(0, 0), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(boxes.allCame());
  EXPECT_EQ(head(tempDir() + "/exporte.pdf"), "%PDF-");
  // Both hold the givens, as text.
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const auto text = [](const std::string& path) {
      return tavelo::testing::RunCommand("pdftotext " + path + " -").out;
    };
    const std::string a = text(printed);
    EXPECT_NE(a.find("Tavelo — grille 16 × 16"), std::string::npos) << a;
    EXPECT_NE(a.find("donnés — niveau"), std::string::npos) << a;  // "ff" comes out as a ligature
    EXPECT_EQ(a, text(tempDir() + "/exporte.pdf"));
  }
}

}  // namespace
}  // namespace tavelo::qt::testing
