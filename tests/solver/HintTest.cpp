// Hints from the player's position: sound, in the cascade's order, and reaching the solution
// whenever the cascade alone does.

#include "solver/Hint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "solver/ExactSolver.h"
#include "board/HintHandlers.h"
#include "files/FileHandlers.h"
#include "files/GridFile.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

// True when the cascade alone, without a guess, finishes the puzzle.
bool CascadeFinishes(const std::string& puzzle) {
  testing::TestProgram t;
  t.load(puzzle);
  return RunTechniquesToEnd(SolvingOf(t.p), CurrentLimit(t.p)) && t.grid().find('0') == std::string::npos;
}

// Asks for hints and applies them from the puzzle's start, checking every placement and removal
// against the solution; returns the position reached.
std::string PlayHints(const std::string& puzzle, const std::string& solution) {
  PlayerPosition position{puzzle, std::string(256, '0'), {}};
  for (int n = 0; n < 1000; ++n) {
    const Hint h = FindHint(position, solution);
    if (h.kind != Hint::Kind::Step) break;
    EXPECT_FALSE(h.line.empty());
    EXPECT_FALSE(h.techniqueName.empty()) << h.line;
    EXPECT_TRUE(!h.placed.empty() || !h.removals.empty()) << h.line;
    for (const auto& [cell, symbol] : h.placed) {
      EXPECT_EQ(symbol, solution[cell]) << h.line;
      position.entries[cell] = symbol;
    }
    for (const auto& [cell, symbol] : h.removals) {
      EXPECT_NE(symbol, solution[cell]) << h.line;
      position.removed[cell] |= SymbolBit(symbol);
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::string reached = puzzle;
  for (int i = 0; i < 256; ++i)
    if (position.entries[i] != '0') reached[i] = position.entries[i];
  return reached;
}

TEST(Hint, RepeatedHintsReachTheSolutionOnOurGrids) {
  int finished = 0;
  for (const char* file : {"own-givens160.txt", "own-givens125.txt", "own-givens115.txt",
                           "own-givens110.txt"}) {
    const auto puzzles = testing::OwnGrids(file);
    for (std::size_t i = 0; i < puzzles.size() && i < 4; ++i) {
      SCOPED_TRACE(std::string(file) + " line " + std::to_string(i + 1));
      const std::string& puzzle = puzzles[i];
      const ExactResult exact = CountSolutions(puzzle);
      ASSERT_EQ(exact.count, 1);
      const std::string reached = PlayHints(puzzle, exact.first);
      if (CascadeFinishes(puzzle)) {
        EXPECT_EQ(reached, exact.first);
        ++finished;
      }
    }
  }
  EXPECT_GT(finished, 4);
}

TEST(Hint, StepFields) {
  const std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  const Hint h = FindHint({puzzle, std::string(256, '0'), {}}, solution);
  ASSERT_EQ(h.kind, Hint::Kind::Step);
  // The first deduction of this grid places a symbol; the tinted unit holds its cells.
  ASSERT_FALSE(h.placed.empty()) << h.line;
  for (int c : h.causes) {
    const bool inUnit = h.unitKind == UnitKind::Row      ? c / 16 == h.unit
                        : h.unitKind == UnitKind::Column ? c % 16 == h.unit
                                                         : RegionNumber(c / 16, c % 16) - 1 == h.unit;
    EXPECT_TRUE(inUnit) << h.line << " " << UnitName(h.unitKind, h.unit);
  }
  // The sentence is the one the step-by-step log writes at that point.
  testing::TestProgram t;
  t.load(puzzle);
  t.selectStepByStep();
  Button1Click(t.p);
  t.answerSuiteAtOnce();
  Follow(t.p, RunTechniques(SolvingOf(t.p), CurrentLimit(t.p)));
  EXPECT_NE(std::find(t.screen.log.begin(), t.screen.log.end(), h.line), t.screen.log.end())
      << h.line;
}

TEST(Hint, WrongSolvedAndStuck) {
  const std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  std::string entries(256, '0');
  const int open = static_cast<int>(puzzle.find('0'));
  entries[open] = solution[open] == '1' ? '2' : '1';
  EXPECT_EQ(FindHint({puzzle, entries, {}}, solution).kind, Hint::Kind::Wrong);
  EXPECT_EQ(WrongCells(puzzle, entries, solution), std::vector<int>{open});
  entries[open] = solution[open];
  EXPECT_TRUE(WrongCells(puzzle, entries, solution).empty());
  // A symbol over a given is wrong, whether or not the solution is known.
  const int given = static_cast<int>(puzzle.find_first_not_of('0'));
  std::string overGiven = entries;
  overGiven[given] = puzzle[given] == '1' ? '2' : '1';
  EXPECT_EQ(WrongCells(puzzle, overGiven, solution), std::vector<int>{given});
  EXPECT_EQ(WrongCells(puzzle, overGiven, ""), std::vector<int>{given});
  overGiven[given] = puzzle[given];
  EXPECT_TRUE(WrongCells(puzzle, overGiven, solution).empty());
  EXPECT_EQ(FindHint({puzzle, solution, {}}, solution).kind, Hint::Kind::Solved);
  // An empty grid: nothing but guessing would go on.
  EXPECT_EQ(FindHint({std::string(256, '0'), std::string(256, '0'), {}}, "").kind,
            Hint::Kind::Stuck);
  std::string clash(256, '0');
  clash[0] = clash[1] = '5';
  EXPECT_EQ(FindHint({clash, std::string(256, '0'), {}}, "").kind, Hint::Kind::Unsolvable);
  // Two equal symbols in a unit leave no deduction to give, whatever else the position allows:
  // between givens the puzzle has no solution, with a player's symbol that symbol is wrong.
  std::string twice = puzzle;
  const int first = static_cast<int>(puzzle.find_first_not_of('0'));
  const int sameRow = first / 16 * 16 + static_cast<int>(puzzle.substr(first / 16 * 16, 16).find('0'));
  twice[sameRow] = puzzle[first];
  EXPECT_EQ(FindHint({twice, std::string(256, '0'), {}}, "").kind, Hint::Kind::Unsolvable);
  std::string played(256, '0');
  played[sameRow] = puzzle[first];
  EXPECT_EQ(FindHint({puzzle, played, {}}, "").kind, Hint::Kind::Wrong);
}

// The player's hint takes the small print shown as the position: a cell whose shown symbols its
// peers all hold is said to have lost its symbol, even where the solution is not known.
TEST(Hint, SmallPrintThePeersLeaveEmptyIsWrongWithOrWithoutTheSolution) {
  const std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  const std::string solution = CountSolutions(puzzle).first;
  PlayerPosition position{puzzle, std::string(256, '0')};
  const int open = static_cast<int>(puzzle.find('0'));
  for (int j = open / 16 * 16; j < open / 16 * 16 + 16; ++j)
    position.shown[open] |= SymbolBit(puzzle[j]);  // the givens of its row
  for (const std::string& known : {solution, std::string()}) {
    const Hint h = FindPlayerHint(position, known, !known.empty());
    EXPECT_EQ(h.kind, Hint::Kind::WrongMarks);
    EXPECT_EQ(h.cells, std::vector<int>{open});
  }
  position.shown[open] |= SymbolBit(solution[open]);
  EXPECT_EQ(FindPlayerHint(position, solution, true).kind, Hint::Kind::Step);
}

// The solution count on the board: the line under the page control for a grid with none or
// several solutions, and the line the "Info grille" report ends with.
TEST(Hint, TheSolutionCountIsShownAndEndsTheInfoReport) {
  testing::TestProgram t;
  std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  t.load(puzzle);
  EXPECT_FALSE(t.screen.visible(Ctl::Indication));
  InfoClick(t.p);
  ASSERT_FALSE(t.screen.messages.empty());
  const std::string& report = t.screen.messages.back();
  EXPECT_TRUE(report.ends_with("\nNiveau 2\n\nCette grille a une seule solution.")) << report;

  std::string several = puzzle;
  for (int i = 0, removed = 0; i < 256 && removed < 60; ++i)
    if (several[i] != '0') several[i] = '0', ++removed;
  t.load(several);
  EXPECT_TRUE(t.screen.visible(Ctl::Indication));
  EXPECT_EQ(t.screen.text(Ctl::Indication), "Cette grille a plusieurs solutions.");
  std::string clash = puzzle;  // a given that is not the solution's
  const std::size_t open = clash.find('0');
  clash[open] = CountSolutions(puzzle).first[open] == '1' ? '2' : '1';
  t.load(clash);
  EXPECT_EQ(t.screen.text(Ctl::Indication), "Cette grille n'a aucune solution.");
  t.load(puzzle);
  EXPECT_FALSE(t.screen.visible(Ctl::Indication));
}

// The report of a grid that needs a guess lists the techniques the cascade used before the
// guess stage (as its step-by-step log shows them), not those of the guess stage's last try; the
// techniques of the outcome (`info --json`) stay the state the guess stage leaves.
TEST(Hint, TheReportOfAGridThatNeedsAGuessListsTheTechniquesUsedBeforeIt) {
  struct Case {
    const char* file;
    int line;
    const char* opening;
    const char* lines;
  };
  const Case cases[] = {
      {"own-hard.txt", 0, "Les techniques et un essai ne suffisent pas à résoudre cette grille.\n\n"
                          "Méthodes utilisées :\n\n",
       "- Elimination simple de candidats\n- Candidats isolés\n"
       "- Doublons alignés seuls dans une région\n- Dégraissage des triplets cachés\n"},
      {"own-givens0.txt", 5, "Les techniques ne suffisent pas à résoudre cette grille : il faut jouer "
                             "l'erreur (un essai).\n\nMéthodes utilisées avant l'essai :\n\n",
       "- Elimination simple de candidats\n- Candidats isolés\n"
       "- Doublons alignés seuls dans une région\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(":") + std::to_string(c.line));
    testing::TestProgram t;
    t.load(testing::OwnGrid(c.file, c.line));
    const Outcome outcome = *InfoClick(t.p);
    ASSERT_TRUE(outcome.guessed);
    ASSERT_FALSE(t.screen.messages.empty());
    EXPECT_EQ(t.screen.messages.back(), std::string(c.opening) + c.lines +
                                            "\nCette grille a une seule solution.");
    if (outcome.ending == Ending::Stuck) {
      EXPECT_EQ(outcome.techniques, (std::array<bool, kTechniqueCount>{}));
    }
  }
}

// A Background whose task waits until the test runs it, as a thread would until it ends: what
// the program does meanwhile, and what a newer grid does to the older count.
class DeferredBackground final : public Background {
 public:
  void start(std::function<void(const std::atomic<bool>&)> work, std::function<void()> done) override {
    if (work_) ++cancelled;
    work_ = std::move(work);
    done_ = std::move(done);
  }
  void cancel() override {
    if (work_) ++cancelled;
    work_ = {};
    done_ = {};
  }
  bool pending() const { return static_cast<bool>(work_); }
  void finish() {
    const std::atomic<bool> no{false};
    auto work = std::move(work_);
    auto done = std::move(done_);
    work_ = {};
    done_ = {};
    work(no);
    done();
  }
  int cancelled = 0;

 private:
  std::function<void(const std::atomic<bool>&)> work_;
  std::function<void()> done_;
};

TEST(Hint, TheCountOfAGridLoadedRunsBesideTheWindowAndANewerGridCancelsIt) {
  HeadlessScreen screen;
  testing::FakePlatform platform;
  DeferredBackground background;
  Program p{screen, platform, background};
  const std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  std::string several = puzzle;
  for (int i = 0, removed = 0; i < 256 && removed < 60; ++i)
    if (several[i] != '0') several[i] = '0', ++removed;
  auto load = [&](const std::string& line) { LoadGrid(p, *ParseGridLine(line).cells); };

  // The line waits for the count, then says it; the count is kept for the same givens.
  load(several);
  ASSERT_TRUE(background.pending());
  EXPECT_FALSE(screen.visible(Ctl::Indication));
  background.finish();
  EXPECT_EQ(screen.text(Ctl::Indication), "Cette grille a plusieurs solutions.");
  EXPECT_TRUE(screen.visible(Ctl::Indication));
  EXPECT_EQ(KnownSolutionCount(p), 2);

  // A newer grid cancels the count of the older: only the newer one's end is heard.
  load(puzzle);
  ASSERT_TRUE(background.pending());
  load(several);  // known already: said at once, the count of `puzzle` dropped
  EXPECT_FALSE(background.pending());
  EXPECT_EQ(background.cancelled, 1);
  EXPECT_EQ(screen.text(Ctl::Indication), "Cette grille a plusieurs solutions.");
  load(puzzle);
  std::string clash = puzzle;
  const std::size_t open = clash.find('0');
  clash[open] = CountSolutions(puzzle).first[open] == '1' ? '2' : '1';
  load(clash);
  EXPECT_EQ(background.cancelled, 2);
  EXPECT_FALSE(screen.visible(Ctl::Indication));
  background.finish();
  EXPECT_EQ(screen.text(Ctl::Indication), "Cette grille n'a aucune solution.");

  // A hint given while the count runs keeps its line, shown or finished (its sentence); the
  // count is still remembered.
  for (int presses : {1, 4}) {
    load(several);
    if (background.pending()) background.finish();
    load(puzzle);
    ASSERT_TRUE(background.pending());
    for (int press = 0; press < presses; ++press) IndiceClick(p);  // counts for itself, at once
    EXPECT_EQ(HintShowing(p), presses < 4);
    const std::string hintLine = screen.text(Ctl::Indication);
    EXPECT_EQ(hintLine.rfind(presses == 1 ? "Indice : regardez " : "ELIMINATION", 0), 0u) << hintLine;
    background.finish();
    EXPECT_EQ(screen.text(Ctl::Indication), hintLine) << presses;
    EXPECT_TRUE(screen.visible(Ctl::Indication));
    EXPECT_EQ(KnownSolutionCount(p), 1);
  }
}

// The public corpus, when present: on every grid of the easier files that the cascade finishes,
// hints alone reach the stored solution.
TEST(Hint, PublicCorpus) {
  const std::string dir = testing::PublicCorpusDir();
  if (dir.empty()) GTEST_SKIP() << "no public corpus";
  int finished = 0;
  for (const char* base : {"janko-basic", "janko-intermediate", "goomii-advanced", "goomii-extreme"}) {
    const auto puzzles = testing::ReadLines(dir + "/" + base + ".txt");
    const auto solutions = testing::ReadLines(dir + "/" + base + ".solutions.txt");
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size() && i < 10; ++i) {
      SCOPED_TRACE(std::string(base) + " line " + std::to_string(i + 1));
      const std::string puzzle = puzzles[i].substr(0, 256), solution = solutions[i].substr(0, 256);
      const std::string reached = PlayHints(puzzle, solution);
      if (CascadeFinishes(puzzle)) {
        EXPECT_EQ(reached, solution);
        ++finished;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(finished, 0);
}

}  // namespace
}  // namespace tavelo
