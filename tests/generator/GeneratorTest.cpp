#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "board/BoardView.h"
#include "board/LongRun.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

// A puzzle tried the way the generator tries it: in construction mode, the cascade restricted
// to the level, no guessing; and a finish counts only if the uniqueness rule, which presumes a
// single solution, took no part in it.
class LevelCheck {
 public:
  LevelCheck(const std::string& puzzle, int level) {
    t_.load(puzzle);
    BringTabToFront(t_.p, kTabFabrication);
    SetNivFab(t_.p, level - 1);
  }
  bool solves() {
    State& s = t_.p.state;
    s.AllTechniques = false;
    VoirClick(t_.p);
    Go(t_.p);
    s.AllTechniques = true;
    return s.GridComplete && !s.StopSearch && AreValuesConsistent(t_.p) &&
           !s.TechniquesUsed[kUniquenessRule];
  }
  bool solvesWithout(int cell) {
    char& given = t_.p.grand.ThirdGrid[cell].value;
    const char kept = given;
    given = '\0';
    const bool result = solves();
    given = kept;
    return result;
  }

 private:
  TestProgram t_;
};

// The program on the Fabrication tab at a level, as a user is before pressing a button there.
void OnFabricationTab(TestProgram& t, int level) {
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, level - 1);
}

std::string Generate(TestProgram& t, int level, std::uint64_t seed) {
  OnFabricationTab(t, level);
  GeneratorRandom random(seed);
  // The outcome is that of the report of the new grid.
  const Outcome outcome = AutoClick(t.p, random, t.turns());
  EXPECT_EQ(outcome.ending, Ending::Finished);
  EXPECT_FALSE(outcome.guessed);
  EXPECT_EQ(outcome.level, t.p.state.DifficultyLevel);
  return t.givens();
}

int CountGivens(const std::string& puzzle) {
  return static_cast<int>(std::count_if(puzzle.begin(), puzzle.end(), [](char c) { return c != '0'; }));
}

// Every check a generated grid must pass, at its level.
void ExpectPuzzleOfLevel(const std::string& puzzle, int level) {
  ASSERT_EQ(puzzle.size(), 256u);
  EXPECT_EQ(testing::CountSolutions(puzzle), 1) << puzzle;

  // "Info grille" finishes it without guessing.
  {
    TestProgram t;
    t.load(puzzle);
    const Outcome outcome = *InfoClick(t.p);
    EXPECT_EQ(outcome.ending, Ending::Finished) << puzzle;
    EXPECT_FALSE(outcome.guessed) << puzzle;
  }
  // The level finishes it, and needs every given.
  LevelCheck check(puzzle, level);
  EXPECT_TRUE(check.solves()) << puzzle;
  for (int i = 0; i < kCells; ++i)
    if (puzzle[i] != '0') {
      EXPECT_FALSE(check.solvesWithout(i)) << "useless given at " << i;
    }
}

struct Seeded {
  int level;
  std::uint64_t seed;
  friend void PrintTo(const Seeded& s, std::ostream* os) {
    *os << "level " << s.level << ", seed " << s.seed;
  }
};

class GeneratedGrid : public ::testing::TestWithParam<Seeded> {};

TEST_P(GeneratedGrid, SolvesAtItsLevelWithEveryGivenNeededAndOneSolution) {
  const auto [level, seed] = GetParam();
  TestProgram t;
  std::vector<std::string> captions;  // the captions of Attente while it is shown, at each pump
  std::vector<bool> menuEnabled;
  t.screen.onProcessEvents = [&] {
    const std::string caption = t.screen.text(Ctl::Attente);
    if (t.screen.visible(Ctl::Attente) && (captions.empty() || captions.back() != caption))
      captions.push_back(caption);
    menuEnabled.push_back(t.screen.enabled(Ctl::Menu));
  };
  t.screen.onMessage = [&](std::string_view) { menuEnabled.push_back(t.screen.enabled(Ctl::Menu)); };
  const std::string puzzle = Generate(t, level, seed);
  ExpectPuzzleOfLevel(puzzle, level);

  // The stages showed their captions in order (raising shows its own only when it adds
  // givens), with the tabs out of reach until the end.
  using Captions = std::vector<std::string>;
  EXPECT_TRUE(captions == (Captions{kAttenteWait, kAttenteRaise, kAttenteAdjust}) ||
              captions == (Captions{kAttenteWait, kAttenteAdjust}))
      << ::testing::PrintToString(captions);
  EXPECT_FALSE(t.screen.visible(Ctl::Attente));
  ASSERT_GE(menuEnabled.size(), 2u);
  EXPECT_FALSE(menuEnabled.front());
  EXPECT_TRUE(menuEnabled.back());  // while the report is read

  // The end of a run: the "Résolution" tab in front, ready to play, the clock paused, and the
  // report of the new grid with only its givens on the board.
  const State& s = t.p.state;
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_TRUE(t.screen.enabled(Ctl::Menu));
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSolving);
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info, Ctl::Ajustage}) EXPECT_TRUE(t.screen.enabled(c));
  EXPECT_FALSE(t.screen.enabled(Ctl::Voir));
  EXPECT_TRUE(t.screen.checked(Ctl::Repos));
  EXPECT_FALSE(t.screen.enabled(Ctl::Timer));
  EXPECT_FALSE(s.FabricationShown);
  EXPECT_FALSE(s.BuildingGivens);
  EXPECT_FALSE(s.QuietPlacement);
  EXPECT_FALSE(s.AdjustRunning);
  EXPECT_TRUE(s.AllTechniques);
  EXPECT_FALSE(s.GeneratorRunning);
  EXPECT_EQ(t.grid(), puzzle);
  ASSERT_EQ(t.screen.messages.size(), 1u);  // nothing announced, only the report
  EXPECT_NE(t.screen.messages[0].find("Méthodes utilisées"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedGrid,
                         ::testing::Values(Seeded{1, 1}, Seeded{1, 2}, Seeded{2, 3}, Seeded{2, 4},
                                           Seeded{3, 5}, Seeded{4, 6}, Seeded{4, 7},
                                           Seeded{4, 8}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Seed" +
                                  std::to_string(info.param.seed);
                         });

TEST(Generator, TheSameSeedMakesTheSameGridAndAnotherSeedAnotherOne) {
  TestProgram a, b, c;
  const std::string first = Generate(a, 2, 42);
  EXPECT_EQ(Generate(b, 2, 42), first);
  EXPECT_NE(Generate(c, 2, 43), first);
}

TEST(Generator, EveryAttemptOfARunDrawsAfresh) {
  TestProgram t;
  OnFabricationTab(t, 2);
  t.p.state.BuildingGivens = true;
  GeneratorRandom random(9);
  std::set<std::string> firstStages;
  for (int attempt = 0; attempt < 4; ++attempt) {
    RunToEnd(AttemptFullGrid(t.p, random));
    firstStages.insert(t.givens());
  }
  EXPECT_EQ(firstStages.size(), 4u);
}

TEST(Generator, ARunStartedInPencilMarkModeTurnsItOffUntilTheEnd) {
  TestProgram t;
  t.screen.setEnabled(Ctl::Candidat, true);
  SetPencilMarkMode(t.p, true);
  bool seenTicked = false;
  t.screen.onProcessEvents = [&] {
    if (t.p.state.GeneratorRunning && t.screen.checked(Ctl::Candidat)) seenTicked = true;
  };
  const std::string puzzle = Generate(t, 2, 11);
  EXPECT_FALSE(seenTicked);
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_EQ(t.screen.messages.front(), kMsgCandidatSuspended);
  EXPECT_TRUE(t.screen.checked(Ctl::Candidat));
  ExpectPuzzleOfLevel(puzzle, 2);
}

TEST(Generator, F2DuringARunCannotBlindItsClashTests) {
  TestProgram t;
  int pumps = 0;
  t.screen.onProcessEvents = [&] {
    // The user keeps pressing F2 in a cell while the run works.
    if (t.p.state.GeneratorRunning && ++pumps % 3 == 0) SetPencilMarkMode(t.p, true);
  };
  const std::string puzzle = Generate(t, 1, 12);
  ExpectPuzzleOfLevel(puzzle, 1);
}

// --- Ajustage ---------------------------------------------------------------------------------

// The givens after "Ajustage"; `ending` how it ended.
std::string Adjust(TestProgram& t, const std::string& puzzle, int level, std::uint64_t seed = 1,
                   Ending* ending = nullptr) {
  t.load(puzzle);
  OnFabricationTab(t, level);
  t.screen.messages.clear();
  GeneratorRandom random(seed);
  const Outcome outcome = AjustageClick(t.p, random, t.turns());
  if (ending) *ending = outcome.ending;
  return t.givens();
}

const std::regex kAdded("Ajout d'un ([1-9A-G]) en C([0-9]+)L([0-9]+) pour la mise à niveau\\.");
const std::regex kRemoved("Je supprime le ([1-9A-G]) en C([0-9]+)L([0-9]+),\nil est inutile");

struct Announced {
  int cell;
  char symbol;
};
std::vector<Announced> Matching(const std::vector<std::string>& messages, const std::regex& re) {
  std::vector<Announced> found;
  for (const std::string& m : messages) {
    std::smatch match;
    if (std::regex_match(m, match, re))
      found.push_back({CellIndex(std::stoi(match[3]) - 1, std::stoi(match[2]) - 1), match[1].str()[0]});
  }
  return found;
}

TEST(Ajustage, AGridThatSolvesAtTheLevelGetsNoAdditionOnlyAnnouncedRemovals) {
  // A level II grid with ten more givens taken from its solution.
  const std::string base = OwnGrid("own-givens125.txt", 0);
  const std::string solution = *testing::FirstSolution(base);
  std::string padded = base;
  for (int i = 0, added = 0; i < kCells && added < 10; i += 7)
    if (padded[i] == '0') padded[i] = solution[i], ++added;

  TestProgram t;
  Ending ending{};
  const std::string adjusted = Adjust(t, padded, 2, 1, &ending);
  EXPECT_EQ(ending, Ending::Finished);
  EXPECT_TRUE(Matching(t.screen.messages, kAdded).empty());
  const auto removed = Matching(t.screen.messages, kRemoved);
  EXPECT_FALSE(removed.empty());
  EXPECT_EQ(t.screen.messages.size(), removed.size());  // nothing else was said
  for (const Announced& r : removed) {
    EXPECT_EQ(padded[r.cell], r.symbol);
    EXPECT_EQ(adjusted[r.cell], '0');
  }
  EXPECT_EQ(CountGivens(padded) - CountGivens(adjusted), static_cast<int>(removed.size()));
  ExpectPuzzleOfLevel(adjusted, 2);

  // The end: the "Résolution" tab, ready to play, the givens on the board.
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSolving);
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info}) EXPECT_TRUE(t.screen.enabled(c));
  EXPECT_FALSE(t.p.state.AdjustRunning);
  EXPECT_FALSE(t.p.state.QuietPlacement);
  EXPECT_TRUE(t.p.state.AllTechniques);
  EXPECT_EQ(t.grid(), adjusted);
}

TEST(Ajustage, RaisesAGridToALowerLevelAnnouncingEachAddition) {
  // A grid that needs isolated candidates, made a grid of simple elimination.
  const std::string base = OwnGrid("own-givens125.txt", 0);
  ASSERT_FALSE(LevelCheck(base, 1).solves());
  const std::string solution = *testing::FirstSolution(base);

  TestProgram t;
  const std::string adjusted = Adjust(t, base, 1, 5);
  const auto added = Matching(t.screen.messages, kAdded);
  ASSERT_FALSE(added.empty());
  for (const Announced& a : added) {
    EXPECT_EQ(base[a.cell], '0');
    EXPECT_EQ(solution[a.cell], a.symbol);
  }
  // Additions first, then removals; every box is one or the other.
  const auto removed = Matching(t.screen.messages, kRemoved);
  EXPECT_EQ(added.size() + removed.size(), t.screen.messages.size());
  ExpectPuzzleOfLevel(adjusted, 1);
  EXPECT_TRUE(testing::KeepsGivens(adjusted, solution));
}

TEST(Ajustage, AGridTheFullCascadeCannotFinishIsRefusedAndLeftAsItWas) {
  const std::string sparse = testing::PatternSolution().substr(0, 40) + std::string(216, '0');
  TestProgram t;
  Ending ending{};
  const std::string after = Adjust(t, sparse, 2, 1, &ending);
  EXPECT_EQ(ending, Ending::Refused);
  ASSERT_EQ(t.screen.messages.size(), 1u);
  EXPECT_EQ(t.screen.messages[0], kMsgCannotAdjust);
  EXPECT_EQ(after, sparse);
  EXPECT_EQ(t.grid(), sparse);  // only the givens on the board
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabFabrication);
  EXPECT_TRUE(ConstructionMode(t.p));
  EXPECT_TRUE(t.p.state.FabricationShown);
  EXPECT_TRUE(t.p.state.AllTechniques);
  EXPECT_FALSE(t.p.state.AdjustRunning);
  EXPECT_FALSE(t.p.state.QuietPlacement);
  EXPECT_FALSE(t.p.state.GeneratorRunning);
}

TEST(Ajustage, RaisingEndsWhenTheSolutionHasNoSymbolLeftToAdd) {
  // WorkGrid holds the givens and only part of the solution: the additions run out before
  // the level is reached.
  const std::string base = OwnGrid("own-givens125.txt", 0);
  const std::string solution = *testing::FirstSolution(base);
  TestProgram t;
  t.load(base);
  OnFabricationTab(t, 1);
  for (int i = 0; i < 20; ++i)
    if (base[i] == '0') testing::SetValue(t.p, i, solution[i]);
  GeneratorRandom random(3);
  EXPECT_FALSE(RunToEnd(RaiseToLevel(t.p, random)));
  EXPECT_TRUE(t.p.state.AllTechniques);
  for (int i = 20; i < kCells; ++i) EXPECT_EQ(t.p.grand.ThirdGrid[i].value, base[i] == '0' ? '\0' : base[i]);
}

TEST(Ajustage, InPencilMarkModeTurnsItOffForItsDuration) {
  TestProgram t;
  t.load(OwnGrid("own-givens125.txt", 1));
  OnFabricationTab(t, 2);
  SetPencilMarkMode(t.p, true);
  t.screen.messages.clear();
  GeneratorRandom random(1);
  AjustageClick(t.p, random, t.turns());
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_EQ(t.screen.messages.front(), kMsgCandidatSuspended);
  EXPECT_TRUE(t.screen.checked(Ctl::Candidat));
  ExpectPuzzleOfLevel(t.givens(), 2);
}

// --- Stopping a run ---------------------------------------------------------------------------

void ExpectCleanStop(const TestProgram& t) {
  const State& s = t.p.state;
  EXPECT_FALSE(s.GeneratorRunning);
  EXPECT_FALSE(s.GeneratorStop);
  EXPECT_FALSE(s.BuildingGivens);
  EXPECT_FALSE(s.AdjustRunning);
  EXPECT_FALSE(s.QuietPlacement);
  EXPECT_TRUE(s.AllTechniques);
  EXPECT_TRUE(t.screen.enabled(Ctl::Menu));
  EXPECT_FALSE(t.screen.visible(Ctl::Attente));
  // Still on the Fabrication tab, in construction mode, with the givens on the board.
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabFabrication);
  EXPECT_TRUE(t.screen.enabled(Ctl::Voir));
  EXPECT_TRUE(s.FabricationShown);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Choix), kChoixSetup);
  EXPECT_EQ(t.grid(), t.givens());
}

TEST(Generator, AStopRequestEndsTheRunCleanlyAtEveryStage) {
  // The window's close request comes at a pump of each stage in turn.
  for (const char* stage : {kAttenteWait, kAttenteRaise, kAttenteAdjust}) {
    SCOPED_TRACE(stage);
    TestProgram t;
    OnFabricationTab(t, 1);
    int pumps = 0;
    t.screen.onProcessEvents = [&] {
      if (t.p.state.GeneratorRunning && t.screen.text(Ctl::Attente) == stage && ++pumps == 2)
        t.p.state.GeneratorStop = true;
    };
    GeneratorRandom random(21);
    EXPECT_EQ(AutoClick(t.p, random, t.turns()).ending, Ending::Stopped);
    ASSERT_EQ(pumps, 2) << "the run never reached the stage";
    ExpectCleanStop(t);
    EXPECT_TRUE(t.screen.checked(Ctl::Repos));
    EXPECT_TRUE(t.screen.messages.empty());  // no report: the run did not finish
    if (std::string(stage) == kAttenteWait) {
      EXPECT_EQ(t.givens(), std::string(256, '0'));
    }
    if (std::string(stage) == kAttenteAdjust) {
      // Every removal made so far kept the grid at its level.
      EXPECT_EQ(testing::CountSolutions(t.givens()), 1);
      EXPECT_TRUE(LevelCheck(t.givens(), 1).solves());
    }
  }
}

TEST(Ajustage, AStopRequestEndsItBetweenTwoAnnouncements) {
  const std::string base = OwnGrid("own-givens125.txt", 0);
  TestProgram t;
  t.screen.onMessage = [&](std::string_view m) {
    if (m.starts_with("Ajout d'un")) t.p.state.GeneratorStop = true;
  };
  Ending ending{};
  const std::string after = Adjust(t, base, 1, 5, &ending);
  EXPECT_EQ(ending, Ending::Stopped);
  ASSERT_EQ(t.screen.messages.size(), 1u);  // the first announcement, then nothing more
  ExpectCleanStop(t);
  EXPECT_EQ(CountGivens(after), CountGivens(base) + 1);
  EXPECT_EQ(testing::CountSolutions(after), 1);
}

TEST(Generator, NoSecondRunStartsInsideARun) {
  TestProgram t;
  OnFabricationTab(t, 1);
  int nested = 0;
  t.screen.onProcessEvents = [&] {
    if (t.p.state.GeneratorRunning && nested++ < 3) {
      // the buttons of the tab stay live during a run: the window's clicks end at once
      AjustageClick(t.p);
      AutoClick(t.p);
      EXPECT_FALSE(LongRunWaiting(t.p));
      GeneratorRandom other(7);
      EXPECT_EQ(AjustageClick(t.p, other).ending, Ending::Refused);
      EXPECT_EQ(AutoClick(t.p, other).ending, Ending::Refused);
    }
  };
  GeneratorRandom random(31);
  AutoClick(t.p, random, t.turns());
  EXPECT_EQ(t.screen.messages.size(), 1u);
  ExpectPuzzleOfLevel(t.givens(), 1);
}

}  // namespace
}  // namespace tavelo
