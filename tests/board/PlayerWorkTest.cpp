// The board never shows what nobody played and never loses the player's work: after a failed
// solve, a reset in the middle of a step-by-step solve, a clue typed over, and while a grid is
// built by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "files/FileHandlers.h"
#include "board/Fabrication.h"
#include "app/shell/Shell.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::KeyOf;
using testing::TestProgram;

// What a cell shows.
struct Look {
  std::string text;
  int fontSize;
  Rgb colour;
  Rgb background;
  bool operator==(const Look&) const = default;
};

class PlayerWork : public ::testing::Test {
 protected:
  void SetUp() override {
    puzzle = testing::OwnGrid("own-givens110.txt", 0);
    solution = *testing::FirstSolution(puzzle);
    t.load(puzzle);
  }
  // A user's key stroke: the view's text becomes `text`, the key is released.
  void type(int i, std::string_view text, int key = Key::Unknown) {
    if (key == Key::Unknown) key = text.empty() ? Key::Backspace : KeyOf(text.back());
    CellKeyDown(p, i, key, {});
    ui.cell(i).setText(text);
    CellTyped(p, i, text);
    CellKeyUp(p, i, key, {});
  }
  std::vector<Look> board() {
    std::vector<Look> b;
    for (int i = 0; i < kCells; ++i) {
      const HeadlessCellView& v = ui.cell(i);
      b.push_back({v.text(), v.fontSize(), v.textColor(), v.background()});
    }
    return b;
  }

  std::string puzzle, solution;
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
};

// A symbol that clashes with nothing but is wrong makes "Résoudre" fail; the board, WorkGrid
// and the views are then as the player left them, and the play goes on from there.
TEST_F(PlayerWork, AFailedSolveLeavesTheBoardAsThePlayerLeftIt) {
  const int wrong = CellIndex(1, 12);  // C13 L2
  ASSERT_EQ(puzzle[wrong], '0');
  ASSERT_NE(solution[wrong], '8');
  for (const bool stepByStep : {false, true}) {
    SCOPED_TRACE(stepByStep ? "step by step" : "direct");
    TestProgram fresh;
    fresh.load(puzzle);
    Program& q = fresh.p;
    if (stepByStep) {
      fresh.selectStepByStep();
      Button1Click(q);
      fresh.answerSuiteAtOnce();
    }
    auto typeIn = [&](int i, const char* text) {
      ShowText(q, i, text);
      CellKeyUp(q, i, KeyOf(text[0]), {});
    };
    typeIn(wrong, "8");
    ASSERT_TRUE(fresh.screen.messages.empty());
    const std::string before = fresh.grid();
    std::vector<Look> lookBefore;
    for (int i = 0; i < kCells; ++i) {
      const HeadlessCellView& v = fresh.screen.cell(i);
      lookBefore.push_back({v.text(), v.fontSize(), v.textColor(), v.background()});
    }
    std::vector<Cell> cellsBefore(q.grand.WorkGrid.begin(), q.grand.WorkGrid.end());

    Go(q);
    ASSERT_FALSE(fresh.screen.messages.empty());
    ASSERT_EQ(fresh.screen.messages.back(), kMsgImpossible);
    EXPECT_EQ(fresh.grid(), before);
    for (int i = 0; i < kCells; ++i) {
      const HeadlessCellView& v = fresh.screen.cell(i);
      EXPECT_EQ((Look{v.text(), v.fontSize(), v.textColor(), v.background()}), lookBefore[i])
          << i;
      EXPECT_EQ(q.grand.WorkGrid[i].candidateCount, cellsBefore[i].candidateCount) << i;
      EXPECT_EQ(q.grand.WorkGrid[i].candidateString, cellsBefore[i].candidateString) << i;
    }
    EXPECT_EQ(fresh.givens(), puzzle);
    EXPECT_TRUE(fresh.screen.enabled(Ctl::Go));
    EXPECT_FALSE(fresh.screen.enabled(Ctl::Suivant));

    // A right symbol away from the wrong one is taken, "0" is no clash, and once the wrong
    // symbol is taken back "Résoudre" finishes the grid.
    fresh.screen.messages.clear();
    int right = -1;
    for (int i = 0; i < kCells && right < 0; ++i) {
      const Cell& c = q.grand.WorkGrid[i];
      const Cell& w = q.grand.WorkGrid[wrong];
      if (puzzle[i] == '0' && i != wrong && c.row != w.row && c.column != w.column &&
          RegionNumber(c.row, c.column) != RegionNumber(w.row, w.column))
        right = i;
    }
    ASSERT_GE(right, 0);
    const std::string symbol(1, solution[right]);
    typeIn(right, symbol.c_str());
    EXPECT_TRUE(fresh.screen.messages.empty()) << fresh.screen.messages[0];
    EXPECT_EQ(q.grand.WorkGrid[right].value, solution[right]);
    typeIn(right, "0");
    EXPECT_TRUE(fresh.screen.messages.empty()) << fresh.screen.messages[0];
    typeIn(right, symbol.c_str());
    typeIn(wrong, "0");
    EXPECT_TRUE(fresh.screen.messages.empty()) << fresh.screen.messages[0];
    Go(q);
    EXPECT_EQ(fresh.grid(), solution);
    for (const std::string& m : fresh.screen.messages) EXPECT_NE(m, kMsgImpossible);
  }
}

// Whatever resets the board while a step waits for "Suite" ends the solve there: no step of it
// runs afterwards, "Suite" goes, the board is what the reset alone would have made of it, and
// the next "Résoudre" solves the grid from its givens.
TEST_F(PlayerWork, AResetWhileAStepWaitsEndsTheSolve) {
  const std::string other = testing::OwnGrid("own-givens110.txt", 1);
  const struct {
    const char* name;
    std::function<void(TestProgram&)> reset;
  } cases[] = {
      {"Refaire", [](TestProgram& f) { RefaireClick(f.p); }},
      {"Nouvelle grille", [](TestProgram& f) { EffaceClick(f.p); }},
      // "Charger": a new grid and its information run, a whole solve inside the pause.
      {"Charger", [&](TestProgram& f) {
         f.load(other);
         InfoClick(f.p);
       }},
  };
  // What the cells show (their print sizes are what the last refresh left).
  auto looks = [](TestProgram& f) {
    std::vector<std::pair<std::string, Rgb>> b;
    for (int i = 0; i < kCells; ++i) b.emplace_back(f.screen.cell(i).text(), f.screen.cell(i).background());
    return b;
  };
  auto start = [&](TestProgram& f) {
    f.load(puzzle);
    f.selectStepByStep();
    Button1Click(f.p);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram alone;  // the reset with no solve under way
    start(alone);
    c.reset(alone);

    TestProgram fresh;
    Program& q = fresh.p;
    start(fresh);
    int waits = 0;
    std::size_t logAfterReset = 0;
    std::size_t messagesAfterReset = 0;
    fresh.screen.onWait = [&] {
      if (++waits == 3) {
        c.reset(fresh);
        logAfterReset = fresh.screen.log.size();
        messagesAfterReset = fresh.screen.messages.size();
      } else {
        SuivantClick(q);
      }
    };
    Go(q);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(fresh.screen.log.size(), logAfterReset);
    EXPECT_EQ(fresh.screen.messages.size(), messagesAfterReset);
    EXPECT_EQ(fresh.screen.messages, alone.screen.messages);
    EXPECT_FALSE(fresh.screen.enabled(Ctl::Suivant));
    EXPECT_EQ(fresh.givens(), alone.givens());
    EXPECT_EQ(fresh.grid(), alone.grid());
    EXPECT_TRUE(looks(fresh) == looks(alone));
    for (Ctl b : {Ctl::Go, Ctl::Aller, Ctl::Info})
      EXPECT_EQ(fresh.screen.enabled(b), alone.screen.enabled(b)) << ControlName(b);
    EXPECT_FALSE(q.solve);

    // The next solve is a whole one, with its steps (a visit to the Fabrication tab leaves
    // direct solving selected).
    if (!q.screen.checked(Ctl::PaP) || !q.screen.enabled(Ctl::Go)) continue;
    fresh.answerSuiteAtOnce();
    fresh.screen.messages.clear();
    Go(q);
    EXPECT_EQ(fresh.grid(), *testing::FirstSolution(fresh.givens()));
    ASSERT_FALSE(fresh.screen.messages.empty());
    EXPECT_NE(fresh.screen.messages.back(), kMsgImpossible);
    EXPECT_GT(fresh.screen.log.size(), 3u);
  }
}

// While playing, a clue cannot be typed over, erased or turned into a pencil mark, and
// "Refaire" keeps it; while setting up, and on the Fabrication tab, givens stay editable.
TEST_F(PlayerWork, AGivenKeepsItsSymbolWhilePlaying) {
  int given = 0;
  while (puzzle[given] == '0') ++given;
  const char clue = puzzle[given];
  const char other = clue == '1' ? '2' : '1';
  const struct {
    const char* name;
    std::string text;
    int key;
  } strokes[] = {
      {"another symbol", std::string(1, other), KeyOf(other)},
      {"a symbol added", std::string(1, clue) + other, KeyOf(other)},
      {"zero", "0", Key::Digit0},
      {"erased", "", Key::Backspace},
      {"deleted", "", Key::Delete},
      {"F2", std::string(1, clue), Key::F2},
  };
  ASSERT_EQ(ui.itemIndex(Ctl::Choix), kChoixSolving);
  for (const auto& s : strokes) {
    SCOPED_TRACE(s.name);
    type(given, s.text, s.key);
    if (s.key == Key::F2) CellKeyDown(p, given, Key::F2, {});  // pencil-mark mode off again
    EXPECT_EQ(p.grand.ThirdGrid[given].value, clue);
    EXPECT_EQ(p.grand.WorkGrid[given].value, clue);
    EXPECT_EQ(ui.cell(given).text(), std::string(1, clue));
    EXPECT_EQ(ui.cell(given).textColor(), clBlack);
    EXPECT_EQ(ui.cell(given).fontSize(), ValueFontSize);
  }
  // With pencil-mark mode on as well.
  CellKeyDown(p, given, Key::F2, {});
  ASSERT_TRUE(ui.checked(Ctl::Candidat));
  type(given, std::string(1, other));
  EXPECT_EQ(ui.cell(given).text(), std::string(1, clue));
  EXPECT_EQ(ui.cell(given).fontSize(), ValueFontSize);
  CellKeyDown(p, given, Key::F2, {});
  RefaireClick(p);
  EXPECT_EQ(t.givens(), puzzle);
  EXPECT_EQ(ui.cell(given).text(), std::string(1, clue));
  EXPECT_TRUE(ui.messages.empty());

  // Setting up: the given is replaced.
  SetChoix(p, kChoixSetup);
  type(given, std::string(1, other));
  EXPECT_EQ(p.grand.WorkGrid[given].value, other);
  EXPECT_EQ(ui.cell(given).text(), std::string(1, other));
}

TEST_F(PlayerWork, OnTheFabricationTabAGivenStaysEditableWhateverTheMode) {
  BringTabToFront(p, kTabFabrication);
  int given = 0;
  while (puzzle[given] == '0') ++given;
  type(given, "0");
  EXPECT_EQ(p.grand.ThirdGrid[given].value, 0);
}

// Typing the clues of a valid puzzle row by row on the "Fabrication" tab: every one is a
// candidate of its cell, however few clues are in yet (the grid under construction has many
// solutions, and the uniqueness rule must not act on it).
TEST_F(PlayerWork, EveryTrueClueIsTakenWhileAGridIsBuiltByHand) {
  TestProgram fresh;
  Program& q = fresh.p;
  BringTabToFront(q, kTabFabrication);
  ASSERT_TRUE(ConstructionMode(q));
  int last = -1;
  for (int i = 0; i < kCells; ++i) {
    if (puzzle[i] == '0') continue;
    SCOPED_TRACE("C" + std::to_string(i % 16 + 1) + " L" + std::to_string(i / 16 + 1));
    ShowText(q, i, std::string(1, puzzle[i]));
    CellKeyUp(q, i, KeyOf(puzzle[i]), {});
    ASSERT_TRUE(fresh.screen.messages.empty()) << fresh.screen.messages[0];
    ASSERT_EQ(q.grand.ThirdGrid[i].value, puzzle[i]);
    last = i;
    // Once the clues typed so far settle the grid at the chosen level, it is ready to play.
    if (fresh.screen.itemIndex(Ctl::Choix) == kChoixSolving) break;
  }
  EXPECT_GE(last, CellIndex(15, 9));  // D in C10 L16 among them
  EXPECT_EQ(fresh.givens().substr(0, last + 1), puzzle.substr(0, last + 1));
}

}  // namespace
}  // namespace tavelo
