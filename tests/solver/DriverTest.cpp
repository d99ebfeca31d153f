#include <gtest/gtest.h>

#include <set>

#include "board/BoardView.h"
#include "model/BoardState.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/HintHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::OwnGrids;
using testing::TestProgram;

const char kReportStart[] =
    "Méthodes utilisées pour résoudre cette grille :\n\n- Elimination simple de candidats\n";

struct Buttons {
  bool suivant, go, aller, info;
  bool operator==(const Buttons&) const = default;
};
Buttons ButtonsOf(const Screen& ui) {
  return {ui.enabled(Ctl::Suivant), ui.enabled(Ctl::Go), ui.enabled(Ctl::Aller),
          ui.enabled(Ctl::Info)};
}
std::ostream& operator<<(std::ostream& o, const Buttons& b) {
  return o << "Suivant " << b.suivant << " Go " << b.go << " Aller " << b.aller << " Info "
           << b.info;
}

// The first puzzle of a file that the cascade leaves stuck, and the first try of the guess
// stage on it (cell and symbol).
struct Stuck {
  std::string puzzle;
  int cell = -1;
  char guess = 0;
};
std::optional<Stuck> FindStuck(const std::vector<std::string>& puzzles,
                               const std::function<bool(TestProgram&, const Stuck&)>& accept) {
  for (const std::string& puzzle : puzzles) {
    TestProgram t;
    t.load(puzzle);
    ResetCandidates(t.p);
    if (RunTechniquesToEnd(SolvingOf(t.p), CurrentLimit(t.p))) continue;
    Stuck s{puzzle};
    for (int i = 0; i < kCells && s.cell < 0; ++i) {
      const Cell& c = t.p.grand.WorkGrid[i];
      if (c.candidateCount != 1) {
        s.cell = i;
        s.guess = c.candidates[0];
      }
    }
    if (accept(t, s)) return s;
  }
  return std::nullopt;
}

TEST(SolveReport, ListsTheTechniquesInItsOrderAndEndsWithTheLevel) {
  struct Case {
    std::vector<int> used;
    int level;
    std::string middle;
    std::string end;
  };
  const Case cases[] = {
      {{}, 1, "", "\nNiveau 1"},
      {{kIsolatedCandidates}, 2, "- Candidats isolés\n", "\nNiveau 2"},
      {{kAlignedPairs, kNakedPairs}, 4,
       "- Utilisation des jumeaux\n- Doublons alignés seuls dans une région\n", "\nNiveau 4"},
      {{kHiddenPairs}, 5, "- Dégraissage des jumeaux cachés\n", "\nNiveau 4+"},
      {{kNakedQuadruplets, kHiddenQuadruplets, kUniquenessRule, kHiddenTriples, kNakedTriples}, 6,
       "- Elimination grâce aux triplets\n- Dégraissage des triplets cachés\n- Application du "
       "principe d'unicité\n- Dégraissage des quadruplets cachés\n- Elimination grâce aux "
       "quadruplets\n",
       "\nNiveau 4+"},
  };
  for (const Case& c : cases) {
    State s;
    s.DifficultyLevel = c.level;
    for (int u : c.used) s.TechniquesUsed[u] = true;
    EXPECT_EQ(SolveReport(s), kReportStart + c.middle + c.end);
  }
}

TEST(Driver, AGridSimpleEliminationFinishesReportsLevelOneWhateverCameBefore) {
  TestProgram t;
  t.load(OwnGrid("own-givens125.txt", 0));  // needs isolated candidates
  const Outcome isolated = Go(t.p);
  EXPECT_EQ(isolated.ending, Ending::Finished);
  EXPECT_EQ(isolated.level, 2);
  EXPECT_TRUE(isolated.techniques[kIsolatedCandidates]);
  EXPECT_FALSE(isolated.guessed);
  ASSERT_EQ(t.screen.messages.size(), 1u);
  EXPECT_EQ(t.screen.messages[0], kReportStart + std::string("- Candidats isolés\n\nNiveau 2"));

  const std::string puzzle = OwnGrid("own-givens160.txt", 0);
  t.load(puzzle);
  const Outcome simple = Go(t.p);
  EXPECT_EQ(simple.ending, Ending::Finished);
  EXPECT_EQ(simple.level, 1);
  EXPECT_FALSE(simple.techniques[kIsolatedCandidates]);
  ASSERT_EQ(t.screen.messages.size(), 2u);
  EXPECT_EQ(t.screen.messages[1], kReportStart + std::string("\nNiveau 1"));
  EXPECT_TRUE(testing::IsValidSolution(t.grid()));
  EXPECT_TRUE(testing::KeepsGivens(puzzle, t.grid()));
  EXPECT_EQ(ButtonsOf(t.screen), (Buttons{false, true, false, true}));
  EXPECT_FALSE(t.p.state.HoldStep);
  EXPECT_FALSE(t.p.state.GuessStage);
}

TEST(Driver, TwoEqualSymbolsInARowAreImpossible) {
  TestProgram t;
  std::string puzzle = OwnGrid("own-givens160.txt", 0);
  const std::size_t first = puzzle.find_first_not_of('0');
  const std::size_t other = puzzle.find('0', first - first % 16);  // an empty cell of its row
  ASSERT_EQ(other / 16, first / 16);
  puzzle[other] = puzzle[first];
  t.load(puzzle);
  EXPECT_EQ(Go(t.p).ending, Ending::Impossible);
  EXPECT_EQ(t.screen.messages, std::vector<std::string>{kMsgImpossible});
  EXPECT_TRUE(t.p.state.BatchStop);
  EXPECT_EQ(ButtonsOf(t.screen), (Buttons{false, true, true, true}));
}

TEST(Driver, InConstructionModeTheLevelGatesTheCascadeAndNothingIsGuessed) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);  // needs isolated candidates
  for (int item : {0, 1, 2, 3}) {
    TestProgram t;
    t.load(puzzle);
    SetConstructionMode(t.p, true);
    SetConstructionLevel(t.p, item);
    t.p.state.AllTechniques = false;
    const Outcome outcome = Go(t.p);
    EXPECT_EQ(outcome.ending, item > 0 ? Ending::Finished : Ending::Stuck) << "level " << item + 1;
    EXPECT_FALSE(outcome.guessed);
    EXPECT_EQ(t.p.state.GridComplete, item > 0) << "level " << item + 1;
    EXPECT_TRUE(t.screen.messages.empty() || item > 0);
    EXPECT_FALSE(t.p.state.GuessStage);
    if (item == 0) {
      EXPECT_FALSE(t.p.state.TechniquesUsed[kIsolatedCandidates]);
      EXPECT_EQ(ButtonsOf(t.screen), (Buttons{false, true, false, true}));
    }
  }
}

TEST(Driver, AnInconsistentGridInConstructionModeGoesBackAndStopsTheSearch) {
  TestProgram t;
  std::string puzzle = OwnGrid("own-givens160.txt", 0);
  t.load(puzzle);
  SetFrontTab(t.p, kTabFabrication);
  SetConstructionMode(t.p, true);
  Go(t.p);  // away from the solving tab, the solved grid is the snapshot
  const std::string solved = t.grid();
  const std::size_t first = puzzle.find_first_not_of('0');
  const std::size_t other = puzzle.find('0', first - first % 16);
  t.p.grand.ThirdGrid[other].value = puzzle[first];
  t.p.grand.WorkGrid[other].value = puzzle[first];
  t.p.grand.WorkGrid[other].candidateCount = 1;
  EXPECT_EQ(Go(t.p).ending, Ending::Impossible);
  EXPECT_TRUE(t.p.state.StopSearch);
  EXPECT_EQ(t.grid(), solved);
  EXPECT_EQ(ButtonsOf(t.screen), (Buttons{true, false, false, false}));
  EXPECT_EQ(t.screen.messages.size(), 0u);
}

TEST(Driver, AStuckGridIsFinishedByOneGuessAndTheResultIsASolution) {
  const auto stuck = FindStuck(OwnGrids("own-givens115.txt"), [](TestProgram&, const Stuck& s) {
    TestProgram t;
    t.load(s.puzzle);
    Go(t.p);
    return t.screen.messages.back() == kMsgBingo;
  });
  ASSERT_TRUE(stuck) << "no puzzle of own-givens115.txt is finished by a guess";
  TestProgram t;
  t.load(stuck->puzzle);
  const Outcome outcome = Go(t.p);
  EXPECT_EQ(outcome.ending, Ending::Finished);
  EXPECT_TRUE(outcome.guessed);
  EXPECT_EQ(t.screen.messages, (std::vector<std::string>{kMsgGuessing, kMsgBingo}));
  EXPECT_TRUE(testing::IsValidSolution(t.grid()));
  EXPECT_TRUE(testing::KeepsGivens(stuck->puzzle, t.grid()));
  EXPECT_TRUE(t.p.state.GuessStage);
  EXPECT_FALSE(t.p.state.StepModeOn);
  EXPECT_EQ(ButtonsOf(t.screen), (Buttons{false, true, true, true}));
}

// A wrong first try often lets the cascade fill every cell with clashes among the cells it
// solved, whose views are never redrawn at the value size: the board alone would not see them.
TEST(Driver, AFirstTryThatCompletesTheGridWithAClashIsRejected) {
  const auto stuck = FindStuck(OwnGrids("own-givens115.txt"), [](TestProgram& t, const Stuck& s) {
    DrawBoard(t.p, true);  // as the guess stage draws the board before its tries
    SaveSnapshot(t.p);
    Cell& c = t.p.grand.WorkGrid[s.cell];
    c.value = s.guess;
    c.candidateString.assign(s.guess);
    c.candidates[0] = s.guess;
    c.candidateCount = 1;
    return RunTechniquesToEnd(SolvingOf(t.p), CurrentLimit(t.p)) && IsGridConsistent(t.p) && !AreValuesConsistent(t.p);
  });
  ASSERT_TRUE(stuck) << "no puzzle whose first try completes with a clash";
  TestProgram t;
  t.load(stuck->puzzle);
  Go(t.p);
  ASSERT_FALSE(t.screen.messages.empty());
  if (t.screen.messages.back() == kMsgBingo) {
    EXPECT_TRUE(testing::IsValidSolution(t.grid()));
    EXPECT_NE(t.grid()[stuck->cell], stuck->guess);
  } else {
    // A grid with one solution gets the offer of it after the driver's own message.
    const auto& m = t.screen.messages;
    EXPECT_TRUE(m.back() == kMsgNoGuess ||
                (m.back() == kMsgOneSolution && m.size() >= 2 && m[m.size() - 2] == kMsgNoGuess));
    EXPECT_TRUE(AreValuesConsistent(t.p));
  }
}

TEST(Driver, WhenNoGuessWorksTheStuckGridStays) {
  TestProgram t;
  t.load(std::string(256, '0'));
  const Outcome outcome = Go(t.p);
  EXPECT_EQ(outcome.ending, Ending::Stuck);
  EXPECT_TRUE(outcome.guessed);
  EXPECT_EQ(t.screen.messages, (std::vector<std::string>{kMsgGuessing, kMsgNoGuess}));
  EXPECT_EQ(t.grid(), std::string(256, '0'));
  EXPECT_EQ(ButtonsOf(t.screen), (Buttons{false, true, true, true}));
}

TEST(Driver, StepByStepReplaysTheSuccessfulGuessAndWaitsOnIt) {
  const auto stuck = FindStuck(OwnGrids("own-givens115.txt"), [](TestProgram&, const Stuck& s) {
    TestProgram t;
    t.load(s.puzzle);
    Go(t.p);
    return t.screen.messages.back() == kMsgBingo;
  });
  ASSERT_TRUE(stuck);
  TestProgram t;
  t.load(stuck->puzzle);
  t.selectStepByStep();
  std::vector<std::pair<std::string, Rgb>> waits;  // last log line and colour of the guess
  int guessCell = -1;
  t.screen.onWait = [&] {
    const std::string& line = t.screen.log.back();
    if (guessCell < 0) {
      // "Je propose le X en Cc Lr"
      const int c = std::stoi(line.substr(line.find(" en C") + 5));
      const int r = std::stoi(line.substr(line.rfind(" L") + 2));
      guessCell = CellIndex(r - 1, c - 1);
    }
    waits.emplace_back(line, ViewOf(t.p, guessCell).background());
    SuivantClick(t.p);
  };
  Go(t.p);
  ASSERT_EQ(waits.size(), 1u);  // no box ticked: only the proposal waits
  EXPECT_EQ(waits[0].first.rfind("Je propose le ", 0), 0u);
  EXPECT_EQ(waits[0].second, clAqua);
  EXPECT_EQ(ViewOf(t.p, guessCell).background(), clCream);
  EXPECT_TRUE(t.p.state.StepModeOn);
  EXPECT_TRUE(testing::IsValidSolution(t.grid()));
}

TEST(Driver, InfoReportsTheLevelAndLeavesTheBoardAsItWas) {
  TestProgram t;
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = *testing::FirstSolution(puzzle);
  t.load(puzzle);
  // The player's game: a symbol, pencil marks, a colour of "Voir les".
  const int played = static_cast<int>(puzzle.find('0'));
  const int marked = static_cast<int>(puzzle.find('0', played + 1));
  t.type(played, std::string(1, solution[played]));
  t.press(marked, Key::F2, "");
  t.type(marked, "3C");
  t.selectStepByStep();
  t.screen.setChecked(Ctl::Elimination, true);
  SetShade(t.p, 0, Shade::Highlight);
  const BoardState before = Capture(t.p);
  const Buttons buttons = ButtonsOf(t.screen);
  BoardState whileReportOpen;
  t.screen.onMessage = [&](std::string_view) { whileReportOpen = Capture(t.p); };

  const Outcome outcome = *InfoClick(t.p);
  EXPECT_EQ(outcome.ending, Ending::Finished);
  EXPECT_FALSE(outcome.guessed);
  EXPECT_EQ(outcome.level, 2);
  EXPECT_TRUE(t.screen.log.empty());  // no step is shown during the information run
  EXPECT_TRUE(Capture(t.p) == before);
  EXPECT_TRUE(whileReportOpen == before);  // never the solution, even while it is read
  EXPECT_EQ(ButtonsOf(t.screen), buttons);
  ASSERT_EQ(t.screen.messages.size(), 1u);
  EXPECT_EQ(t.screen.messages[0].rfind(kReportStart, 0), 0u);
  EXPECT_NE(t.screen.messages[0].find("\nNiveau 2\n\nCette grille a une seule solution."),
            std::string::npos);
  EXPECT_EQ(t.p.state.DifficultyLevel, 2);
  EXPECT_TRUE(t.p.state.StepDisplayOn);
  EXPECT_FALSE(t.p.state.InfoMode);
}

// A grid the techniques cannot finish gets no level that would mean nothing: the report says
// what it needs, and neither the guess nor the solver's partial work reaches the board.
TEST(Driver, InfoSaysPlainlyWhenAGridNeedsAGuessOrHasSeveralSolutions) {
  const auto stuck = FindStuck(OwnGrids("own-givens115.txt"), [](TestProgram&, const Stuck& s) {
    TestProgram t;
    t.load(s.puzzle);
    Go(t.p);
    return t.screen.messages.back() == kMsgBingo;
  });
  ASSERT_TRUE(stuck);
  // Several solutions: a grid with its last twenty givens taken away.
  std::string several = OwnGrid("own-givens125.txt", 0);
  for (int i = kCells - 1, n = 0; i >= 0 && n < 20; --i)
    if (several[i] != '0') several[i] = '0', ++n;
  const struct {
    std::string name, puzzle, opening, words;
    bool guessed;
    Ending ending;
  } cases[] = {
      {"one guess", stuck->puzzle,
       "Les techniques ne suffisent pas à résoudre cette grille : il faut jouer l'erreur "
       "(un essai).\n\nMéthodes utilisées avant l'essai :\n\n- Elimination simple de candidats\n",
       "demande un essai", true, Ending::Finished},
      {"several solutions", several,
       "Les techniques et un essai ne suffisent pas à résoudre cette grille.\n\nMéthodes "
       "utilisées :\n\n- Elimination simple de candidats\n",
       "plusieurs solutions", true, Ending::Stuck},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.load(c.puzzle);
    const BoardState before = Capture(t.p);
    const Outcome outcome = *InfoClick(t.p);
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.guessed, c.guessed);
    EXPECT_TRUE(Capture(t.p) == before);
    EXPECT_FALSE(t.p.state.GuessStage);  // the player has guessed nothing
    ASSERT_EQ(t.screen.messages.size(), 1u);
    EXPECT_EQ(t.screen.messages[0].rfind(c.opening, 0), 0u) << t.screen.messages[0];
    EXPECT_EQ(t.screen.messages[0].find("Niveau"), std::string::npos);
    EXPECT_EQ(GradeWords(outcome, KnownSolutionCount(t.p)), c.words);
  }
}

// Grade, on givens alone, says of a grid what "Info grille" says of it once it is loaded: the
// ending, the guess, the level and the techniques. Grids of every kind: finished at several
// levels, finished with a guess, stuck, and a grid whose givens clash.
TEST(Driver, GradeAgreesWithInfoOnAGridJustLoaded) {
  std::vector<std::string> puzzles;
  for (const char* file : {"own-givens200.txt", "own-givens125.txt", "own-givens115.txt",
                           "own-givens110.txt", "own-givens100.txt", "own-givens0.txt"})
    for (int k : {0, 3}) puzzles.push_back(OwnGrid(file, k));
  // A given copied into an empty cell of its row.
  std::string clash = OwnGrid("own-givens125.txt", 1);
  const std::string row = clash.substr(0, 16);
  clash[row.find('0')] = row[row.find_first_not_of('0')];
  puzzles.push_back(clash);
  std::set<Ending> endings;
  std::set<int> levels;
  for (const std::string& puzzle : puzzles) {
    SCOPED_TRACE(puzzle);
    TestProgram t;
    t.load(puzzle);
    const Outcome info = *InfoClick(t.p);
    const Outcome grade = Grade(puzzle);
    EXPECT_EQ(grade.ending, info.ending);
    EXPECT_EQ(grade.guessed, info.guessed);
    EXPECT_EQ(grade.level, info.level);
    EXPECT_EQ(grade.techniques, info.techniques);
    endings.insert(grade.ending);
    levels.insert(grade.level);
  }
  // The table reaches every ending and more than one level.
  EXPECT_EQ(endings.size(), 3u);
  EXPECT_GE(levels.size(), 3u);
}

// A narrower limit is obeyed: simple elimination alone cannot finish a grid that needs
// isolated candidates, which the full cascade finishes without a guess.
TEST(Driver, GradeObeysTheTechniquesOfItsLimit) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const Outcome full = Grade(puzzle);
  ASSERT_EQ(full.ending, Ending::Finished);
  ASSERT_FALSE(full.guessed);
  ASSERT_TRUE(full.techniques[kIsolatedCandidates]);
  const Outcome narrow = Grade(puzzle, CascadeLimit{.techniques = 1u << kSimpleElimination});
  EXPECT_TRUE(narrow.guessed);
  EXPECT_FALSE(narrow.techniques[kIsolatedCandidates]);
}

}  // namespace
}  // namespace tavelo
