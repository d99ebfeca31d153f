// Undo, redo and the game kept between runs, in the real window.

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "app/qt/Wiring.h"
#include "files/Autosave.h"
#include "files/GameFile.h"
#include "board/SolveHandlers.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

class GameWindowTest : public WindowTest {
 protected:
  // The puzzle's solution, from a solve on the headless screen.
  static std::string SolutionOf(const std::string& puzzle) {
    tavelo::testing::TestProgram t;
    t.load(puzzle);
    Go(t.p);
    return t.grid();
  }
  // The first empty cells of the puzzle.
  static std::vector<int> EmptyCells(const std::string& puzzle, int n) {
    std::vector<int> cells;
    for (int i = 0; i < kCells && static_cast<int>(cells.size()) < n; ++i)
      if (puzzle[i] == '0') cells.push_back(i);
    return cells;
  }
  // A key with Ctrl, typed in a cell of the window: the window's shortcuts act where it is
  // the active window, which the offscreen platform does not always make it by itself.
  void pressCtrl(int key, Qt::KeyboardModifiers more = {}) {
    QApplication::setActiveWindow(&w());
    QTest::keyClick(&cell(0), static_cast<Qt::Key>(key), Qt::ControlModifier | more);
  }

  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = SolutionOf(puzzle);
};

TEST_F(GameWindowTest, TheTwoSmallButtonsSitInTheTopStripWithTheirHints) {
  const struct {
    Ctl control;
    QRect place;
    const char* hint;
  } buttons[] = {
      {Ctl::Annuler, QRect(157, 0, 22, 16), "Annuler (Ctrl+Z)"},
      {Ctl::Retablir, QRect(180, 0, 22, 16), "Rétablir (Ctrl+Y)"},
  };
  for (const auto& b : buttons) {
    QWidget* widget = w().widget(b.control);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), b.place);
    EXPECT_EQ(widget->parentWidget(), w().widget(Ctl::Efface)->parentWidget());  // Panel2
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(b.hint));
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_FALSE(static_cast<QToolButton*>(widget)->icon().isNull());
  }
}

TEST_F(GameWindowTest, CtrlZAfterRefaireBringsTheGameBackAndCtrlYTakesItAwayAgain) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  const std::vector<int> cells = EmptyCells(puzzle, 3);
  for (int i : cells) typeInto(cell(i), QString(QLatin1Char(solution[i])));
  const std::string played = grid();
  ASSERT_NE(played, puzzle);
  EXPECT_TRUE(w().widget(Ctl::Annuler)->isEnabled());

  click(Ctl::Refaire);
  EXPECT_EQ(grid(), puzzle);
  pressCtrl(Qt::Key_Z);
  EXPECT_EQ(grid(), played);
  for (int i : cells) {
    EXPECT_EQ(cell(i).text(), std::string(1, solution[i]));
    EXPECT_EQ(cell(i).textColor(), clRed);
  }
  pressCtrl(Qt::Key_Y);
  EXPECT_EQ(grid(), puzzle);
  pressCtrl(Qt::Key_Z);
  pressCtrl(Qt::Key_Z, Qt::ShiftModifier);  // the other redo key
  EXPECT_EQ(grid(), puzzle);
  click(Ctl::Annuler);
  click(Ctl::Annuler);  // the last entry, undone by the button
  EXPECT_EQ(grid()[cells[2]], '0');
  EXPECT_EQ(grid()[cells[1]], solution[cells[1]]);
  click(Ctl::Retablir);
  EXPECT_EQ(grid(), played);
}

TEST_F(GameWindowTest, UndoIsDisabledWhileAStepWaitsForSuite) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  const int played = EmptyCells(puzzle, 1)[0];
  typeInto(cell(played), QString(QLatin1Char(solution[played])));
  ASSERT_TRUE(w().widget(Ctl::Annuler)->isEnabled());
  click(Ctl::PaP);
  click(Ctl::Button1);  // "Tout cocher"
  boxes.acceptAny();
  bool checked = false;
  Repeatedly whileWaiting([&] {
    if (!w().history().running() || !p().state.HoldStep) return false;  // no step waits yet
    if (!checked) {
      checked = true;
      EXPECT_FALSE(w().widget(Ctl::Annuler)->isEnabled());
      EXPECT_FALSE(w().widget(Ctl::Retablir)->isEnabled());
      const std::string now = grid();
      pressCtrl(Qt::Key_Z);  // nothing happens during the run
      EXPECT_EQ(grid(), now);
    }
    // The rest of the solve without pauses.
    QTest::mouseClick(w().widget(Ctl::Direct), Qt::LeftButton);
    return true;
  });
  click(Ctl::Go);
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(checked);
  EXPECT_TRUE(w().widget(Ctl::Annuler)->isEnabled());
}

// A solve step by step with only isolated candidates shown. At its first pause the player ticks
// simple elimination and types a symbol: the next step shown is an elimination, made on the
// board with the symbol typed. At that pause "Refaire" ends the solve: the board is back to its
// givens, the log empty, the buttons ready, and nothing of the solve runs afterwards.
TEST_F(GameWindowTest, BoxesAndSymbolsDuringPausesCountAndRefaireEndsTheSolve) {
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  click(Ctl::PaP);
  // Only isolated candidates ticked, by clicks on the boxes that are not as wanted.
  for (Ctl box : {Ctl::Elimination, Ctl::CandidatIsole, Ctl::Jumaux, Ctl::Alignement,
                  Ctl::JumauxCaches, Ctl::Triplets, Ctl::TripletsCaches, Ctl::Unicite,
                  Ctl::Quadruplets, Ctl::Quadrupletscaches})
    if (w().checked(box) != (box == Ctl::CandidatIsole)) click(box);
  ASSERT_TRUE(w().checked(Ctl::CandidatIsole));
  ASSERT_FALSE(w().checked(Ctl::Elimination));
  boxes.acceptAny();  // none is expected: any box would be counted below
  const std::size_t boxesBefore = boxes.texts().size();  // the report of the opening

  auto log = [&] {
    std::vector<std::string> lines;
    const QString text = control<QPlainTextEdit>(Ctl::Memo)->toPlainText();
    if (!text.isEmpty())
      for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
    return lines;
  };
  int pause = 0;
  int typed = -1;
  std::vector<std::string> linesAtPause;
  Repeatedly duringPauses([&] {
    if (!w().history().running() || !p().state.HoldStep || !w().widget(Ctl::Suivant)->isEnabled())
      return false;
    const std::vector<std::string> lines = log();
    if (static_cast<int>(lines.size()) <= pause) return false;  // this pause was handled
    ++pause;
    linesAtPause.push_back(lines.back());
    if (pause == 1) {
      click(Ctl::Elimination);
      for (int i = 0; i < kCells && typed < 0; ++i)
        if (!p().grand.WorkGrid[i].value && ViewOf(p(), i).background() == clCream) typed = i;
      QTest::mouseClick(&cell(typed), Qt::LeftButton);  // the click selects the candidates shown
      typeInto(cell(typed), QString(QLatin1Char(solution[typed])));
      click(Ctl::Suivant);
      return false;
    }
    // The symbol typed is part of the position the solve goes on from.
    EXPECT_EQ(p().grand.WorkGrid[typed].value, solution[typed]);
    click(Ctl::Refaire);
    return true;
  });
  click(Ctl::Go);
  ASSERT_TRUE(solveOver());
  ASSERT_TRUE(duringPauses.done());
  ASSERT_EQ(linesAtPause.size(), 2u);
  EXPECT_EQ(linesAtPause[0].rfind("CANDIDAT ISOLE : ", 0), 0u) << linesAtPause[0];
  EXPECT_EQ(linesAtPause[1].rfind("ELIMINATION SIMPLE DE CANDIDAT (", 0), 0u) << linesAtPause[1];

  QTest::qWait(50);  // anything the abandoned solve still had to do would run here
  EXPECT_TRUE(log().empty());
  EXPECT_EQ(boxes.texts().size(), boxesBefore) << boxes.texts().back();
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(p().grand.WorkGrid[i].value, puzzle[i] == '0' ? '\0' : puzzle[i]) << i;
    EXPECT_EQ(ViewOf(p(), i).background(), clCream) << i;
  }
  EXPECT_EQ(cell(typed).text(), "");
  EXPECT_FALSE(w().widget(Ctl::Suivant)->isEnabled());
  EXPECT_TRUE(w().widget(Ctl::Go)->isEnabled());
  EXPECT_TRUE(w().widget(Ctl::Info)->isEnabled());
  EXPECT_FALSE(w().history().running());
}

TEST_F(GameWindowTest, TheGameIsKeptOnClosingAndBackAtTheNextStartWithItsClockPaused) {
  w().autosave().enable();
  open(writeGrid("g.tvl16", puzzle));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  const int played = EmptyCells(puzzle, 1)[0];
  typeInto(cell(played), QString(QLatin1Char(solution[played])));
  click(Ctl::Depart);
  w().close();
  ASSERT_TRUE(std::filesystem::exists(SavedGamePath()));

  // The next start, without a grid on the command line.
  MainWindow next;
  next.autosave().enable();
  Wire(next, online);
  next.show();
  next.restoreAtStart();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return next.program().grand.WorkGrid[played].value == solution[played]; }, 5000));
  EXPECT_EQ(next.program().grand.ThirdGrid[played].value, '\0');
  EXPECT_EQ(next.cell(played)->textColor(), clRed);
  for (int i = 0; i < kCells; ++i) {
    if (puzzle[i] != '0') {
      EXPECT_EQ(next.program().grand.ThirdGrid[i].value, puzzle[i]);
    }
  }
  EXPECT_TRUE(next.checked(Ctl::Repos));
  EXPECT_FALSE(next.timer(Ctl::Timer)->isActive());
  EXPECT_TRUE(boxes.texts().size() <= 1u);  // no report box for the restored game
}

TEST_F(GameWindowTest, AGridNamedOnTheCommandLineWinsAndTheSavedGameStays) {
  Game saved;
  for (int i = 0; i < kCells; ++i) saved.givens[i] = puzzle[i] == '0' ? '\0' : puzzle[i];
  saved.played[EmptyCells(puzzle, 1)[0]] = solution[EmptyCells(puzzle, 1)[0]];
  std::filesystem::create_directories(StateDir());
  ASSERT_TRUE(WriteGameFile(SavedGamePath(), saved, nullptr));

  MainWindow next;
  next.autosave().enable();
  Wire(next, online);
  next.show();
  const std::string other = OwnGrid("own-givens200.txt", 4);
  boxes.messageStartingWith("Méthodes utilisées");
  next.openFromCommandLine(writeGrid("autre.tvl16", other));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(next.program().grand.ThirdGrid[i].value, other[i] == '0' ? '\0' : other[i]);
  next.close();

  GameRead read;
  ASSERT_EQ(ReadGameFile(SavedGamePath(), read), ReadStatus::Ok);
  ASSERT_TRUE(read.game);
  EXPECT_EQ(*read.game, saved);
}

// A saved game that cannot be read back whole: the window says so when it starts, names the
// file kept aside, and opens its grid as "Charger une grille" does.
TEST_F(GameWindowTest, ADamagedSavedGameIsSaidAtStartAndItsGridOpens) {
  Game saved;
  for (int i = 0; i < kCells; ++i) saved.givens[i] = puzzle[i] == '0' ? '\0' : puzzle[i];
  saved.played[EmptyCells(puzzle, 1)[0]] = solution[EmptyCells(puzzle, 1)[0]];
  std::filesystem::create_directories(StateDir());
  const std::string text = FormatGameFile(saved);
  std::ofstream(SavedGamePath(), std::ios::binary) << text.substr(0, text.rfind("fin "));

  MainWindow next;
  next.autosave().enable();
  Wire(next, online);
  next.show();
  boxes.messageStartingWith("La partie gardée à la dernière fermeture est abîmée :");
  boxes.messageStartingWith("Méthodes utilisées");
  next.restoreAtStart();
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  EXPECT_NE(boxes.texts()[0].find("partie-abimee-"), std::string::npos) << boxes.texts()[0];
  // The 256 lines as a new puzzle: the player's symbol among the givens.
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(next.program().grand.ThirdGrid[i].value, saved.values()[i] ? saved.values()[i] : '\0');
  EXPECT_FALSE(std::filesystem::exists(SavedGamePath()));
}

}  // namespace
}  // namespace tavelo::qt::testing
