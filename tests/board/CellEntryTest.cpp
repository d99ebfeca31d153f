#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Fabrication.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::KeyOf;
using testing::TestProgram;

class Entry : public ::testing::Test {
 protected:
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  Grid& work = p.grand.WorkGrid;
  Grid& givens = p.grand.ThirdGrid;

  // A user's key stroke in cell i: key down, the view edits its text, key up.
  void press(int i, int key, std::string_view textAfter, ShiftState shift = {}) {
    CellKeyDown(p, i, key, shift);
    ui.cell(i).setText(textAfter);
    CellTyped(p, i, textAfter);
    CellKeyUp(p, i, key, shift);
  }
  // Types a text into cell i, replacing what it showed; the last character's key is released.
  void type(int i, std::string_view text) {
    press(i, text.empty() ? Key::Backspace : KeyOf(text.back()), text);
  }
  // A key that types nothing (arrow, Tab, Ctrl...): the text stays as it was.
  void navigate(int i, int key, ShiftState shift = {}) {
    CellKeyDown(p, i, key, shift);
    CellKeyUp(p, i, key, shift);
  }
  void solving() { SetChoix(p, kChoixSolving); }
  HeadlessCellView& view(int i) { return ui.cell(i); }
  void expectEmpty(int i) {
    EXPECT_EQ(work[i].value, 0) << i;
    EXPECT_EQ(work[i].candidateCount, 16) << i;
    EXPECT_EQ(view(i).text(), "") << i;
  }
};

TEST_F(Entry, ALowerCaseLetterWhileSolvingBecomesARedValueAtValueSize) {
  solving();
  type(CellIndex(4, 4), "b");
  const Cell& c = work[CellIndex(4, 4)];
  EXPECT_EQ(c.value, 'B');
  EXPECT_EQ(c.candidateCount, 1);
  EXPECT_EQ(c.candidateString, "B");
  EXPECT_EQ(view(CellIndex(4, 4)).text(), "B");
  EXPECT_EQ(view(CellIndex(4, 4)).textColor(), clRed);
  EXPECT_EQ(view(CellIndex(4, 4)).fontSize(), ValueFontSize);
  EXPECT_EQ(givens[CellIndex(4, 4)].value, 0);
  EXPECT_TRUE(ui.enabled(Ctl::Go));
  EXPECT_TRUE(ui.enabled(Ctl::Aller));
  EXPECT_TRUE(ui.enabled(Ctl::Info));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Entry, TheSetupModeTakesEverySymbolInBlackWithoutAnyCheck) {
  ASSERT_EQ(ui.itemIndex(Ctl::Choix), kChoixSetup);
  type(0, "5");
  type(1, "5");  // a clash, but nothing is checked while setting up
  EXPECT_EQ(work[0].value, '5');
  EXPECT_EQ(work[1].value, '5');
  EXPECT_EQ(view(1).textColor(), clBlack);
  EXPECT_EQ(givens[1].value, 0);  // a symbol set up by hand is no given
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Entry, AClashIsReportedWithTheOtherCellFlashedAndTheEntryCleared) {
  const struct {
    const char* name;
    int other;  // the cell already holding 5
    const char* message;
    bool flashes;
  } cases[] = {
      {"row", CellIndex(3, 9), "Attention !\n\nCe chiffre est déjà présent sur la L4 en C10", true},
      {"column", CellIndex(10, 2), "Attention !\n\nCe chiffre est déjà présent sur la L11 en C3",
       true},
      {"region", CellIndex(1, 0), kMsgClashRegion, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram fresh;
    Program& q = fresh.p;
    SetChoix(q, kChoixSolving);
    auto typeIn = [&](int i, const char* text) {
      ShowText(q, i, text);
      CellKeyUp(q, i, KeyOf(text[0]), {});
    };
    typeIn(c.other, "5");
    ASSERT_TRUE(fresh.screen.messages.empty());
    const int target = CellIndex(3, 2);
    std::vector<Rgb> otherWhileOpen;
    std::vector<std::string> targetWhileOpen;
    fresh.screen.onMessage = [&](std::string_view) {
      otherWhileOpen.push_back(fresh.screen.cell(c.other).background());
      targetWhileOpen.push_back(fresh.screen.cell(target).text());
    };
    typeIn(target, "5");
    ASSERT_EQ(fresh.screen.messages.size(), 1u);
    EXPECT_EQ(fresh.screen.messages[0], c.message);
    EXPECT_EQ(otherWhileOpen[0], c.flashes ? clYellow : clCream);
    EXPECT_EQ(targetWhileOpen[0], "5");  // the entry is seen while the message is open
    // Afterwards: the entry is gone, the other cell keeps its symbol and is cream again.
    EXPECT_EQ(q.grand.WorkGrid[target].value, 0);
    EXPECT_EQ(q.grand.WorkGrid[target].candidateCount, 16);
    EXPECT_EQ(fresh.screen.cell(target).text(), "");
    EXPECT_EQ(fresh.screen.cell(target).fontSize(), ValueFontSize);
    EXPECT_EQ(q.grand.WorkGrid[c.other].value, '5');
    EXPECT_EQ(fresh.screen.cell(c.other).background(), clCream);
  }
}

TEST_F(Entry, AfterAGuessStageAClashIsLeftUnreported) {
  solving();
  type(0, "5");
  p.state.GuessStage = true;
  type(1, "5");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(work[1].value, '5');
}

TEST_F(Entry, WithCandidatTickedASymbolIsAPencilMarkAndNothingClashes) {
  solving();
  type(20, "3");
  SetPencilMarkMode(p, true);
  type(21, "7");
  EXPECT_EQ(view(21).text(), "7");
  EXPECT_EQ(view(21).fontSize(), CandidateFontSize);
  EXPECT_EQ(view(21).textColor(), clRed);
  EXPECT_EQ(work[21].value, 0);
  EXPECT_EQ(work[21].candidateCount, 16);
  // Over a solved cell the value and the count stay.
  type(20, "9");
  EXPECT_EQ(work[20].value, '3');
  EXPECT_EQ(work[20].candidateCount, 1);
  // Two 7s in a row are no clash while pencil marks are on.
  type(22, "7");
  EXPECT_TRUE(IsGridConsistent(p));
  EXPECT_TRUE(ui.messages.empty());
}

// F2 turns pencil-mark mode on or off and changes no cell: a lone pencil mark stays a mark
// (one that would clash as a value is not erased with a message), a value stays a value at its
// size, several marks stay small, an empty cell stays empty, however often F2 is pressed.
TEST_F(Entry, F2TogglesTheModeAndNeverChangesWhatACellHolds) {
  solving();
  type(CellIndex(0, 0), "9");  // the 9 a mark of its row would clash with as a value
  type(CellIndex(3, 3), "6");
  navigate(CellIndex(3, 3), Key::F2);
  ASSERT_TRUE(ui.checked(Ctl::Candidat));
  type(CellIndex(0, 5), "9");   // a lone mark that would clash
  type(CellIndex(9, 9), "4");   // a lone mark that would not
  type(CellIndex(5, 5), "12");  // several marks
  navigate(CellIndex(5, 5), Key::F2);
  ASSERT_FALSE(ui.checked(Ctl::Candidat));
  ui.messages.clear();
  struct Shown {
    char value;
    int count;
    std::string text;
    int fontSize;
    Rgb colour;
    bool operator==(const Shown&) const = default;
  };
  auto shown = [&](int i) {
    return Shown{work[i].value, work[i].candidateCount, view(i).text(), view(i).fontSize(),
                 view(i).textColor()};
  };
  const int cells[] = {CellIndex(0, 0), CellIndex(3, 3), CellIndex(0, 5), CellIndex(9, 9),
                       CellIndex(5, 5), CellIndex(12, 12)};
  std::vector<Shown> before;
  for (int i : cells) before.push_back(shown(i));
  EXPECT_EQ(before[2].fontSize, CandidateFontSize);
  EXPECT_EQ(before[2].value, 0);
  for (int in : cells) {
    for (int press = 0; press < 3; ++press) {
      const bool mode = ui.checked(Ctl::Candidat);
      navigate(in, Key::F2);
      EXPECT_NE(ui.checked(Ctl::Candidat), mode);
      for (std::size_t k = 0; k < std::size(cells); ++k)
        EXPECT_TRUE(shown(cells[k]) == before[k]) << "F2 in " << in << ", cell " << cells[k];
    }
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(IsGridConsistent(p));
}

TEST_F(Entry, CtrlAndAKeypadDigitHighlightThatSymbol) {
  solving();
  for (int i : {2, 40, 77}) type(i, "3");
  type(5, "4");
  work[90].candidateString = "3F";
  work[90].candidateCount = 2;
  CellKeyDown(p, 5, Key::Numpad0 + 3, {.ctrl = true});
  EXPECT_EQ(ui.itemIndex(Ctl::CC), 3);
  for (int i = 0; i < kCells; ++i)
    EXPECT_EQ(view(i).background(), i == 2 || i == 40 || i == 77 ? clYellow : clCream) << i;
  CellKeyUp(p, 5, Key::Numpad0 + 3, {.ctrl = true});
  EXPECT_EQ(work[5].value, '4');  // the key typed nothing into the cell
  navigate(5, Key::Numpad0, {.ctrl = true});
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(view(i).background(), clCream) << i;
}

TEST_F(Entry, ShiftAndTheArrowsMoveAndWrapAtTheRowEnds) {
  const ShiftState shift{.shift = true};
  const struct {
    int from;
    int key;
    int to;
  } moves[] = {
      {CellIndex(2, 15), Key::Right, CellIndex(3, 0)},
      {CellIndex(3, 0), Key::Left, CellIndex(2, 15)},
      {CellIndex(2, 15), Key::Down, CellIndex(3, 15)},
      {CellIndex(3, 15), Key::Up, CellIndex(2, 15)},
  };
  for (const auto& m : moves) {
    const int focused = view(m.to).focusCount();
    CellKeyDown(p, m.from, m.key, shift);
    EXPECT_EQ(p.state.CurrentCell, m.to) << m.from;
    EXPECT_EQ(view(m.to).focusCount(), focused + 1);
    EXPECT_GE(view(m.to).selectAllCount(), 1);
  }
  // Up from the top row and down from the bottom row keep the cell reached last.
  p.state.CurrentCell = 77;
  CellKeyDown(p, CellIndex(0, 5), Key::Up, shift);
  EXPECT_EQ(p.state.CurrentCell, 77);
  CellKeyDown(p, CellIndex(15, 5), Key::Down, shift);
  EXPECT_EQ(p.state.CurrentCell, 77);
  // The release, Shift still held, focuses the cell again and enters nothing.
  const int focused = view(77).focusCount();
  CellKeyUp(p, CellIndex(15, 5), Key::Down, shift);
  EXPECT_EQ(view(77).focusCount(), focused + 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Entry, ASymbolTypedWithShiftIsAnOrdinaryEntry) {
  solving();
  p.state.CurrentCell = 0;
  press(50, Key::A + 1, "B", {.shift = true});
  EXPECT_EQ(work[50].value, 'B');
  EXPECT_EQ(view(0).focusCount(), 0);  // the focus did not jump
  EXPECT_EQ(p.state.CurrentCell, 0);
}

TEST_F(Entry, SeveralSymbolsMakeASolvedCellUnsolvedAndTheNextSolveFillsIt) {
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 0);
  const std::string solution = *testing::FirstSolution(puzzle);
  t.load(puzzle);
  Go(p);
  ASSERT_EQ(t.grid(), solution);
  int cell = 0;
  while (puzzle[cell] != '0') ++cell;
  type(cell, "12");
  EXPECT_EQ(view(cell).text(), "12");
  EXPECT_EQ(view(cell).fontSize(), CandidateFontSize);
  EXPECT_EQ(view(cell).textColor(), clRed);
  EXPECT_EQ(work[cell].value, 0);
  EXPECT_EQ(work[cell].candidateCount, 16);
  Go(p);
  EXPECT_EQ(t.grid(), solution);
  EXPECT_EQ(view(cell).text(), std::string(1, solution[cell]));
  EXPECT_EQ(view(cell).fontSize(), ValueFontSize);
}

TEST_F(Entry, ZeroOrAnErasedTextEmptiesTheCellInEveryMode) {
  // Setup mode: "0" leaves no "0" behind, and the cell is empty.
  type(10, "8");
  type(10, "0");
  expectEmpty(10);
  type(11, "9");
  type(11, "");
  expectEmpty(11);
  // Solving mode, over a red play; setting up, over a given: the given goes too. (While
  // playing, a given keeps its symbol: see PlayerWorkTest.)
  solving();
  type(12, "A");
  type(12, "0");
  expectEmpty(12);
  EXPECT_TRUE(ui.messages.empty());
  SetChoix(p, kChoixSetup);
  givens[13].value = '4';
  work[13].value = '4';
  work[13].candidateCount = 1;
  ShowText(p, 13, "4");
  type(13, "");
  expectEmpty(13);
  EXPECT_EQ(givens[13].value, 0);
  // The symbol can be typed elsewhere in the row now.
  solving();
  type(14, "4");
  EXPECT_EQ(work[14].value, '4');
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Entry, KeysThatTypeNothingLeaveGivensAndValuesAsTheyWere) {
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 1);
  t.load(puzzle);
  int given = 0;
  while (puzzle[given] == '0') ++given;
  for (int key : {Key::Tab, Key::Right, Key::Ctrl, Key::Alt, Key::Enter, Key::Home, Key::F1}) {
    navigate(given, key);
    EXPECT_EQ(givens[given].value, puzzle[given]) << key;
    EXPECT_EQ(view(given).textColor(), clBlack) << key;
  }
  // The given typed again, or F2 pressed twice over it, keeps it a given.
  type(given, std::string(1, puzzle[given]));
  navigate(given, Key::F2);
  navigate(given, Key::F2);
  EXPECT_EQ(givens[given].value, puzzle[given]);
  EXPECT_EQ(work[given].value, puzzle[given]);
  EXPECT_EQ(view(given).textColor(), clBlack);
  EXPECT_EQ(view(given).fontSize(), ValueFontSize);
}

TEST_F(Entry, FillingTheLastCellShowsBravoAndNavigatingAfterwardsDoesNotRepeatIt) {
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 2);
  const std::string solution = *testing::FirstSolution(puzzle);
  int last = 0;
  while (puzzle[last] != '0') ++last;
  std::string almost = solution;
  almost[last] = '0';
  t.load(almost);
  type(last, std::string(1, solution[last]));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kMsgBravo);
  EXPECT_TRUE(IsGridComplete(p));
  navigate(last, Key::Right);
  navigate(last, Key::Tab);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// The Fabrication tab: every symbol typed in the setup mode is a given, checked against the
// cell's candidates, and the grid is solved again at each one.
class FabricationEntry : public Entry {
 protected:
  void showFabrication() { BringTabToFront(p, kTabFabrication); }
};

TEST_F(FabricationEntry, ASymbolBecomesAGivenAndTheCascadeShowsItsCandidates) {
  showFabrication();
  ASSERT_TRUE(ConstructionMode(p));
  type(0, "1");
  EXPECT_EQ(givens[0].value, '1');
  EXPECT_EQ(view(0).textColor(), clBlack);
  // The board now shows the candidates of the others, without the 1 in the unit of cell 0.
  EXPECT_EQ(view(1).fontSize(), CandidateFontSize);
  EXPECT_EQ(view(1).text(), "23456789ABCDEFG");
  EXPECT_EQ(view(200).text(), "123456789ABCDEFG");
}

TEST_F(FabricationEntry, ASymbolThatIsNoCandidateIsRefused) {
  showFabrication();
  type(0, "1");
  ui.messages.clear();
  type(1, "1");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kMsgNotCandidate);
  EXPECT_EQ(view(1).text(), "23456789ABCDEFG");
  EXPECT_EQ(view(1).fontSize(), CandidateFontSize);
  EXPECT_EQ(work[1].value, 0);
  EXPECT_EQ(work[1].candidateCount, 16);
  EXPECT_EQ(givens[1].value, 0);
}

TEST_F(FabricationEntry, SeveralSymbolsAreRefusedAndTheCellEmptied) {
  showFabrication();
  type(0, "1");
  type(0, "12");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kMsgOneSymbol);
  EXPECT_EQ(view(0).text(), "");
  EXPECT_EQ(view(0).fontSize(), ValueFontSize);
  EXPECT_EQ(work[0].value, 0);
  EXPECT_EQ(givens[0].value, 0);  // the given went with its text
}

TEST_F(FabricationEntry, ZeroRemovesAGivenAndSolvesTheGridAgain) {
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 3);
  const std::string solution = *testing::FirstSolution(puzzle);
  t.load(puzzle);
  showFabrication();
  int given = 0;
  while (puzzle[given] == '0') ++given;
  type(given, "0");
  EXPECT_EQ(givens[given].value, 0);
  // The cascade finds the symbol again, and the board shows it as found (red).
  EXPECT_EQ(work[given].value, solution[given]);
  EXPECT_EQ(view(given).text(), std::string(1, solution[given]));
  EXPECT_EQ(view(given).textColor(), clRed);
}

TEST_F(FabricationEntry, AGivenThatLeadsTheCascadeIntoAClashIsTakenBackSilently) {
  // On a minimal puzzle some wrong candidate, placed as a given, lets the cascade run into a
  // clash: find one, putting back every wrong given that the cascade does not refute.
  const std::string puzzle = testing::OwnGrid("own-givens0.txt", 0);
  const std::string solution = *testing::FirstSolution(puzzle);
  t.load(puzzle);
  showFabrication();
  BcandidatsClick(p);
  ui.messages.clear();
  bool takenBack = false;
  int tries = 0;
  for (int i = 0; i < kCells && !takenBack && tries < 200; ++i) {
    if (work[i].candidateCount == 1) continue;
    const std::string candidates = work[i].candidateString.str();
    for (char wrong : candidates) {
      if (wrong == solution[i] || !work[i].candidateString.contains(wrong)) continue;
      ++tries;
      type(i, std::string(1, wrong));
      ASSERT_TRUE(ui.messages.empty()) << ui.messages[0];
      if (givens[i].value == 0) {
        takenBack = true;
        EXPECT_EQ(work[i].value, 0);
        // The board is redrawn as it was before the given: the cell shows its candidates.
        EXPECT_EQ(view(i).text(), work[i].candidateString.view());
        EXPECT_EQ(view(i).fontSize(), CandidateFontSize);
        EXPECT_TRUE(p.state.StopSearch);
        EXPECT_EQ(t.givens(), puzzle);
        break;
      }
      type(i, "0");  // not refuted: take it away again
      ASSERT_EQ(t.givens(), puzzle);
      if (work[i].candidateCount == 1) break;
    }
  }
  EXPECT_TRUE(takenBack) << "no wrong given was refuted in " << tries << " tries";
}

TEST_F(FabricationEntry, ARedSymbolThatClashesIsReportedAndLeft) {
  const std::string puzzle = testing::OwnGrid("own-givens200.txt", 4);
  t.load(puzzle);
  showFabrication();
  SetChoix(p, kChoixSolving);  // plays, not givens
  // A symbol of the first row's givens typed into an empty cell of that row.
  int empty = 0;
  while (puzzle[empty] != '0') ++empty;
  int given = 0;
  while (puzzle[given] == '0') ++given;
  ASSERT_LT(empty, 16);
  ASSERT_LT(given, 16);
  type(empty, std::string(1, puzzle[given]));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], kMsgNotPossible);
  EXPECT_EQ(view(empty).text(), std::string(1, puzzle[given]));
}

TEST_F(FabricationEntry, TheLastGivenAtLevelTwoEitherSwitchesToSolvingOrShowsWhatTheLevelReaches) {
  int switched = 0, shown = 0;
  for (const char* file : {"own-givens200.txt", "own-givens140.txt", "own-givens125.txt"}) {
    for (int line = 0; line < 2; ++line) {
      SCOPED_TRACE(std::string(file) + " " + std::to_string(line));
      TestProgram fresh;
      Program& q = fresh.p;
      const std::string puzzle = testing::OwnGrid(file, line);
      const std::string solution = *testing::FirstSolution(puzzle);
      int cell = 0;
      while (puzzle[cell] == '0') ++cell;
      std::string fewer = puzzle;
      fewer[cell] = '0';
      fresh.load(fewer);
      BringTabToFront(q, kTabFabrication);
      SetConstructionLevel(fresh.p, 1);  // "Niveau II"
      ShowText(q, cell, std::string(1, puzzle[cell]));
      CellKeyUp(q, cell, KeyOf(puzzle[cell]), {});
      ASSERT_EQ(q.grand.ThirdGrid[cell].value, puzzle[cell]);
      EXPECT_TRUE(q.state.AllTechniques);
      int large = 0, single = 0;
      for (int i = 0; i < kCells; ++i) {
        large += fresh.screen.cell(i).fontSize() == ValueFontSize;
        single += fresh.screen.cell(i).text() == std::string(1, solution[i]);
      }
      if (fresh.screen.itemIndex(Ctl::Choix) == kChoixSolving) {
        ++switched;  // the level suffices: ready to play
        EXPECT_TRUE(fresh.screen.enabled(Ctl::Ajustage));
        EXPECT_TRUE(fresh.screen.enabled(Ctl::Go));
        EXPECT_TRUE(fresh.screen.enabled(Ctl::Aller));
        EXPECT_TRUE(fresh.screen.enabled(Ctl::Info));
      } else if (single == kCells) {
        ++shown;  // the whole solution, what the level reaches in large print
        EXPECT_GT(large, 0);
        EXPECT_LT(large, kCells);
      }
    }
  }
  EXPECT_GT(switched + shown, 0);
}

}  // namespace
}  // namespace tavelo
