#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "generator/ExactLevel.h"
#include "generator/ExactRun.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "board/SolveHandlers.h"
#include "tests/support/ExactCover.h"
#include "model/Modes.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

// The program on the Fabrication tab at a level, "Niveau exact" ticked or not, a symmetry.
void OnFabricationTab(TestProgram& t, int level, bool exact, int symmetry = 0) {
  BringTabToFront(t.p, kTabFabrication);
  SetNivFab(t.p, level - 1);
  SetExactLevelWanted(t.p, exact);
  SetSymmetryItem(t.p, symmetry);
}

// The tab's new controls start off, and then the button runs the tab's generator as it was;
// ticked (or with a symmetry), it runs the search, which shows its button Arret.
TEST(ExactRun, TheButtonRunsTheSearchOnlyWhenAskedTo) {
  for (const auto& [exact, symmetry] : {std::pair{false, 0}, std::pair{true, 0}, std::pair{false, 2}}) {
    TestProgram t;
    EXPECT_FALSE(t.screen.checked(Ctl::NivExact));
    EXPECT_EQ(t.screen.itemIndex(Ctl::Symetrie), 0);
    EXPECT_FALSE(t.screen.visible(Ctl::Arret));
    OnFabricationTab(t, 1, exact, symmetry);
    bool searched = false;
    t.screen.onProcessEvents = [&] { searched = searched || t.screen.visible(Ctl::Arret); };
    FabricationAutoClick(t.p);  // as the window's click: a long run, followed as the window does
    SettleLongRuns(t.p, t.screen);
    EXPECT_EQ(searched, exact || symmetry > 0);
    EXPECT_EQ(testing::CountSolutions(t.givens()), 1);
    EXPECT_EQ(IsSymmetric(t.givens(), Symmetry::Mirror), symmetry == 2);
  }
}

// A ticked "Niveau exact": the grid needs its level, the run ends on the "Résolution" tab with
// the report, the clock paused, the progress shown while it ran, the controls back at rest.
TEST(ExactRun, AnExactRunEndsLikeTheGeneratorsWithAGridThatNeedsItsLevel) {
  TestProgram t;
  OnFabricationTab(t, 2, true, 1);
  bool sawProgress = false, sawStop = false;
  t.screen.onProcessEvents = [&] {
    sawProgress = sawProgress || t.screen.text(Ctl::Attente) == "Essai 1 : 256 chiffres...";
    if (!t.screen.visible(Ctl::Arret)) return;
    sawStop = true;
    EXPECT_FALSE(t.screen.enabled(Ctl::Menu));
    t.platform.now += 0.5 / 86400;  // time passes for the clock
  };
  ExactAutoClick(t.p, 11, t.turns());
  const std::string puzzle = t.givens();
  EXPECT_EQ(testing::CountSolutions(puzzle), 1);
  EXPECT_TRUE(IsSymmetric(puzzle, Symmetry::Central));
  EXPECT_EQ(puzzle, ExactGenerator().make(LevelTarget(2, true), Symmetry::Central, 11));
  EXPECT_TRUE(sawStop);
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_TRUE(t.screen.enabled(Ctl::Menu));
  EXPECT_FALSE(t.screen.visible(Ctl::Attente));
  EXPECT_FALSE(t.screen.visible(Ctl::Arret));
  EXPECT_TRUE(t.screen.enabled(Ctl::Go));
  EXPECT_TRUE(t.screen.enabled(Ctl::Info));
  EXPECT_TRUE(t.screen.enabled(Ctl::Ajustage));
  EXPECT_TRUE(t.screen.checked(Ctl::Repos));
  EXPECT_FALSE(t.p.state.GeneratorRunning);
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_NE(t.screen.messages.back().find("Candidats isolés"), std::string::npos);
  EXPECT_NE(t.screen.messages.back().find("Niveau 2"), std::string::npos);
}

// "Arrêter" during the search (or the window closing) ends it; the board keeps its grid and
// the program can go on.
TEST(ExactRun, ArreterStopsTheSearchAndLeavesTheBoardAsItWas) {
  TestProgram t;
  const std::string before = testing::OwnGrid("own-givens125.txt", 0);
  t.load(before);
  OnFabricationTab(t, 4, true);
  int pumps = 0;
  t.screen.onProcessEvents = [&] {
    if (++pumps == 1) ArretClick(t.p);
  };
  ExactAutoClick(t.p, 5, t.turns());
  EXPECT_EQ(pumps, 1);
  EXPECT_EQ(t.givens(), before);
  EXPECT_FALSE(t.p.state.GeneratorRunning);
  EXPECT_FALSE(t.p.state.GeneratorStop);
  EXPECT_TRUE(t.screen.enabled(Ctl::Menu));
  EXPECT_FALSE(t.screen.visible(Ctl::Arret));
  EXPECT_FALSE(t.screen.visible(Ctl::Attente));
  EXPECT_EQ(t.screen.itemIndex(Ctl::Menu), kTabFabrication);
  ArretClick(t.p);  // with nothing running, nothing to stop
  EXPECT_FALSE(t.p.state.GeneratorStop);
}

}  // namespace
}  // namespace tavelo
