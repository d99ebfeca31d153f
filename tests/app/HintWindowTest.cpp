// The hint's four presses, the check and "Afficher la solution" in the real window.

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/qt/Theme.h"
#include "board/HintHandlers.h"
#include "files/FileHandlers.h"
#include "files/SettingsForm.h"
#include "solver/Driver.h"
#include "board/SolveHandlers.h"
#include "solver/ExactSolver.h"
#include "board/HintHandlers.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::OwnGrid;

constexpr int kCellC10L2 = 16 * 1 + 9, kCellC8L2 = 16 * 1 + 7;
// A line of own-givens0.txt that the cascade and one guess give up on.
constexpr int kGivenUpLine = 1;

// A puzzle of 256 characters ('0' for an empty cell) as the board loads it.
GridSymbols SymbolsOf(const std::string& puzzle) {
  GridSymbols cells{};
  for (int i = 0; i < kCells; ++i) cells[i] = puzzle[i] == '0' ? '\0' : puzzle[i];
  return cells;
}

// Ctrl+K, as the window's shortcut delivers it (the offscreen platform never makes the window
// active, so typed shortcuts do not reach it).
void PressCtrlK(QWidget& window) {
  for (QShortcut* shortcut : window.findChildren<QShortcut*>())
    if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+K"))) {
      emit shortcut->activated();
      return;
    }
  ADD_FAILURE() << "no Ctrl+K";
}

TEST_F(WindowTest, AHintComesInFourPresses) {
  open(writeGrid("indice.tvl16", OwnGrid("own-givens125.txt", 0)));
  EXPECT_EQ(w().widget(Ctl::Indice)->geometry(), QRect(157, 17, 22, 16));

  // 1: the unit, tinted.
  click(Ctl::Indice);
  for (int column = 0; column < 16; ++column) EXPECT_EQ(cell(1, column).background(), clHintUnit);
  EXPECT_EQ(cell(2, 0).background(), clCream);
  EXPECT_TRUE(w().visible(Ctl::Indication));
  EXPECT_EQ(w().text(Ctl::Indication), "Indice : regardez L2");
  // 2: the technique's name; Ctrl+I presses the same button.
  EXPECT_EQ(control<QToolButton>(Ctl::Indice)->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
  click(Ctl::Indice);
  EXPECT_EQ(w().text(Ctl::Indication), "Indice : Elimination simple de candidats");
  // 3: the cells, as the step display colours them.
  click(Ctl::IndiceTab);
  EXPECT_EQ(cell(kCellC10L2).background(), clYellow);
  EXPECT_EQ(cell(kCellC8L2).background(), clAqua);
  // 4: the sentence, and the deduction on the board.
  click(Ctl::Indice);
  EXPECT_EQ(w().text(Ctl::Indication), "ELIMINATION SIMPLE DE CANDIDAT (1) en C8 L2, car 1 en C10 L2");
  EXPECT_EQ(p().grand.WorkGrid[kCellC8L2].value, 'C');
  EXPECT_EQ(cell(kCellC8L2).text(), "C");
  EXPECT_EQ(cell(kCellC8L2).background(), clCream);
  EXPECT_EQ(cell(1, 0).background(), clCream);
  // The next press starts the next hint.
  click(Ctl::Indice);
  EXPECT_EQ(w().text(Ctl::Indication).rfind("Indice : regardez ", 0), 0u);
}

TEST_F(WindowTest, UndoTakesTheHintShownAwayAndOnlyIt) {
  open(writeGrid("indice.tvl16", OwnGrid("own-givens125.txt", 0)));
  const std::string loaded = grid();
  for (int presses = 1; presses <= 3; ++presses) {
    SCOPED_TRACE(presses);
    for (int i = 0; i < presses; ++i) click(Ctl::Indice);
    click(Ctl::Annuler);
    for (int i = 0; i < kCells; ++i) ASSERT_EQ(cell(i).background(), clCream) << i;
    EXPECT_FALSE(w().visible(Ctl::Indication));
    EXPECT_EQ(grid(), loaded);  // the grid's loading is still there
    // The next press starts the hint again, from the unit.
    click(Ctl::Indice);
    EXPECT_EQ(w().text(Ctl::Indication), "Indice : regardez L2");
    click(Ctl::Annuler);
  }
  // With no hint shown, undo is undo again: the loading goes.
  click(Ctl::Annuler);
  EXPECT_NE(grid(), loaded);
}

TEST_F(WindowTest, TheCheckMarksWrongSymbolsUntilTheirNextEntry) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  open(writeGrid("verifier.tvl16", puzzle));
  // Two wrong symbols that clash with no given, and one right one.
  std::vector<int> wrong;
  int right = -1;
  std::string board = puzzle;
  for (int i = 0; i < 256 && (wrong.size() < 2 || right < 0); ++i) {
    if (puzzle[i] != '0') continue;
    if (right < 0) {
      right = i;
      board[i] = solution[i];
      continue;
    }
    for (char symbol : std::string("123456789ABCDEFG")) {
      bool clash = symbol == solution[i];
      for (int j = 0; j < 256 && !clash; ++j)
        clash = board[j] == symbol &&
                (j / 16 == i / 16 || j % 16 == i % 16 ||
                 RegionNumber(j / 16, j % 16) == RegionNumber(i / 16, i % 16));
      if (!clash) {
        wrong.push_back(i);
        board[i] = symbol;
        typeInto(cell(i), QString(QChar(symbol)));
        break;
      }
    }
  }
  ASSERT_EQ(wrong.size(), 2u);
  typeInto(cell(right), QString(QChar(solution[right])));

  boxes.message("2 cases fausses");
  PressCtrlK(w());
  EXPECT_TRUE(boxes.allCame());
  EXPECT_EQ(cell(wrong[0]).background(), clWrongEntry);
  EXPECT_EQ(cell(wrong[1]).background(), clWrongEntry);
  EXPECT_EQ(cell(right).background(), clCream);

  // A hint on a wrong position says so and offers the check.
  boxes.message(std::string("Une de vos cases est fausse.\n\n") + kMsgOfferCheck);
  boxes.message("2 cases fausses");
  click(Ctl::Indice);
  EXPECT_TRUE(boxes.allCame());

  // The next entry in a marked cell takes its mark away.
  typeInto(cell(wrong[0]), "0");
  EXPECT_EQ(cell(wrong[0]).background(), clCream);
  EXPECT_EQ(cell(wrong[1]).background(), clWrongEntry);
  boxes.message("1 case fausse");
  PressCtrlK(w());
  EXPECT_TRUE(boxes.allCame());
}

TEST_F(WindowTest, AfterTheMultipleSolutionsMessageTheOneSolutionCanBeShown) {
  // A minimal grid of ours that the cascade and one guess cannot finish.
  const std::string puzzle = OwnGrid("own-givens0.txt", kGivenUpLine);
  const std::string solution = CountSolutions(puzzle).first;
  ASSERT_FALSE(solution.empty());
  LoadGrid(p(), SymbolsOf(puzzle));
  boxes.message(kMsgGuessing);
  boxes.message(kMsgNoGuess);
  boxes.message(kMsgOneSolution);  // answered Yes
  click(Ctl::Go);
  EXPECT_TRUE(boxes.allCame());
  EXPECT_EQ(grid(), solution);
  const int open = static_cast<int>(puzzle.find('0'));
  EXPECT_EQ(cell(open).textColor(), clSolution);
  EXPECT_EQ(cell(open).text(), std::string(1, solution[open]));
}


// Where the ten are stuck, the hint goes on with the second ladder in the same four presses: a
// finned X-wing points at its symbol; a chain draws its links on their candidates, true ones on
// one colour and false ones on another, over the cells it passes through.
TEST_F(WindowTest, HintsGoOnPastTheTenWithAFishAndAChain) {
  struct Case {
    const char* file;
    int line;
    const char* technique;
    bool chain;
  };
  for (const Case& c : {Case{"own-givens100.txt", 2, "X-wing à nageoire", false},
                        Case{"own-givens0.txt", 8, "Chaîne alternée", true}}) {
    SCOPED_TRACE(c.technique);
    const std::string puzzle = OwnGrid(c.file, c.line);
    const std::string solution = CountSolutions(puzzle).first;
    LoadGrid(p(), SymbolsOf(puzzle));
    std::string look;
    bool found = false;
    for (int hint = 0; hint < 300 && !found; ++hint) {
      click(Ctl::Indice);
      look = w().text(Ctl::Indication);
      if (look.rfind("Indice : regardez ", 0) != 0) {
        // The steps at a glance before the hint, made in a press of their own.
        click(Ctl::Indice);
        look = w().text(Ctl::Indication);
      }
      ASSERT_EQ(look.rfind("Indice : regardez ", 0), 0u) << look;
      click(Ctl::Indice);
      const std::string name = w().text(Ctl::Indication);
      ASSERT_EQ(name.rfind("Indice : ", 0), 0u) << name;
      found = name == std::string("Indice : ") + c.technique;
      if (!found) click(Ctl::Indice), click(Ctl::Indice);
    }
    ASSERT_TRUE(found);
    // The third press: the cells, and for a chain its links on their candidates.
    click(Ctl::Indice);
    int on = 0, off = 0, yellow = 0;
    for (int i = 0; i < kCells; ++i) {
      yellow += cell(i).background() == clYellow;
      for (std::uint32_t k = 1; k <= 16; ++k) {
        const bool isOn = cell(i).linksOn() & (1u << k), isOff = cell(i).linksOff() & (1u << k);
        if (!isOn && !isOff) continue;
        // A link lies on a candidate the cell shows.
        EXPECT_NE(cell(i).text().find(SymbolChar(static_cast<int>(k))), std::string::npos) << i;
        on += isOn, off += isOff;
      }
    }
    EXPECT_GT(yellow, 0);
    if (c.chain) {
      EXPECT_GT(on, 0);
      EXPECT_GT(off, 0);
      // Drawn: the cell of a true link holds the colour of true links.
      for (int i = 0; i < kCells; ++i) {
        if (!cell(i).linksOn()) continue;
        const QImage picture = cell(i).grab().toImage();
        bool seen = false;
        for (int y = 0; y < picture.height() && !seen; ++y)
          for (int x = 0; x < picture.width() && !seen; ++x)
            seen = picture.pixelColor(x, y) == Palette().linkOn;
        EXPECT_TRUE(seen) << i;
        break;
      }
    } else {
      EXPECT_EQ(look.rfind("Indice : regardez les ", 0), 0u) << look;
      EXPECT_EQ(on + off, 0);
    }
    // The fourth: the sentence, the deduction made, and the links gone.
    std::vector<std::string> before;
    for (int i = 0; i < kCells; ++i) before.push_back(cell(i).text());
    click(Ctl::Indice);
    EXPECT_FALSE(w().text(Ctl::Indication).empty());
    int changed = 0;
    for (int i = 0; i < kCells; ++i) changed += cell(i).text() != before[i];
    EXPECT_GT(changed, 0);
    for (int i = 0; i < kCells; ++i) {
      ASSERT_EQ(cell(i).linksOn() | cell(i).linksOff(), 0u) << i;
      if (p().grand.WorkGrid[i].value) {
        EXPECT_EQ(p().grand.WorkGrid[i].value, solution[i]) << i;
      }
    }
  }
}

// "Techniques avancées" ticked: kept in the settings; where the ten are stuck, "Résoudre" goes on
// with the second ladder instead of guessing, and the report names the advanced techniques and
// the rating. Unticked, the same grid goes to the guess as before.
TEST_F(WindowTest, WithTechniquesAvanceesTheSolveGoesOnWithTheLadderInsteadOfGuessing) {
  const std::string puzzle = OwnGrid("own-givens0.txt", 8);
  const std::string solution = CountSolutions(puzzle).first;
  LoadGrid(p(), SymbolsOf(puzzle));
  ASSERT_TRUE(w().visible(Ctl::Avancees));
  EXPECT_FALSE(w().checked(Ctl::Avancees));
  click(Ctl::Avancees);
  EXPECT_TRUE(p().prefs.advancedTechniques);
  EXPECT_EQ(ReadSettingsFile().prefs.advancedTechniques, true);

  boxes.messageStartingWith("Méthodes utilisées pour résoudre cette grille");
  click(Ctl::Go);
  ASSERT_TRUE(boxes.allCame());
  const std::string report = boxes.texts().back();
  EXPECT_NE(report.find("Techniques avancées utilisées :\n\n- "), std::string::npos) << report;
  EXPECT_NE(report.find("\n\nCote "), std::string::npos) << report;
  EXPECT_EQ(grid(), solution);

  click(Ctl::Avancees);
  EXPECT_FALSE(ReadSettingsFile().prefs.advancedTechniques);
  LoadGrid(p(), SymbolsOf(puzzle));
  boxes.message(kMsgGuessing);
  boxes.message(kMsgNoGuess);
  boxes.message(kMsgOneSolution);  // answered Yes
  click(Ctl::Go);
  EXPECT_TRUE(boxes.allCame());
}

}  // namespace
}  // namespace tavelo::qt::testing
