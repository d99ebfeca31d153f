#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "WindowFixture.h"
#include "app/shell/Help.h"
#include "app/qt/QtKeys.h"
#include "app/qt/Wiring.h"
#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "files/GridFile.h"
#include "online/Download.h"
#include "tests/support/ExactCover.h"

namespace tavelo::qt::testing {
namespace {

using tavelo::testing::FirstSolution;
using tavelo::testing::OwnGrid;

// ---------------------------------------------------------------------------------------------
// The window as designed.

TEST_F(WindowTest, EveryControlStartsInItsDesignState) {
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const ControlState s = DesignState(c);
    SCOPED_TRACE(ControlName(c));
    EXPECT_EQ(w().enabled(c), s.enabled);
    EXPECT_EQ(w().visible(c), s.visible);
    EXPECT_EQ(w().checked(c), s.checked);
    if (s.itemIndex >= 0) {
      EXPECT_EQ(w().itemIndex(c), s.itemIndex);
    }
    if (!s.text.empty()) {
      EXPECT_EQ(w().text(c), s.text);
    }
    if (c == Ctl::Form || c == Ctl::Memo || c == Ctl::Techniques) {
      EXPECT_EQ(w().height(c), s.height);
    }
    if (c == Ctl::Form) {
      EXPECT_EQ(w().width(c), s.width);
    }
  }
}

TEST_F(WindowTest, TheLayoutFollowsTheDesign) {
  EXPECT_EQ(w().windowTitle(), QStringLiteral("    Tavelo 2.2"));
  EXPECT_EQ(w().size(), QSize(877, 613));
  // Resizable and maximisable (the board scales), never smaller than the design.
  EXPECT_EQ(w().minimumSize(), QSize(877, 613));
  EXPECT_TRUE(w().windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(w().widget(Ctl::Fond)->geometry(), QRect(283, 18, 573, 573));
  EXPECT_EQ(w().widget(Ctl::Panel1)->geometry(), QRect(0, 0, 262, 613));
  EXPECT_EQ(w().widget(Ctl::Temps)->geometry(), QRect(0, 588, 262, 25));
  EXPECT_EQ(cell(0).geometry(), QRect(3, 3, 35, 35));
  EXPECT_EQ(cell(0, 4).geometry(), QRect(145, 3, 35, 35));
  EXPECT_EQ(cell(255).geometry(), QRect(534, 534, 35, 35));
  EXPECT_EQ(cell(5, 10).toolTip(), QStringLiteral("C 11  L 6\n   R 7"));
  EXPECT_EQ(cell(255).toolTip(), QStringLiteral("C 16  L 16\n   R 16"));
  EXPECT_EQ(cell(255).cursor().shape(), Qt::ArrowCursor);
  // The three tabs, 82 pixels wide each.
  QTabWidget* menu = w().menu();
  ASSERT_EQ(menu->count(), 3);
  EXPECT_EQ(menu->tabText(0), QString::fromUtf8("Résolution"));
  EXPECT_EQ(menu->tabText(1), QStringLiteral("Fabrication"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menu->tabBar()->tabRect(i).width(), 82);
  // Captions as the program writes them.
  const struct {
    Ctl c;
    const char* text;
  } captions[] = {{Ctl::Go, "Résoudre"},
                  {Ctl::Aller, "Départ"},
                  {Ctl::Suivant, "Suite"},
                  {Ctl::Button1, "Tout cocher"},
                  {Ctl::Candidat, "Permet candidat seul (F2)"},
                  {Ctl::Direct, "Résolution directe"},
                  {Ctl::PaP, "Résolution pas à pas"},
                  {Ctl::Solution, "Solution et étude"},
                  {Ctl::NivFab, "Niveaux"},
                  {Ctl::Voir, "Chiffres"},
                  {Ctl::Auto, "Générateur automatique de grille"},
                  {Ctl::Unicite, "Application du principe d'unicité"},
                  {Ctl::StaticText1, "Dernières grilles téléchargées"},
                  {Ctl::Repos, "Pause"},
                  {Ctl::Label2, "KWZ"}};
  for (const auto& c : captions) EXPECT_EQ(w().text(c.c), c.text) << ControlName(c.c);
  auto* niveau = control<QComboBox>(Ctl::Niveau);
  ASSERT_EQ(niveau->count(), 6);
  EXPECT_EQ(niveau->itemText(5), QStringLiteral("Niveau 6"));
  auto* cc = control<QComboBox>(Ctl::CC);
  ASSERT_EQ(cc->count(), 17);
  EXPECT_EQ(cc->itemText(16), QStringLiteral("G"));
  EXPECT_EQ(w().widget(Ctl::Efface)->toolTip(), QStringLiteral("Nouvelle grille"));
  EXPECT_EQ(w().widget(Ctl::Sauve)->toolTip(),
            QString::fromUtf8("Enregistrer l'état de la grille"));
}

TEST_F(WindowTest, StepByStepModeMakesTheWindowTallerAndShowsThePanelAndTheLog) {
  w().setVisible(Ctl::Solution, true);
  QTest::qWait(10);
  click(Ctl::PaP);
  EXPECT_EQ(w().height(Ctl::Form), 750);
  EXPECT_EQ(w().size(), QSize(877, 723));
  EXPECT_EQ(w().memo()->geometry(), QRect(0, 613, 877, 110));
  EXPECT_TRUE(w().memo()->isVisible());
  EXPECT_TRUE(w().widget(Ctl::Techniques)->isVisible());
  EXPECT_EQ(w().widget(Ctl::Techniques)->geometry(), QRect(8, 245, 249, 337));
  EXPECT_EQ(w().widget(Ctl::Panel1)->height(), 613);
  click(Ctl::Direct);
  EXPECT_EQ(w().height(Ctl::Form), 640);
  EXPECT_EQ(w().size(), QSize(877, 613));
  EXPECT_FALSE(w().memo()->isVisible());
  EXPECT_FALSE(w().widget(Ctl::Techniques)->isVisible());
}

// A mode the user changes in its control reaches the program's modes, which the rules read.
TEST_F(WindowTest, ModesTheUserChangesReachTheProgram) {
  // The program starts with the modes its controls show.
  EXPECT_TRUE(DirectSelected(p()));
  EXPECT_FALSE(StepByStepSelected(p()));
  EXPECT_EQ(ModeGroupItem(p()), w().itemIndex(Ctl::Choix));
  EXPECT_EQ(ConstructionLevel(p()), w().itemIndex(Ctl::NivFab));
  EXPECT_EQ(SymmetryItem(p()), w().itemIndex(Ctl::Symetrie));
  EXPECT_EQ(FrontTab(p()), kTabResolution);
  SetChoix(p(), kChoixSolving);  // enables the box Candidat
  qobject_cast<QAbstractButton*>(w().widget(Ctl::Candidat))->click();
  EXPECT_TRUE(PencilMarkMode(p()));
  qobject_cast<QAbstractButton*>(w().widget(Ctl::PaP))->click();
  EXPECT_TRUE(StepByStepSelected(p()));
  EXPECT_FALSE(DirectSelected(p()));
  qobject_cast<QAbstractButton*>(w().widget(Ctl::NivExact))->click();
  EXPECT_EQ(ExactLevelWanted(p()), w().checked(Ctl::NivExact));
  auto* symmetry = qobject_cast<QComboBox*>(w().widget(Ctl::Symetrie));
  const int before = SymmetryItem(p());
  QTest::keyClick(symmetry, before + 1 < symmetry->count() ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_NE(SymmetryItem(p()), before);
  EXPECT_EQ(SymmetryItem(p()), symmetry->currentIndex());
}

TEST_F(WindowTest, ControlsSetByTheProgramRaiseNoEvent) {
  w().setVisible(Ctl::Solution, true);
  w().setChecked(Ctl::PaP, true);  // PaPClick would make the window taller
  EXPECT_EQ(w().height(Ctl::Form), 640);
  EXPECT_TRUE(w().checked(Ctl::PaP));
  EXPECT_FALSE(w().checked(Ctl::Direct));
  // The program can unselect the selected radio button, as it does before selecting Direct.
  w().setChecked(Ctl::PaP, false);
  EXPECT_FALSE(w().checked(Ctl::PaP));
  EXPECT_FALSE(w().checked(Ctl::Direct));
  w().setChecked(Ctl::Direct, true);
  w().setItemIndex(Ctl::Choix, kChoixSolving);  // ChoixClick would clear the log
  w().appendLog("ligne");
  w().setItemIndex(Ctl::Choix, kChoixSetup);
  EXPECT_EQ(w().memo()->toPlainText(), QStringLiteral("ligne"));
  w().setItemIndex(Ctl::Menu, kTabDownload);
  EXPECT_FALSE(p().state.FabricationShown);
  EXPECT_EQ(w().menu()->currentIndex(), kTabDownload);
  w().setItemIndex(Ctl::Menu, kTabResolution);
  // Disabling the active sheet leaves it the active page.
  w().setEnabled(Ctl::Resolution, false);
  EXPECT_EQ(w().menu()->currentIndex(), kTabResolution);
  EXPECT_FALSE(w().enabled(Ctl::Resolution));
  w().setEnabled(Ctl::Resolution, true);
}

TEST_F(WindowTest, ChoosingTheSolvingModeUnselectsPaPAndSelectsDirect) {
  w().setVisible(Ctl::Solution, true);
  click(Ctl::PaP);
  ASSERT_EQ(w().height(Ctl::Form), 750);
  auto* choix = control<QGroupBox>(Ctl::Choix);
  auto radios = choix->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 3);
  QTest::mouseClick(radios[1], Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(w().itemIndex(Ctl::Choix), kChoixSolving);
  EXPECT_TRUE(w().checked(Ctl::Direct));
  EXPECT_FALSE(w().checked(Ctl::PaP));
  EXPECT_EQ(w().height(Ctl::Form), 640);
  EXPECT_TRUE(w().enabled(Ctl::Candidat));
}

// However short its text, a box leaves its title room in the frame the desktop draws: the
// title in bold with four buttons of a title bar beside it (a narrower box has its title cut to
// "T…").
TEST_F(WindowTest, BoxesAreWideEnoughForTheirTitle) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  int width = 0;
  QString title;
  auto measure = [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    width = box->width();
    title = box->windowTitle();
  };
  const struct {
    const char* text;
    bool question;
  } boxesShown[] = {{"Bravo !", false}, {"Pas possible !", false}, {"Réessayer ?", true}};
  for (const auto& b : boxesShown) {
    boxes.message(b.text, measure);
    if (b.question) {
      w().askYesNo(b.text, "Problème de connection");
    } else {
      w().showMessage(b.text);
    }
    ASSERT_TRUE(boxes.allCame());
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * 24 + 2 * 16;
    EXPECT_GE(width, needed) << b.text;
  }
}

// The list to choose a grid from shows its longest line whole: a grid's number, givens,
// level and rating (the test's screen, 800 pixels wide, has room for it).
TEST_F(WindowTest, TheChooserIsWideEnoughForItsLines) {
  const std::vector<std::string> items = {
      "n° 1 — 110 chiffres donnés — niveau 4+",
      "n° 2 — 23 chiffres donnés — demande un essai — Cote 7.6 — Chaîne alternée (Expert)",
      "n° 3 — 96 chiffres donnés — niveau 2 — Cote 2.3 — Elimination simple (Facile)"};
  int hidden = -1, shown = 0, longest = 0;
  boxes.dialog([&](QDialog* dialog) {
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    hidden = list->horizontalScrollBar()->maximum();
    shown = list->viewport()->width();
    longest = list->sizeHintForColumn(0);
    dialog->reject();
  });
  EXPECT_FALSE(w().askChoice("Choisir une grille", "Laquelle charger ?", items));
  ASSERT_TRUE(boxes.allCame());
  EXPECT_EQ(hidden, 0);
  EXPECT_GE(shown, longest);
}

TEST_F(WindowTest, MessagesHaveOkAndQuestionsYesAndNoWithTheWarningIcon) {
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption;
  auto look = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    buttons = box->standardButtons();
    icon = box->icon();
    caption = box->windowTitle();
  };
  boxes.message("Bravo !", look);
  w().showMessage("Bravo !");
  EXPECT_EQ(buttons, QMessageBox::Ok);
  boxes.message("Réessayer ?", look);
  EXPECT_TRUE(w().askYesNo("Réessayer ?", "Problème de connection"));
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(caption, QStringLiteral("Problème de connection"));
}

// ---------------------------------------------------------------------------------------------
// Cells.

TEST_F(WindowTest, KeysAreTranslatedToTheCodesTheHandlersCompare) {
  const struct {
    int qtKey;
    Qt::KeyboardModifiers mods;
    int code;
  } cases[] = {
      {Qt::Key_3, Qt::NoModifier, Key::Digit0 + 3},
      {Qt::Key_3, Qt::KeypadModifier, Key::Numpad0 + 3},
      {Qt::Key_0, Qt::KeypadModifier, Key::Numpad0},
      {Qt::Key_B, Qt::NoModifier, Key::A + 1},
      {Qt::Key_F2, Qt::NoModifier, Key::F2},
      {Qt::Key_Left, Qt::KeypadModifier, Key::Left},
      {Qt::Key_Shift, Qt::ShiftModifier, Key::Shift},
      {Qt::Key_Backtab, Qt::ShiftModifier, Key::Tab},
      {Qt::Key_Return, Qt::NoModifier, Key::Enter},
      {Qt::Key_Enter, Qt::KeypadModifier, Key::Enter},
      {Qt::Key_Delete, Qt::NoModifier, Key::Delete},
      {Qt::Key_Eacute, Qt::NoModifier, Key::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(VirtualKey(c.qtKey, c.mods), c.code) << c.qtKey;
  const ShiftState s = ShiftOf(Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(s.ctrl);
  EXPECT_TRUE(s.alt);
  EXPECT_FALSE(s.shift);
}

TEST_F(WindowTest, ACellTakesSymbolsOnlyAndAtMostSixteen) {
  CellWidget& c = cell(40);
  c.setFocus();
  QTest::keyClicks(&c, "1xH2 a-");
  EXPECT_EQ(c.text(), "12a");  // pencil marks keep what was typed
  QTest::keyClick(&c, Qt::Key_Backspace);
  EXPECT_EQ(c.text(), "12");
  QTest::keyClick(&c, Qt::Key_Home);
  QTest::keyClick(&c, Qt::Key_Delete);
  EXPECT_EQ(c.text(), "2");
  QTest::keyClicks(&c, "3456789ABCDEFG0123");
  EXPECT_EQ(c.text().size(), 16u);
}

TEST_F(WindowTest, TypingInTheSolvingModeGivesARedValueAndAClashIsRefusedWithItsMessage) {
  w().setVisible(Ctl::Solution, true);
  auto radios = control<QGroupBox>(Ctl::Choix)->findChildren<QRadioButton*>();
  QTest::mouseClick(radios[1], Qt::LeftButton, {}, QPoint(6, 8));
  ASSERT_EQ(w().itemIndex(Ctl::Choix), kChoixSolving);

  typeInto(cell(4, 4), "b");
  EXPECT_EQ(p().grand.WorkGrid[16 * 4 + 4].value, 'B');
  EXPECT_EQ(cell(4, 4).text(), "B");
  EXPECT_EQ(cell(4, 4).textColor(), clRed);
  EXPECT_EQ(cell(4, 4).fontSize(), 18);

  typeInto(cell(3, 9), "5");
  Rgb flashed = clCream;
  std::string shownWhileOpen;
  boxes.message("Attention !\n\nCe chiffre est déjà présent sur la L4 en C10", [&] {
    flashed = cell(3, 9).background();
    shownWhileOpen = cell(3, 2).text();
  });
  typeInto(cell(3, 2), "5");
  EXPECT_TRUE(boxes.allCame());
  EXPECT_EQ(flashed, clYellow);
  EXPECT_EQ(shownWhileOpen, "5");
  EXPECT_EQ(cell(3, 2).text(), "");
  EXPECT_EQ(cell(3, 9).background(), clCream);
  EXPECT_EQ(p().grand.WorkGrid[16 * 3 + 2].value, 0);
}

// The keys typed on after a symbol the box refuses reach the board after the box, in order:
// none is lost, none goes into the box; the box keeps its own keys (the fixture's OK here).
TEST_F(WindowTest, KeysTypedWhileABoxIsUpReachTheBoardInOrderAfterIt) {
  w().setVisible(Ctl::Solution, true);
  auto radios = control<QGroupBox>(Ctl::Choix)->findChildren<QRadioButton*>();
  QTest::mouseClick(radios[1], Qt::LeftButton, {}, QPoint(6, 8));
  ASSERT_EQ(w().itemIndex(Ctl::Choix), kChoixSolving);
  typeInto(cell(3, 9), "5");

  std::string whileOpen;
  boxes.message("Attention !\n\nCe chiffre est déjà présent sur la L4 en C10", [&] {
    QWidget* box = QApplication::activeModalWidget();
    QWidget* inBox = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(inBox, '7');
    QTest::keyClick(inBox, Qt::Key_Right);
    QTest::keyClick(inBox, '8');
    QTest::keyClick(inBox, Qt::Key_Right);
    QTest::keyClick(inBox, Qt::Key_F2);
    QTest::keyClick(inBox, '9');
    whileOpen = cell(3, 2).text() + "|" + cell(3, 3).text() + "|" + cell(3, 4).text();
  });
  typeInto(cell(3, 2), "5");
  ASSERT_TRUE(boxes.allCame());
  EXPECT_EQ(whileOpen, "5||");  // nothing reached the board while the box was up
  const Grid& work = p().grand.WorkGrid;
  EXPECT_EQ(work[16 * 3 + 2].value, '7');
  EXPECT_EQ(cell(3, 2).fontSize(), 18);
  // Each arrow took the next keys one cell on: 8 as a value, then 9 as a pencil mark after F2.
  EXPECT_EQ(work[16 * 3 + 3].value, '8');
  EXPECT_EQ(cell(3, 3).fontSize(), 18);
  EXPECT_TRUE(w().checked(Ctl::Candidat));
  EXPECT_EQ(cell(3, 4).text(), "9");
  EXPECT_EQ(cell(3, 4).fontSize(), 6);
  EXPECT_EQ(work[16 * 3 + 4].value, 0);
  EXPECT_EQ(w().focusWidget(), &cell(3, 4));
}

TEST_F(WindowTest, F2CtrlKeypadAndShiftArrowsReachTheirHandlers) {
  typeInto(cell(0, 0), "3");
  typeInto(cell(7, 7), "3");
  QTest::keyClick(&cell(2, 15), Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(w().itemIndex(Ctl::CC), 3);
  EXPECT_EQ(w().text(Ctl::CC), "3");
  EXPECT_EQ(cell(7, 7).background(), clYellow);
  EXPECT_EQ(cell(0, 1).background(), clCream);

  // F2 turns pencil-mark mode on and off, and the value of the cell it is pressed in stays.
  QTest::keyClick(&cell(0, 0), Qt::Key_F2);
  EXPECT_TRUE(w().checked(Ctl::Candidat));
  EXPECT_EQ(cell(0, 0).fontSize(), 18);
  QTest::keyClick(&cell(0, 0), Qt::Key_F2);
  EXPECT_FALSE(w().checked(Ctl::Candidat));
  EXPECT_EQ(cell(0, 0).fontSize(), 18);
  EXPECT_EQ(cell(0, 0).text(), "3");

  cell(2, 15).setFocus();
  QTest::keyClick(&cell(2, 15), Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(p().state.CurrentCell, 16 * 3);
  EXPECT_EQ(QApplication::focusWidget(), &cell(3, 0));
  EXPECT_TRUE(cell(3, 0).allSelected());
}

// ---------------------------------------------------------------------------------------------
// Solving step by step, and what may happen while a step waits.

class StepByStep : public WindowTest {
 protected:
  std::string solution;

  void SetUp() override {
    WindowTest::SetUp();
    const std::string puzzle = OwnGrid("own-givens200.txt", 5);
    solution = *FirstSolution(puzzle);
    open(writeGrid("pas.tvl16", puzzle));
    ASSERT_TRUE(boxes.allCame());
    click(Ctl::PaP);
    click(Ctl::Button1);
    ASSERT_TRUE(w().widget(Ctl::Aller)->isVisible());
    // "Départ" is ready as soon as the grid is: the information run leaves the buttons alone.
    ASSERT_TRUE(w().enabled(Ctl::Aller));
  }
  int logLines() {
    return w().memo()->document()->blockCount() - (w().memo()->toPlainText().isEmpty() ? 1 : 0);
  }
};

TEST_F(StepByStep, EachStepWaitsForSuite) {
  int suites = 0;
  int linesAtLastSuite = 0;
  // "Suite" is pressed once per shown step, only when a new line has come.
  Repeatedly presser([&] {
    auto* suite = w().widget(Ctl::Suivant);
    if (suite->isEnabled() && logLines() > linesAtLastSuite) {
      linesAtLastSuite = logLines();
      ++suites;
      QTest::mouseClick(suite, Qt::LeftButton);
    }
    return false;
  });
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Aller);  // "Départ", ready since the grid was opened
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(boxes.allCame());
  EXPECT_GT(suites, 0);
  EXPECT_EQ(suites, logLines());
  EXPECT_EQ(grid(), solution);
  EXPECT_FALSE(w().enabled(Ctl::Suivant));
  EXPECT_TRUE(w().enabled(Ctl::Go));
}

TEST_F(StepByStep, ATabChangeWhileAStepWaitsReleasesIt) {
  bool switched = false;
  Repeatedly switcher([&] {
    if (logLines() < 1) return false;
    QTabBar* bar = w().menu()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabFabrication).center());
    switched = true;
    return true;
  });
  click(Ctl::Go);  // returns at the first step, which waits in the window's own event loop
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(switched);
  EXPECT_EQ(w().itemIndex(Ctl::Menu), kTabFabrication);
  EXPECT_EQ(w().menu()->currentIndex(), kTabFabrication);
  EXPECT_TRUE(p().state.FabricationShown);
  EXPECT_EQ(w().itemIndex(Ctl::CC), 0);
  EXPECT_EQ(w().height(Ctl::Form), 640);  // direct solving again
  EXPECT_FALSE(w().handlerRunning());
}

TEST_F(StepByStep, ClosingWhileAStepWaitsEndsTheSolveAndClosesWithoutAnyBox) {
  const std::string before = grid();
  const std::size_t boxesBefore = boxes.texts().size();
  bool closeAsked = false;
  bool stillOpenAfterAsking = false;
  Repeatedly closer([&] {
    if (logLines() < 1) return false;
    w().close();
    closeAsked = true;
    stillOpenAfterAsking = w().isVisible();
    return true;
  });
  click(Ctl::Go);  // no report: an unexpected box fails the test
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(closeAsked);
  // No handler runs while a step waits: the window goes at once.
  EXPECT_FALSE(stillOpenAfterAsking);
  EXPECT_EQ(logLines(), 1);           // no step after the close
  EXPECT_EQ(grid(), before);          // and no end of the solve either
  EXPECT_EQ(boxes.texts().size(), boxesBefore);
  QTest::qWait(20);
  EXPECT_FALSE(w().isVisible());
}

// "Refaire" while a step waits ends the solve: "Suite" goes, no step of it runs afterwards, and
// the next "Résoudre" is a whole solve of its own.
TEST_F(StepByStep, RefaireWhileAStepWaitsEndsTheSolve) {
  const std::string givens = grid();
  const std::size_t boxesBefore = boxes.texts().size();
  Repeatedly refaire([&] {
    if (logLines() < 3) {
      if (w().enabled(Ctl::Suivant) && logLines() > 0) QTest::mouseClick(w().widget(Ctl::Suivant), Qt::LeftButton);
      return false;
    }
    QTest::mouseClick(w().widget(Ctl::Refaire), Qt::LeftButton);
    return true;
  }, 20);
  click(Ctl::Go);
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(refaire.done());
  EXPECT_EQ(boxes.texts().size(), boxesBefore);
  EXPECT_FALSE(w().enabled(Ctl::Suivant));
  EXPECT_TRUE(w().enabled(Ctl::Go));
  EXPECT_EQ(logLines(), 0);
  EXPECT_EQ(grid(), givens);
  QTest::qWait(50);
  EXPECT_EQ(logLines(), 0);

  int linesAtLastSuite = 0;
  Repeatedly presser([&] {
    auto* suite = w().widget(Ctl::Suivant);
    if (suite->isEnabled() && logLines() > linesAtLastSuite) {
      linesAtLastSuite = logLines();
      QTest::mouseClick(suite, Qt::LeftButton);
    }
    return false;
  });
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Go);
  ASSERT_TRUE(solveOver());
  EXPECT_TRUE(boxes.allCame());
  EXPECT_EQ(grid(), solution);
}

TEST_F(WindowTest, ClosingDuringAGenerationEndsTheRunAndThenCloses) {
  QTabBar* bar = w().menu()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabFabrication).center());
  ASSERT_EQ(w().itemIndex(Ctl::Menu), kTabFabrication);
  // The click starts the run and returns at its first pause; the close comes before the window's
  // loop takes the run up again.
  click(Ctl::Auto);
  ASSERT_TRUE(p().state.GeneratorRunning);
  w().close();
  ASSERT_TRUE(longRunsOver());
  EXPECT_FALSE(p().state.GeneratorRunning);
  EXPECT_TRUE(w().enabled(Ctl::Menu));
  EXPECT_FALSE(w().visible(Ctl::Attente));
  EXPECT_TRUE(boxes.texts().empty());  // a stopped run shows no report
  QTest::qWait(20);
  EXPECT_FALSE(w().isVisible());
}

// "Niveau exact" and the symmetry sit in the strip between the levels and the buttons, inside
// the tab and over none of its controls, which keep their places; "Arrêter" shows only while a
// search runs.
TEST_F(WindowTest, TheExactLevelControlsFitTheFabricationTabsFreeSpace) {
  const struct {
    Ctl c;
    QRect where;
  } design[] = {{Ctl::NivFab, QRect(16, 8, 209, 81)},    {Ctl::Voir, QRect(24, 104, 57, 25)},
                {Ctl::Bcandidats, QRect(92, 104, 57, 25)}, {Ctl::Ajustage, QRect(160, 104, 57, 25)},
                {Ctl::Auto, QRect(32, 136, 177, 25)}};
  QWidget* page = w().widget(Ctl::TabFab);
  for (Ctl added : {Ctl::NivExact, Ctl::Symetrie}) {
    QWidget* widget = w().widget(added);
    EXPECT_EQ(widget->parentWidget(), page) << ControlName(added);
    EXPECT_TRUE(page->rect().contains(widget->geometry())) << ControlName(added);
    for (const auto& d : design) {
      EXPECT_EQ(w().widget(d.c)->geometry(), d.where) << ControlName(d.c);
      EXPECT_FALSE(widget->geometry().intersects(d.where)) << ControlName(added) << " over " << ControlName(d.c);
    }
  }
  EXPECT_FALSE(w().widget(Ctl::NivExact)->geometry().intersects(w().widget(Ctl::Symetrie)->geometry()));
  EXPECT_EQ(w().text(Ctl::NivExact), "Niveau exact");
  EXPECT_FALSE(w().checked(Ctl::NivExact));
  auto* symmetry = control<QComboBox>(Ctl::Symetrie);
  ASSERT_EQ(symmetry->count(), 3);
  EXPECT_EQ(symmetry->currentText(), QString::fromUtf8("Sans symétrie"));
  EXPECT_EQ(symmetry->itemText(1), QString::fromUtf8("Symétrie centrale"));
  EXPECT_FALSE(w().widget(Ctl::Arret)->isVisible());
  EXPECT_EQ(w().text(Ctl::Arret), "Arrêter");
}

// An exact-level search from the window: "Arrêter" stops it and the board keeps its grid; run
// to its end, it brings a grid that needs its level, with the report.
TEST_F(WindowTest, AnExactLevelSearchCanBeStoppedOrRunToItsEnd) {
  const std::string before = OwnGrid("own-givens125.txt", 0);
  open(writeGrid("a.tvl16", before));
  QTabBar* bar = w().menu()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabFabrication).center());
  ASSERT_EQ(w().itemIndex(Ctl::Menu), kTabFabrication);
  QTest::mouseClick(w().widget(Ctl::NivExact), Qt::LeftButton, {},
                    QPoint(6, w().widget(Ctl::NivExact)->height() / 2));
  ASSERT_TRUE(w().checked(Ctl::NivExact));
  QTest::mouseClick(w().widget(Ctl::NivFab)->findChildren<QRadioButton*>()[3], Qt::LeftButton);
  ASSERT_EQ(w().itemIndex(Ctl::NivFab), 3);

  // The click starts the search and returns at its first pause; the window's loop would take
  // it up again, but "Arrêter" comes first.
  click(Ctl::Auto);
  ASSERT_TRUE(p().state.GeneratorRunning);
  EXPECT_TRUE(w().widget(Ctl::Arret)->isVisible());
  EXPECT_FALSE(w().enabled(Ctl::Menu));
  click(Ctl::Arret);
  ASSERT_TRUE(longRunsOver());
  EXPECT_FALSE(p().state.GeneratorRunning);
  EXPECT_TRUE(w().enabled(Ctl::Menu));
  EXPECT_FALSE(w().widget(Ctl::Arret)->isVisible());
  EXPECT_FALSE(w().visible(Ctl::Attente));
  std::string givens;
  for (const Cell& c : p().grand.ThirdGrid) givens += c.value ? c.value : '0';
  EXPECT_EQ(givens, before);

  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Auto);
  ASSERT_TRUE(longRunsOver());
  ASSERT_TRUE(boxes.allCame());
  EXPECT_NE(boxes.texts().back().find("Niveau "), std::string::npos);
  EXPECT_EQ(boxes.texts().back().find("Niveau 2"), std::string::npos);
  EXPECT_EQ(boxes.texts().back().find("Niveau 1"), std::string::npos);
  givens.clear();
  for (const Cell& c : p().grand.ThirdGrid) givens += c.value ? c.value : '0';
  EXPECT_EQ(tavelo::testing::CountSolutions(givens), 1);
  EXPECT_EQ(w().itemIndex(Ctl::Menu), kTabResolution);
}

// ---------------------------------------------------------------------------------------------
// The player's work: a failed solve, and the clues.

class PlayerWork : public WindowTest {
 protected:
  std::string puzzle, solution;
  void SetUp() override {
    WindowTest::SetUp();
    puzzle = OwnGrid("own-givens110.txt", 0);
    solution = *FirstSolution(puzzle);
    open(writeGrid("grille.tvl16", puzzle));
    ASSERT_TRUE(boxes.allCame());
  }
};

TEST_F(PlayerWork, AfterPasPossibleTheBoardIsAsThePlayerLeftIt) {
  typeInto(cell(1, 12), "8");  // C13 L2: clashes with nothing, but wrong
  ASSERT_NE(solution[16 * 1 + 12], '8');
  const std::string before = grid();
  const std::size_t boxesBefore = boxes.texts().size();
  std::vector<QString> shown;
  for (int i = 0; i < kCells; ++i) shown.push_back(QString::fromStdString(cell(i).text()));
  boxes.message("Pas possible !");
  click(Ctl::Go);
  ASSERT_TRUE(boxes.allCame());
  EXPECT_EQ(grid(), before);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(QString::fromStdString(cell(i).text()), shown[i]) << i;
  EXPECT_EQ(cell(1, 12).textColor(), clRed);

  // A right symbol away from the wrong one is taken without any box.
  int right = -1;
  for (int i = 0; i < kCells && right < 0; ++i)
    if (puzzle[i] == '0' && i / 16 > 4 && i % 16 < 8) right = i;
  ASSERT_GE(right, 0);
  typeInto(cell(right), QString(QChar(solution[right])));
  EXPECT_EQ(p().grand.WorkGrid[right].value, solution[right]);
  typeInto(cell(right), "0");
  EXPECT_EQ(p().grand.WorkGrid[right].value, 0);
  EXPECT_EQ(boxes.texts().size(), boxesBefore + 1);  // "Pas possible !" only
}

TEST_F(PlayerWork, ACluesSymbolCannotBeTypedOverWhilePlaying) {
  int given = 0;
  while (puzzle[given] == '0') ++given;
  const QString clue(QChar(puzzle[given]));
  const std::size_t boxesBefore = boxes.texts().size();
  cell(given).setFocus();
  QTest::mouseClick(&cell(given), Qt::LeftButton);  // a click puts the caret in the text
  QTest::keyClick(&cell(given), puzzle[given] == '1' ? '2' : '1');
  EXPECT_EQ(QString::fromStdString(cell(given).text()), clue);
  QTest::keyClick(&cell(given), Qt::Key_Backspace);
  QTest::keyClick(&cell(given), Qt::Key_Delete);
  QTest::keyClick(&cell(given), '0');
  EXPECT_EQ(QString::fromStdString(cell(given).text()), clue);
  EXPECT_EQ(cell(given).textColor(), clBlack);
  EXPECT_EQ(cell(given).fontSize(), ValueFontSize);
  click(Ctl::Refaire);
  EXPECT_EQ(QString::fromStdString(cell(given).text()), clue);
  EXPECT_EQ(p().grand.ThirdGrid[given].value, puzzle[given]);
  EXPECT_EQ(boxes.texts().size(), boxesBefore);
}

// Qt's own boxes and dialogs speak French, whatever the desktop's language.
TEST_F(WindowTest, QtsOwnButtonsDialogsAndQuestionsAreInFrench) {
  QString yes, no;
  boxes.message("Réessayer ?", [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
    no = box->button(QMessageBox::No)->text().remove(QLatin1Char('&'));
  });
  w().askYesNo("Réessayer ?", "Problème de connection");
  EXPECT_EQ(yes, QStringLiteral("Oui"));
  EXPECT_EQ(no, QStringLiteral("Non"));

  QStringList buttons;
  boxes.file("", [&](QWidget* dialog) {
    for (auto* b : dialog->findChildren<QPushButton*>())
      buttons << b->text().remove(QLatin1Char('&'));
  });
  click(Ctl::Ouvre);
  EXPECT_TRUE(buttons.contains(QStringLiteral("Annuler"))) << buttons.join(u',').toStdString();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Ouvrir"))) << buttons.join(u',').toStdString();

  // The question of a save over an existing file is Qt's own, in French too.
  const QString overwrite = QCoreApplication::translate(
      "QFileDialog", "%1 already exists.\nDo you want to replace it?");
  EXPECT_TRUE(overwrite.contains(QStringLiteral("existe déjà"))) << overwrite.toStdString();
}

// The file dialog's list is French too, whatever the desktop's language: its columns, a
// folder's type, a file's size and date.
TEST_F(WindowTest, TheFileDialogsListSpeaksFrench) {
  const std::string folder = tempDir() + "/liste";
  std::filesystem::create_directories(folder + "/dossier");
  std::ofstream(folder + "/petit.tvl16") << std::string(768, 'x');
  const QString file = QString::fromStdString(folder + "/petit.tvl16");
  QStringList headers;
  std::map<QString, QStringList> rows;
  boxes.file("", [&](QWidget* d) {
    auto* dialog = static_cast<QFileDialog*>(d);
    dialog->setDirectory(QString::fromStdString(folder));
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    // The folder is read beside the event loop.
    for (int waited = 0; waited < 5000; waited += 20) {
      const QModelIndex root = view->rootIndex();
      if (model->rowCount(root) == 2 &&
          !model->index(1, 1, root).data().toString().isEmpty() &&
          !model->index(0, 2, root).data().toString().isEmpty())
        break;
      QTest::qWait(20);
    }
    for (int c = 0; c < 4; ++c) headers << model->headerData(c, Qt::Horizontal).toString();
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r)
      for (int c = 0; c < 4; ++c)
        rows[model->index(r, 0, root).data().toString()]
            << model->index(r, c, root).data().toString();
  });
  click(Ctl::Ouvre);
  ASSERT_TRUE(boxes.allCame());
  const QLocale french(QLocale::French, QLocale::France);
  EXPECT_EQ(headers.join(u'|').toStdString(), "Nom|Taille|Type|Dernière modification");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows["dossier"].value(2).toStdString(), "Dossier");
  EXPECT_EQ(rows["petit.tvl16"].value(1).toStdString(), "768 octets");
  EXPECT_EQ(rows["petit.tvl16"].value(3).toStdString(),
            french.toString(QFileInfo(file).lastModified(), QLocale::ShortFormat).toStdString());
}

// Without a browser, the guide shows in a window of the program, with its pictures, and its
// links to its own parts work there.
TEST_F(WindowTest, TheGuideShowsInTheProgramsOwnViewer) {
  const std::string guide = FindDataFile(kGuideFile, {std::string(TAVELO_SOURCE_DIR) + "/docs"});
  ASSERT_FALSE(guide.empty());
  w().showHtmlPage(guide);
  QTextBrowser* viewer = w().pageViewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  EXPECT_TRUE(viewer->isWindow());
  EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("Fabrication")));
  // Its first picture is loaded from beside it.
  const QString html = viewer->toHtml();
  const qsizetype at = html.indexOf(QStringLiteral("guide/"));
  ASSERT_GE(at, 0);
  const QString name = html.mid(at, html.indexOf(QLatin1Char('"'), at) - at);
  const QVariant picture = viewer->document()->resource(
      QTextDocument::ImageResource, viewer->source().resolved(QUrl(name)));
  EXPECT_TRUE(picture.isValid()) << name.toStdString();
  // A link to one of its parts: the page stays, and scrolls there.
  viewer->verticalScrollBar()->setValue(0);
  emit viewer->anchorClicked(QUrl(QStringLiteral("#horloge")));
  QTest::qWait(20);
  EXPECT_EQ(viewer->source().fileName(), QUrl::fromLocalFile(QString::fromStdString(guide)).fileName());
  EXPECT_GT(viewer->verticalScrollBar()->value(), 0);
  // A link to the page beside it opens that page.
  emit viewer->anchorClicked(QUrl(QStringLiteral("Don.htm")));
  EXPECT_EQ(viewer->source().fileName(), QStringLiteral("Don.htm"));
}

// The viewer on its screen: the window whole on the screen's free area, each of the guide's
// figures a block of its own (no blank gap around a picture on a heading's line), no picture
// wider than the window, and a link to a picture shows that picture, not its bytes as text.
TEST_F(WindowTest, TheGuideViewerFitsItsScreenAndShowsItsFiguresAndPictures) {
  const std::string docs = std::string(TAVELO_SOURCE_DIR) + "/docs";
  w().showHtmlPage(FindDataFile(kGuideFile, {docs}));
  QTextBrowser* viewer = w().pageViewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  QTest::qWait(20);
  const QRect room = viewer->screen()->availableGeometry();
  EXPECT_TRUE(room.contains(viewer->frameGeometry()))
      << viewer->frameGeometry().width() << "x" << viewer->frameGeometry().height() << " on "
      << room.width() << "x" << room.height();

  // Each picture alone in its block, and as wide as the window at most.
  auto pictures = [&] {
    std::vector<std::pair<QString, double>> found;  // the block's other text, the width
    for (QTextBlock b = viewer->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
          found.emplace_back(b.text().remove(QChar::ObjectReplacementCharacter).trimmed(),
                             it.fragment().charFormat().toImageFormat().width());
    return found;
  };
  const auto guide = pictures();
  ASSERT_GE(guide.size(), 4u);
  for (const auto& [text, width] : guide) {
    EXPECT_TRUE(text.isEmpty()) << text.left(60).toStdString();
    EXPECT_LE(width, viewer->viewport()->width());
  }

  // The page of the rating, then one of its pictures, and back.
  emit viewer->anchorClicked(QUrl(QStringLiteral("Cote des grilles.html")));
  ASSERT_GE(pictures().size(), 4u);
  emit viewer->anchorClicked(QUrl(QStringLiteral("guide/avance-ailes.png")));
  EXPECT_EQ(viewer->source().fileName(), QStringLiteral("avance-ailes.png"));
  const auto picture = pictures();
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_GT(picture[0].second, 0);
  EXPECT_LE(picture[0].second, viewer->viewport()->width());
  EXPECT_LT(viewer->toPlainText().size(), 40) << viewer->toPlainText().left(80).toStdString();
  EXPECT_FALSE(viewer->toPlainText().contains(QStringLiteral("PNG")));
  emit viewer->anchorClicked(QUrl(QStringLiteral("tavelo:retour")));
  EXPECT_EQ(viewer->source().fileName(), QStringLiteral("Cote des grilles.html"));
}

// ---------------------------------------------------------------------------------------------
// Files, the clock and the hot spot.

TEST_F(WindowTest, OpenAndSaveThroughTheDialogsRememberingTheFolder) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 6);
  const std::string folder = tempDir() + "/grilles";
  std::filesystem::create_directories(folder);
  const std::string path = writeGrid("grilles/a.tvl16", puzzle);
  QStringList filters;
  boxes.file(path, [&](QWidget* d) { filters = static_cast<QFileDialog*>(d)->nameFilters(); });
  boxes.messageStartingWith("Méthodes utilisées");
  click(Ctl::Ouvre);
  // Grid files first (the dialog's own choice), then a file in any other notation.
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Tavelo (*tvl16)"),
                                  QStringLiteral("Grilles dans une autre notation (*)")}));
  EXPECT_EQ(tavelo::testing::KeepsGivens(puzzle, grid()), true);
  EXPECT_EQ(w().itemIndex(Ctl::Choix), kChoixSolving);

  QString folderShown;
  boxes.file(folder + "/copie", [&](QWidget* d) {
    folderShown = static_cast<QFileDialog*>(d)->directory().absolutePath();
  });
  click(Ctl::Sauve);
  EXPECT_EQ(folderShown.toStdString(), folder);
  std::ifstream saved(folder + "/copie.tvl16", std::ios::binary);
  std::stringstream bytes;
  bytes << saved.rdbuf();
  GridSymbols cells{};
  for (int i = 0; i < kCells; ++i) cells[i] = p().grand.WorkGrid[i].value;
  // The grid's 256 lines, then the game's section.
  EXPECT_EQ(bytes.str().substr(0, 768), FormatGridFile(cells));

  // A cancelled dialog changes nothing.
  boxes.file("");
  click(Ctl::Ouvre);
  EXPECT_EQ(tavelo::testing::KeepsGivens(puzzle, grid()), true);
}

TEST_F(WindowTest, AGridNamedOnTheCommandLineIsOpened) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 7);
  boxes.messageStartingWith("Méthodes utilisées");
  w().openFromCommandLine(writeGrid("b.tvl16", puzzle));
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  EXPECT_TRUE(tavelo::testing::KeepsGivens(puzzle, grid()));
  EXPECT_EQ(cell(0).text().empty(), puzzle[0] == '0');
}

// The report of a grid named on the command line waits for the window to be on screen and
// opens over it: a box opened before the desktop has placed the window goes to the screen's
// corner.
TEST_F(WindowTest, TheReportAtStartOpensOverTheWindowOnceItIsOnScreen) {
  const std::string puzzle = OwnGrid("own-givens200.txt", 7);
  MainWindow next;
  Wire(next, online);
  bool onScreen = false;
  QRect box, window;
  boxes.messageStartingWith("Méthodes utilisées", [&] {
    onScreen = next.windowHandle() && next.windowHandle()->isExposed();
    box = QApplication::activeModalWidget()->frameGeometry();
    window = next.frameGeometry();
  });
  next.openFromCommandLine(writeGrid("b.tvl16", puzzle));
  QTest::qWait(50);  // the desktop takes its time to place the window
  next.move(40, 30);
  next.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.allCame(); }, 5000));
  EXPECT_TRUE(onScreen);
  EXPECT_TRUE(window.contains(box.center())) << box.center().x() << "," << box.center().y();
}

TEST_F(WindowTest, DepartStartsTheClockTimerAndPauseStopsIt) {
  click(Ctl::Depart);
  EXPECT_TRUE(w().timer(Ctl::Timer)->isActive());
  EXPECT_EQ(w().timer(Ctl::Timer)->interval(), 1000);
  EXPECT_EQ(w().text(Ctl::Temps), "00:00:00");
  click(Ctl::Repos);
  EXPECT_TRUE(w().checked(Ctl::Repos));
  EXPECT_FALSE(w().timer(Ctl::Timer)->isActive());
  click(Ctl::Repos);
  EXPECT_TRUE(w().timer(Ctl::Timer)->isActive());
  click(Ctl::Depart);
  EXPECT_FALSE(w().timer(Ctl::Timer)->isActive());
}

TEST_F(WindowTest, TheHotSpotTakesTheRecoveryGestureWithCtrlAndAltOnly) {
  w().setText(Ctl::Attente, "Ajustage...");
  w().setVisible(Ctl::Attente, true);
  QWidget* hot = w().hotSpot();
  ASSERT_EQ(hot->geometry(), QRect(208, 328, 33, 33));
  QTest::mouseClick(hot, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
  EXPECT_TRUE(w().visible(Ctl::Attente));
  QTest::mouseClick(hot, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
  EXPECT_FALSE(w().visible(Ctl::Attente));
  EXPECT_EQ(w().text(Ctl::Attente), "Veuillez patienter SVP...");
  // The hot spot lies over the picture, which takes the clicks everywhere else.
  EXPECT_EQ(w().widget(Ctl::Panel1)->childAt(hot->geometry().center()), hot);
}

// ---------------------------------------------------------------------------------------------
// The download tab and the proxy panel reach their handlers.

TEST_F(WindowTest, TheDownloadTabsControlsReachTheirHandlers) {
  QTabBar* bar = w().menu()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabDownload).center());
  ASSERT_EQ(w().itemIndex(Ctl::Menu), kTabDownload);
  EXPECT_TRUE(
      w().widget(Ctl::SiteLogo)
          ->toolTip()
          .startsWith(QString::fromUtf8(
              "Si vous êtes sur le web,\nvous pouvez récupérer directement les grilles de ")));

  // No site set: the click opens "Réglages" at the site's field (cancelled here) and sends
  // nothing; the headless screen's message is checked with the download's logic.
  boxes.dialog([](QDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), "reglages");
    dialog->reject();
  });
  click(Ctl::SiteLogo);
  EXPECT_TRUE(boxes.allCame());

  // "Proxy" shows the panel; Enter in an edit applies it like "OK" and hides it.
  click(Ctl::Proxy);
  EXPECT_TRUE(w().visible(Ctl::ChampProxy));
  EXPECT_EQ(w().focusWidget(), w().widget(Ctl::Authent));
  // The panel shows what Proxy.ini holds (the folder outlives a run): type over it.
  w().setText(Ctl::Pt, "");
  QTest::keyClicks(w().widget(Ctl::Pt), "8080");
  QTest::keyClick(w().widget(Ctl::Pt), Qt::Key_Return);
  EXPECT_FALSE(w().visible(Ctl::ChampProxy));
  EXPECT_EQ(online.proxy.port, 8080);

  // Ctrl+Alt+S released in the level list calls the batch count.
  QTest::keyClick(w().widget(Ctl::Niveau), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(w().visible(Ctl::nbAppels));
  EXPECT_EQ(w().text(Ctl::nbAppels), "100");
  EXPECT_TRUE(p().state.BatchStop);
  // A key typed into the count re-arms it; the text is a number or "0".
  QTest::keyClick(w().widget(Ctl::nbAppels), Qt::Key_X);
  EXPECT_TRUE(p().state.BatchStop);

  // Going back to the solving tab hides the proxy panel.
  click(Ctl::Proxy);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kTabResolution).center());
  EXPECT_FALSE(w().visible(Ctl::ChampProxy));
}

// ---------------------------------------------------------------------------------------------
// Help, links and the title animation.

TEST_F(WindowTest, Image3StartsAndStopsTheTitleAnimation) {
  EXPECT_EQ(w().shell().title.SavedCaption, "    Tavelo 2.2");  // kept at the first activation
  QTimer* timer = w().timer(Ctl::Timer1);
  ASSERT_NE(timer, nullptr);
  click(Ctl::Image3);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 50);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w().windowTitle().startsWith("     "); }, 3000));
  click(Ctl::Image3);
  EXPECT_FALSE(timer->isActive());
  const QString title = w().windowTitle();
  EXPECT_TRUE(title.endsWith(QStringLiteral("    Tavelo 2.2")));
  QTest::qWait(150);
  EXPECT_EQ(w().windowTitle(), title);  // it stays where it was
}

TEST_F(WindowTest, TheHelpButtonAndTheLinkReachTheirHandlers) {
  // A stand-in for the desktop's opener records what it is given.
  const std::string bin = tempDir() + "/bin", record = tempDir() + "/opened";
  std::filesystem::create_directories(bin);
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const std::string path = bin + ":" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  // The tests may run where no guide or contact page is installed: the button and the link say
  // so.
  if (FindDataFile(kGuideFile).empty()) boxes.message(kGuideMissing);
  click(Ctl::SpeedButton1);
  const bool contact = !FindDataFile(kContactFile).empty();
  if (!contact) boxes.message(kContactMissing);
  click(Ctl::Label2);
  if (!contact) return;
  // The shell creates the record before printf writes into it: wait for a whole line, not
  // only for the file.
  std::string opened;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        std::ifstream in(record);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        if (text.empty() || text.back() != '\n') return false;
        opened = text.substr(0, text.find('\n'));
        return true;
      },
      5000));
  EXPECT_EQ(std::filesystem::path(opened).filename(), "Don.htm");
}

}  // namespace
}  // namespace tavelo::qt::testing
