#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "board/Clock.h"
#include "files/Autosave.h"
#include "files/FileHandlers.h"
#include "files/GameFile.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::OwnGrid;
using testing::TestProgram;

class Autosaving : public ::testing::Test {
 protected:
  Autosaving() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-state-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved = old;
    setenv("XDG_STATE_HOME", (dir / "etat").c_str(), 1);
  }
  ~Autosaving() override {
    if (saved) {
      setenv("XDG_STATE_HOME", saved->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(dir);
  }
  // A game under way: the puzzle and one pencil mark, the clock running for 42 s.
  void play(TestProgram& t) {
    t.load(puzzle);
    const int empty = static_cast<int>(puzzle.find('0'));
    t.screen.setChecked(Ctl::Candidat, true);
    t.type(empty, "4");
    t.screen.setChecked(Ctl::Candidat, false);
    DepartClick(t.p);
    t.platform.now += 42.0 / 86400.0;
  }

  fs::path dir;
  std::optional<std::string> saved;  // the variable as the test found it
  const std::string puzzle = OwnGrid("own-givens140.txt", 0);
};

TEST_F(Autosaving, TheGameGoesToTheStateFolderAndComesBackPaused) {
  TestProgram first;
  play(first);
  ASSERT_TRUE(SaveGameState(first.p));
  EXPECT_EQ(SavedGamePath(), (dir / "etat" / "tavelo" / "partie.tvl16").string());
  EXPECT_EQ(fs::status(SavedGamePath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const Game before = CaptureGame(first.p);

  TestProgram next;
  ASSERT_TRUE(RestoreSavedGame(next.p));
  Game after = CaptureGame(next.p);
  EXPECT_EQ(after.clock, Game::Clock::Paused);
  EXPECT_EQ(after.clockSeconds, 42);
  after.clock = Game::Clock::Running;
  EXPECT_EQ(after, before);
  EXPECT_TRUE(next.screen.messages.empty());
}

TEST_F(Autosaving, AnEmptyOrFinishedBoardLeavesNothingToRestore) {
  TestProgram t;
  play(t);
  ASSERT_TRUE(SaveGameState(t.p));
  ASSERT_TRUE(fs::exists(SavedGamePath()));
  EffaceClick(t.p);
  ASSERT_TRUE(SaveGameState(t.p));
  EXPECT_FALSE(fs::exists(SavedGamePath()));

  t.load(testing::PatternSolution());
  ASSERT_TRUE(SaveGameState(t.p));
  EXPECT_FALSE(fs::exists(SavedGamePath()));
  TestProgram next;
  EXPECT_FALSE(RestoreSavedGame(next.p));
  EXPECT_EQ(next.grid(), std::string(256, '0'));
}

TEST_F(Autosaving, WritesFollowTheChangesAndAGridNamedAtStartKeepsTheSavedGame) {
  TestProgram t;
  play(t);
  ASSERT_TRUE(SaveGameState(t.p));

  // A run that opened a grid of its own: nothing written while the player changes nothing,
  // not even on closing.
  TestProgram other;
  other.load(OwnGrid("own-givens200.txt", 1));
  Autosave a;
  a.enable();
  a.tick(other.p, 0, false);
  a.atClose(other.p, 0);
  EXPECT_EQ(a.writes(), 0);
  TestProgram check;
  ASSERT_TRUE(RestoreSavedGame(check.p));
  EXPECT_EQ(check.givens(), puzzle);

  // Once the player changed the board, this run's game is the one kept: at the next tick (not
  // during a run, not twice for one change) and on closing.
  a.tick(other.p, 1, true);
  EXPECT_EQ(a.writes(), 0);
  a.tick(other.p, 1, false);
  a.tick(other.p, 1, false);
  EXPECT_EQ(a.writes(), 1);
  a.atClose(other.p, 1);
  EXPECT_EQ(a.writes(), 2);
  ASSERT_TRUE(RestoreSavedGame(check.p));
  EXPECT_EQ(check.givens(), OwnGrid("own-givens200.txt", 1));

  // A run that restored the game at start keeps it on closing, the clock having moved.
  TestProgram restored;
  Autosave b;
  b.enable();
  ASSERT_TRUE(b.restoreAtStart(restored.p));
  b.atClose(restored.p, 0);
  EXPECT_EQ(b.writes(), 1);
}

}  // namespace
}  // namespace tavelo
