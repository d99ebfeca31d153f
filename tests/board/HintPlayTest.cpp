// "Indice" on the headless screen, as a player presses it: it starts from the board the player
// sees (their symbols, the candidates shown, their pencil marks), never proposes what the board
// shows already, and makes the steps seen at a glance before the step worth a hint, which comes
// within a few presses even on a grid the ten techniques cannot finish.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/HintHandlers.h"
#include "board/PencilMarks.h"
#include "board/SolveHandlers.h"
#include "solver/Driver.h"
#include "solver/ExactSolver.h"
#include "solver/Hint.h"
#include "model/Modes.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

bool Peers(int a, int b) {
  return a != b && (a / 16 == b / 16 || a % 16 == b % 16 ||
                    RegionNumber(a / 16, a % 16) == RegionNumber(b / 16, b % 16));
}

// The symbols a cell shows in small print, as bits 1-16 (0 for a value or an empty cell).
std::uint32_t SmallPrint(TestProgram& t, int cell) {
  if (t.screen.cell(cell).fontSize() != PrintSize(Print::Small)) return 0;
  std::uint32_t shown = 0;
  for (char c : t.screen.cell(cell).text()) shown |= 1u << IndexOfSymbol(c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
  return shown;
}

class HintPlay : public ::testing::Test {
 protected:
  void press() {
    IndiceClick(t.p);
    said.push_back(t.screen.text(Ctl::Indication));
  }
  // Every symbol on the board is the solution's.
  void expectOnlyTheSolution() {
    const std::string board = t.grid();
    for (int i = 0; i < kCells; ++i) {
      if (board[i] == '0') continue;
      ASSERT_EQ(board[i], solution[i]) << CellLabel(i);
    }
  }

  // Our hard grid: the ten techniques and one guess cannot finish it; from its givens the
  // cascade places 8 isolated candidates before its first aligned pair.
  const std::string puzzle = OwnGrid("own-hard.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  TestProgram t;
  std::vector<std::string> said;  // the hint's line after each press
};

TEST_F(HintPlay, OnAHardGridTheFirstStepBeyondSinglesComesWithinTwelvePresses) {
  t.load(puzzle);
  const std::string worth[] = {"Indice : Utilisation des jumeaux",
                               "Indice : Doublons alignés seuls dans une région",
                               "Indice : Dégraissage des jumeaux cachés",
                               "Indice : Elimination grâce aux triplets",
                               "Indice : Dégraissage des triplets cachés",
                               "Indice : Application du principe d'unicité",
                               "Indice : Elimination grâce aux quadruplets",
                               "Indice : Dégraissage des quadruplets cachés"};
  int reached = 0;
  for (int n = 1; n <= 12 && !reached; ++n) {
    press();
    if (std::find(std::begin(worth), std::end(worth), said.back()) != std::end(worth)) reached = n;
  }
  ASSERT_GT(reached, 0) << "the hint's lines: " << ::testing::PrintToString(said);
  // The first press made the steps at a glance, said how many, and showed them as targets.
  const std::string board = t.grid();
  int placed = 0;
  for (int i = 0; i < kCells; ++i) {
    if (puzzle[i] != '0' || board[i] == '0') continue;
    ++placed;
    EXPECT_EQ(t.screen.cell(i).textColor(), clRed) << CellLabel(i);
  }
  EXPECT_EQ(said.front(), "Indice : " + std::to_string(placed) +
                              " cases évidentes remplies (candidats isolés)");
  expectOnlyTheSolution();
  // The rest of the hint as it always was: the cells, then the sentence and the deduction.
  press();
  EXPECT_NE(std::find(said.begin(), said.end(), "Indice : regardez R1"), said.end());
  press();
  EXPECT_EQ(said.back().rfind("DOUBLON de ", 0), 0u) << said.back();
  EXPECT_FALSE(HintShowing(t.p));
  expectOnlyTheSolution();
}

// The board after "Résoudre" gave up shows the candidates the ten left: the hint goes on from
// them, never removing a candidate the board no longer shows.
TEST_F(HintPlay, AfterAFailedSolveTheHintStartsFromTheCandidatesShown) {
  t.load(puzzle);
  Go(t.p);  // the guess stage fails; "Afficher la solution ?" is answered No
  ASSERT_EQ(t.screen.messages.back(), kMsgOneSolution);
  const std::string stuck = t.grid();
  std::array<std::uint32_t, kCells> before{};
  for (int i = 0; i < kCells; ++i) before[i] = SmallPrint(t, i);
  for (int n = 0; n < 4; ++n) press();
  EXPECT_FALSE(HintShowing(t.p));
  // No box: the position is sound, and the second ladder has its step.
  EXPECT_EQ(t.screen.messages.back(), kMsgOneSolution);
  int lost = 0;
  for (int i = 0; i < kCells; ++i) {
    if (stuck[i] != '0') continue;
    const std::uint32_t after = SmallPrint(t, i);
    if (t.grid()[i] != '0') {
      ++lost;  // a cell solved: by a symbol it showed
      EXPECT_TRUE(before[i] & (1u << IndexOfSymbol(t.grid()[i]))) << CellLabel(i);
      continue;
    }
    EXPECT_EQ(after & ~before[i], 0u) << CellLabel(i) << ": a candidate shown again";
    lost += (before[i] & ~after) != 0;
    EXPECT_TRUE(after & (1u << IndexOfSymbol(solution[i]))) << CellLabel(i);
  }
  EXPECT_GT(lost, 0) << said.back();
}

// The player's pencil marks are the position: marks that have lost the cell's symbol are said
// (and shown on request), and marks a peer's symbol excludes are cleaned first, counted.
TEST_F(HintPlay, TheHintStartsFromThePencilMarks) {
  const std::string easy = OwnGrid("own-givens125.txt", 0);
  const std::string easySolution = CountSolutions(easy).first;
  t.load(easy);
  const int open = static_cast<int>(easy.find('0'));
  const char wrong = easySolution[open] == '1' ? '2' : '1';
  t.type(open, std::string(1, wrong) + (easySolution[open] == '3' ? '4' : '3'));
  t.screen.yesNoAnswers.push_back(true);
  press();
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_EQ(t.screen.messages.back(),
            "Il manque le bon chiffre dans les candidats d'une de vos cases.\n\nVoulez-vous la voir ?");
  EXPECT_EQ(t.screen.cell(open).background(), clWrongEntry);
  EXPECT_FALSE(HintShowing(t.p));

  // Every cell's marks filled, then a symbol typed: its peers still show it.
  t.type(open, "");
  ASSERT_TRUE(FillPencilMarks(t.p));
  t.type(open, std::string(1, easySolution[open]));
  const std::uint32_t played = 1u << IndexOfSymbol(easySolution[open]);
  int shown = 0;
  for (int i = 0; i < kCells; ++i) shown += Peers(i, open) && (SmallPrint(t, i) & played);
  ASSERT_GT(shown, 0);
  const std::size_t boxes = t.screen.messages.size();
  press();
  EXPECT_EQ(t.screen.messages.size(), boxes);
  EXPECT_EQ(said.back().rfind("Indice : " + std::to_string(shown) + " candidat", 0), 0u) << said.back();
  for (int i = 0; i < kCells; ++i) {
    if (easy[i] != '0' || t.grid()[i] != '0') continue;
    EXPECT_FALSE(Peers(i, open) && (SmallPrint(t, i) & played)) << CellLabel(i);
    EXPECT_TRUE(ShowsPencilMarks(t.p, i)) << CellLabel(i);  // still the player's, cleaned
  }
  press();
  EXPECT_EQ(said.back().rfind("Indice : regardez ", 0), 0u) << said.back();
}

// On a grid the steps at a glance finish, they are the hints, one at a time, as before.
TEST_F(HintPlay, WhereNothingButSinglesIsLeftTheyComeOneAtATime) {
  const std::string easy = OwnGrid("own-givens125.txt", 0);
  t.load(easy);
  for (int n = 0; n < 4; ++n) press();
  EXPECT_EQ(said[0].rfind("Indice : regardez ", 0), 0u) << said[0];
  EXPECT_EQ(said[1], "Indice : Elimination simple de candidats");
  int placed = 0;
  for (int i = 0; i < kCells; ++i) placed += easy[i] == '0' && t.grid()[i] != '0';
  EXPECT_EQ(placed, 1);
}

// After a guess stage a clash typed in is let be; in "Mise en place de la grille" a symbol typed
// over a given then stays beside it. "Vérifier" counts that symbol as wrong, and the hint says so
// instead of taking the given.
TEST_F(HintPlay, ASymbolTypedOverAGivenIsWrongForTheCheckAndTheHint) {
  const std::string guessed = OwnGrid("own-givens0.txt", 5);  // a guess finishes it
  const std::string guessedSolution = CountSolutions(guessed).first;
  t.load(guessed);
  Go(t.p);
  ASSERT_EQ(t.grid(), guessedSolution);
  ASSERT_TRUE(t.p.state.GuessStage);
  SetChoix(t.p, kChoixSetup);
  // Over a given, the symbol of another given of its row.
  const int given = static_cast<int>(guessed.find_first_not_of('0'));
  int other = -1;
  for (int j = given + 1; j < given / 16 * 16 + 16 && other < 0; ++j)
    if (guessed[j] != '0') other = j;
  ASSERT_GE(other, 0);
  t.type(given, std::string(1, guessed[other]));
  ASSERT_EQ(t.grid()[given], guessed[other]);
  ASSERT_EQ(t.givens()[given], guessed[given]);

  t.screen.messages.clear();
  VerifierClick(t.p);
  ASSERT_EQ(t.screen.messages.size(), 1u);
  EXPECT_EQ(t.screen.messages[0], "1 case fausse");
  EXPECT_EQ(t.screen.cell(given).background(), clWrongEntry);
  press();
  EXPECT_EQ(t.screen.messages.back(), "La grille contredit la grille de départ : " +
                                          std::string(1, guessed[other]) + " en " +
                                          CellLabel(given) + " au lieu du " + guessed[given] +
                                          " donné.");
  EXPECT_FALSE(HintShowing(t.p));
}

}  // namespace
}  // namespace tavelo
