#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Fabrication.h"
#include "model/BoardState.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

// What the headless screen shows of the board, read without BoardState, so that a round trip
// is judged by something it did not write itself.
struct Shown {
  std::vector<std::string> texts;
  std::vector<int> fonts;
  std::vector<Rgb> colours, backgrounds;
  int choix = 0, cc = 0;
  bool candidat = false, candidatEnabled = false;
  bool operator==(const Shown&) const = default;
};

Shown ShownOn(const TestProgram& t) {
  Shown s;
  for (int i = 0; i < kCells; ++i) {
    const HeadlessCellView& v = const_cast<TestProgram&>(t).screen.cell(i);
    s.texts.push_back(v.text());
    s.fonts.push_back(v.fontSize());
    s.colours.push_back(v.textColor());
    s.backgrounds.push_back(v.background());
  }
  s.choix = t.screen.itemIndex(Ctl::Choix);
  s.cc = t.screen.itemIndex(Ctl::CC);
  s.candidat = t.screen.checked(Ctl::Candidat);
  s.candidatEnabled = t.screen.enabled(Ctl::Candidat);
  return s;
}

// The user types a text into a cell and releases the last key.
void Type(TestProgram& t, int cell, std::string_view text) {
  ShowText(t.p, cell, text);
  const char last = text.empty() ? '\0' : text.back();
  const int key = last >= '0' && last <= '9' ? Key::Digit0 + (last - '0')
                  : last >= 'A' && last <= 'G' ? Key::A + (last - 'A')
                                               : Key::Backspace;
  CellKeyUp(t.p, cell, key, ShiftState{});
}

// Takes the board, lets `disturb` change it, puts it back, and checks that the board, its
// grids and the screen are exactly what they were.
template <class Disturb>
void ExpectRoundTrip(TestProgram& t, Disturb disturb) {
  const BoardState before = Capture(t.p);
  const Shown shownBefore = ShownOn(t);
  const std::string grid = t.grid(), givens = t.givens();
  disturb();
  ASSERT_FALSE(Capture(t.p) == before) << "the disturbance changed nothing";
  Restore(t.p, before);
  EXPECT_TRUE(Capture(t.p) == before);
  EXPECT_TRUE(ShownOn(t) == shownBefore);
  EXPECT_EQ(t.grid(), grid);
  EXPECT_EQ(t.givens(), givens);
}

TEST(BoardState, PencilMarksAndPlaysOfASolvingGameComeBackExactly) {
  TestProgram t;
  const std::string puzzle = OwnGrid("own-givens140.txt", 2);
  t.load(puzzle);
  SetChoix(t.p, kChoixSolving);
  const int a = static_cast<int>(puzzle.find('0'));
  const int b = static_cast<int>(puzzle.find('0', a + 1));
  Type(t, a, "12A");  // pencil marks, in the view's text only
  CellKeyDown(t.p, b, Key::F2, {});
  Type(t, b, "7");  // a lone pencil mark
  CellKeyDown(t.p, b, Key::F2, {});
  t.screen.setItemIndex(Ctl::CC, 3);
  CCChange(t.p);
  t.p.state.CurrentCell = 42;

  ExpectRoundTrip(t, [&] {
    Type(t, a, "");
    Go(t.p);  // the whole solve over the board
    t.screen.setItemIndex(Ctl::CC, 0);
    CCChange(t.p);
    t.p.state.CurrentCell = 0;
  });
  EXPECT_EQ(t.screen.cell(a).text(), "12A");
  EXPECT_EQ(t.screen.cell(a).fontSize(), CandidateFontSize);
  EXPECT_EQ(t.screen.cell(b).text(), "7");
  EXPECT_EQ(t.p.state.CurrentCell, 42);
}

TEST(BoardState, AStepByStepSolveStoppedAtAShownStepComesBackWithItsColours) {
  TestProgram t;
  t.load(OwnGrid("own-givens115.txt", 0));
  t.selectStepByStep();
  Button1Click(t.p);  // every technique shown
  std::optional<BoardState> atStep;
  Shown shownAtStep;
  int waits = 0;
  t.screen.onWait = [&] {
    // Taken while the step's causes and targets are coloured, its candidates shown.
    if (++waits == 5) {
      atStep = Capture(t.p);
      shownAtStep = ShownOn(t);
    }
    SuivantClick(t.p);
  };
  Go(t.p);
  ASSERT_TRUE(atStep.has_value());
  ASSERT_FALSE(Capture(t.p) == *atStep);
  Restore(t.p, *atStep);
  EXPECT_TRUE(Capture(t.p) == *atStep);
  EXPECT_TRUE(ShownOn(t) == shownAtStep);
  int coloured = 0;
  for (int i = 0; i < kCells; ++i) coloured += t.screen.cell(i).background() != clCream;
  EXPECT_GT(coloured, 0);
}

TEST(BoardState, TheGuessStageSnapshotComesBack) {
  TestProgram t;
  t.load(OwnGrid("own-givens100.txt", 5));
  Go(t.p);  // leaves a snapshot of the guess stage behind
  ExpectRoundTrip(t, [&] {
    RefaireClick(t.p);
    t.p.grand.SnapshotGrid[3].candidateString = "12";
    t.p.grand.SnapshotGrid[3].candidateCount = 2;
  });
}

TEST(BoardState, AGridBeingBuiltOnTheFabricationTabComesBack) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  TestProgram t;
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, 0);
  int typed = 0;
  for (int i = 0; i < kCells && typed < 60; ++i)
    if (puzzle[i] != '0') Type(t, i, std::string(1, puzzle[i])), ++typed;
  BcandidatsClick(t.p);
  ExpectRoundTrip(t, [&] {
    for (int i = 0; i < kCells; ++i)
      if (puzzle[i] != '0' && !t.p.grand.ThirdGrid[i].value) Type(t, i, std::string(1, puzzle[i]));
  });
}

TEST(BoardState, AnyTextAViewHoldsComesBackEvenBeyondSixteenCharacters) {
  TestProgram t;
  t.load(OwnGrid("own-givens200.txt", 0));
  ShowText(t.p, 7, "123456789ABCDEFG123");
  ShowText(t.p, 200, "0123456789ABCDEF");
  ExpectRoundTrip(t, [&] {
    ShowText(t.p, 7, "");
    ShowText(t.p, 200, "x");
  });
  EXPECT_EQ(t.screen.cell(7).text(), "123456789ABCDEFG123");
  // A second capture into the same value drops the long text it no longer needs.
  BoardState reused = Capture(t.p);
  ShowText(t.p, 7, "5");
  Capture(t.p, reused);
  EXPECT_TRUE(reused.longTexts.empty());
  EXPECT_TRUE(reused == Capture(t.p));
}

TEST(BoardState, ARestoreOfTheSameBoardWritesNothing) {
  TestProgram t;
  t.load(OwnGrid("own-givens140.txt", 0));
  const BoardState s = Capture(t.p);
  const int events = t.screen.processEventsCount;
  Restore(t.p, s);
  EXPECT_EQ(t.screen.processEventsCount, events);  // no refresh, no handler
  EXPECT_TRUE(t.screen.messages.empty());
  EXPECT_TRUE(Capture(t.p) == s);
}

}  // namespace
}  // namespace tavelo
