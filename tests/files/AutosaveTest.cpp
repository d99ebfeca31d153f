#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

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
    SetPencilMarkMode(t.p, true);
    t.type(empty, "4");
    SetPencilMarkMode(t.p, false);
    DepartClick(t.p);
    t.platform.now += 42.0 / 86400.0;
  }

  // The givens of a game's file, 0 for an empty cell; empty when it holds no sound game.
  static std::string GivensOf(const std::string& path) {
    GameRead read;
    if (ReadGameFile(path, read) != ReadStatus::Ok || !read.game) return std::string();
    std::string line;
    for (char c : read.game->givens) line += c ? c : '0';
    return line;
  }
  // Sets a file's time of last write, in seconds after an arbitrary start.
  static void Touch(const std::string& path, int seconds) {
    const timespec times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // The one file of the state folder whose name starts so (empty when there is not one).
  static std::string OnlyFileStartingWith(const std::string& start) {
    std::string found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(StateDir()))
      if (entry.path().filename().string().rfind(start, 0) == 0) {
        found = entry.path().string();
        ++count;
      }
    return count == 1 ? found : std::string();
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
  const std::string otherGrid = OwnGrid("own-givens200.txt", 1);
  other.load(otherGrid);
  Autosave a;
  a.enable();
  a.tick(other.p, 0, false);
  a.atClose(other.p, 0);
  EXPECT_EQ(a.writes(), 0);
  TestProgram check;
  ASSERT_TRUE(RestoreSavedGame(check.p));
  EXPECT_EQ(check.givens(), puzzle);

  // Once the player changed the board, this run's game is kept: at the next tick (not during a
  // run, not twice for one change) and on closing, in a file of its own, so that the game
  // saved before stays too.
  a.tick(other.p, 1, true);
  EXPECT_EQ(a.writes(), 0);
  a.tick(other.p, 1, false);
  a.tick(other.p, 1, false);
  EXPECT_EQ(a.writes(), 1);
  a.atClose(other.p, 1);
  EXPECT_EQ(a.writes(), 2);
  EXPECT_EQ(a.slot(), 2);
  EXPECT_EQ(GivensOf(SavedGamePath(1)), puzzle);
  EXPECT_EQ(GivensOf(SavedGamePath(2)), otherGrid);

  // The next start brings back the game written last, and says where the other one waits.
  Touch(SavedGamePath(1), 100);
  Touch(SavedGamePath(2), 200);
  TestProgram restored;
  Autosave b;
  b.enable();
  ASSERT_TRUE(b.restoreAtStart(restored.p));
  EXPECT_EQ(restored.givens(), otherGrid);
  ASSERT_EQ(restored.screen.messages.size(), 1u);
  const std::string aside = OnlyFileStartingWith("partie-gardee-");
  EXPECT_EQ(GivensOf(aside), puzzle);
  EXPECT_EQ(restored.screen.messages[0],
            "Une autre partie, moins récente, attend sous le nom :\n" + aside +
                "\n« Charger une grille » la rouvre.");
  EXPECT_FALSE(fs::exists(SavedGamePath(1)));
  // It keeps the game on closing, the clock having moved.
  b.atClose(restored.p, 0);
  EXPECT_EQ(b.writes(), 1);
  EXPECT_EQ(GivensOf(SavedGamePath(2)), otherGrid);

  // And the start after that has nothing more to say.
  TestProgram again;
  Autosave c;
  c.enable();
  ASSERT_TRUE(c.restoreAtStart(again.p));
  EXPECT_EQ(again.givens(), otherGrid);
  EXPECT_TRUE(again.screen.messages.empty());
}

// Two windows open at once on one state folder: each writes a file of its own, and a third
// started meanwhile finds no game of theirs to take.
TEST_F(Autosaving, TwoWindowsAtOnceKeepTheirOwnGames) {
  TestProgram first, second;
  first.load(puzzle);
  const std::string secondGrid = OwnGrid("own-givens140.txt", 1);
  second.load(secondGrid);
  Autosave a, b;
  a.enable();
  b.enable();
  for (std::uint64_t n = 1; n <= 3; ++n) {
    a.tick(first.p, n, false);
    b.tick(second.p, n, false);
  }
  EXPECT_NE(a.slot(), b.slot());
  EXPECT_EQ(GivensOf(SavedGamePath(a.slot())), puzzle);
  EXPECT_EQ(GivensOf(SavedGamePath(b.slot())), secondGrid);

  TestProgram third;
  Autosave c;
  c.enable();
  EXPECT_FALSE(c.restoreAtStart(third.p));
  EXPECT_TRUE(third.screen.messages.empty());
  EXPECT_EQ(third.givens(), std::string(256, '0'));
  third.load(OwnGrid("own-givens200.txt", 2));
  c.tick(third.p, 1, false);
  EXPECT_EQ(c.slot(), 3);
  EXPECT_EQ(GivensOf(SavedGamePath(a.slot())), puzzle);
  EXPECT_EQ(GivensOf(SavedGamePath(b.slot())), secondGrid);
}

// Each window opened with a grid (as the desktop opens a game's file) and closed keeps its game
// in a slot of its own. Once every slot keeps one, the oldest goes aside: the 40th run's moves
// are kept as the first's were, and every game is still in the state folder.
TEST_F(Autosaving, RunsOpenedWithAGridKeepEveryGameBeyondTheSlots) {
  std::vector<std::string> grids;
  for (const char* file :
       {"own-givens100.txt", "own-givens110.txt", "own-givens115.txt", "own-givens125.txt"})
    for (const std::string& grid : testing::OwnGrids(file)) grids.push_back(grid);
  ASSERT_EQ(grids.size(), 40u);
  for (int run = 0; run < 40; ++run) {
    TestProgram t;
    t.load(grids[run]);
    Autosave a;
    a.enable();
    a.tick(t.p, 1, false);
    a.atClose(t.p, 1);
    ASSERT_GT(a.slot(), 0) << run;
    EXPECT_EQ(GivensOf(SavedGamePath(a.slot())), grids[run]) << run;
    EXPECT_TRUE(t.screen.messages.empty()) << run;
    Touch(SavedGamePath(a.slot()), run);  // the order of the runs, whatever the clock's grain
  }
  std::multiset<std::string> kept;
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(StateDir())) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 6 || name.compare(name.size() - 6, 6, ".tvl16") != 0) continue;
    kept.insert(GivensOf(entry.path().string()));
    aside += name.rfind("partie-gardee-", 0) == 0;
  }
  EXPECT_EQ(kept, std::multiset<std::string>(grids.begin(), grids.end()));
  EXPECT_EQ(aside, 40 - kMaxGameSlots);

  // The next start without a grid brings back the game played last.
  TestProgram next;
  Autosave b;
  b.enable();
  ASSERT_TRUE(b.restoreAtStart(next.p));
  EXPECT_EQ(next.givens(), grids[39]);
}

// A window that finds no place for its game says so once, with the reason and the way to keep
// it anyway, and keeps it as soon as a place comes free.
TEST_F(Autosaving, AWindowWithNoPlaceForItsGameSaysSoOnce) {
  const std::string start = "La partie en cours ne pourra pas être reprise au prochain lancement :\n";
  const std::string end = ".\n\n« Enregistrer l'état de la grille » la garde dans un fichier.";
  {
    // Every slot held by a running window.
    std::vector<std::unique_ptr<TestProgram>> windows;
    std::vector<std::unique_ptr<Autosave>> running;
    for (int n = 0; n < kMaxGameSlots; ++n) {
      windows.push_back(std::make_unique<TestProgram>());
      windows.back()->load(puzzle);
      running.push_back(std::make_unique<Autosave>());
      running.back()->enable();
      running.back()->tick(windows.back()->p, 1, false);
      ASSERT_GT(running.back()->slot(), 0);
    }
    TestProgram last;
    const std::string lastGrid = OwnGrid("own-givens200.txt", 3);
    last.load(lastGrid);
    Autosave a;
    a.enable();
    a.tick(last.p, 1, false);
    a.tick(last.p, 2, false);
    EXPECT_EQ(a.slot(), 0);
    EXPECT_EQ(last.screen.messages,
              std::vector<std::string>{start + "les 32 places de partie sont prises par des "
                                               "fenêtres de Tavelo ouvertes" + end});
    // A window closes, keeping its game: its slot is taken and that game goes aside.
    running[5]->atClose(windows[5]->p, 1);
    a.tick(last.p, 3, false);
    ASSERT_GT(a.slot(), 0);
    EXPECT_EQ(GivensOf(SavedGamePath(a.slot())), lastGrid);
    EXPECT_EQ(GivensOf(OnlyFileStartingWith("partie-gardee-")), puzzle);
    EXPECT_EQ(last.screen.messages.size(), 1u);
  }
  {
    // A state folder that cannot be made.
    std::ofstream(dir / "fichier") << "x";
    setenv("XDG_STATE_HOME", (dir / "fichier" / "etat").c_str(), 1);
    TestProgram t;
    t.load(puzzle);
    Autosave a;
    a.enable();
    a.tick(t.p, 1, false);
    a.atClose(t.p, 2);
    EXPECT_EQ(t.screen.messages,
              std::vector<std::string>{start + "un élément du chemin n'est pas un dossier" + end});
  }
}

// The state file is the program's own: a symbolic link or a hard link put at its name is
// replaced by a file of the program's, and the file it pointed to is left as it was.
TEST_F(Autosaving, TheSavedGameIsNeverWrittenThroughALink) {
  fs::create_directories(StateDir());
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write |
                           fs::perms::group_read | fs::perms::others_read;
  auto contentOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto expectOwnFile = [&](const char* name) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavedGamePath()))) << name;
    EXPECT_EQ(fs::hard_link_count(SavedGamePath()), 1u) << name;
    EXPECT_EQ(fs::status(SavedGamePath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  };

  // A symbolic link to some letter of the user's: a new game replaces the link.
  const std::string letter = (dir / "lettre.txt").string();
  const std::string text = "Une lettre qui n'a rien à voir.\n";
  std::ofstream(letter, std::ios::binary) << text;
  fs::permissions(letter, shared);
  fs::create_symlink(letter, SavedGamePath());
  {
    TestProgram t;
    play(t);
    Autosave a;
    a.enable();
    a.tick(t.p, 1, false);
    ASSERT_EQ(a.slot(), 1);
  }
  EXPECT_EQ(contentOf(letter), text);
  EXPECT_EQ(fs::status(letter).permissions() & fs::perms::all, shared);
  expectOwnFile("symbolic link");
  EXPECT_EQ(GivensOf(SavedGamePath()), puzzle);

  // A hard link to a game the user keeps: the game comes back, and playing on writes a file of
  // the program's own, leaving the user's as it was.
  fs::remove(SavedGamePath());
  const std::string kept = (dir / "ma-partie.tvl16").string();
  {
    TestProgram t;
    play(t);
    ASSERT_TRUE(WriteGameFile(kept, CaptureGame(t.p), nullptr));
  }
  fs::permissions(kept, shared);
  const std::string game = contentOf(kept);
  fs::create_hard_link(kept, SavedGamePath());
  {
    TestProgram t;
    Autosave a;
    a.enable();
    ASSERT_TRUE(a.restoreAtStart(t.p));
    t.type(static_cast<int>(puzzle.find('0')), "");
    a.tick(t.p, 1, false);
  }
  EXPECT_EQ(contentOf(kept), game);
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, shared);
  expectOwnFile("hard link");
}

// A saved game that cannot be read back whole is neither thrown away nor written over: its grid
// opens as "Charger une grille" opens it, a message says so and names the file kept aside.
TEST_F(Autosaving, ADamagedSavedGameOpensItsGridAndIsKeptAside) {
  TestProgram t;
  play(t);
  const std::string good = FormatGameFile(CaptureGame(t.p));
  const struct {
    const char* name;
    std::string text;
    const char* start;  // of the message
    bool grid;          // its grid can be read
  } cases[] = {
      {"cut before its last line", good.substr(0, good.rfind("fin ")),
       "La partie gardée à la dernière fermeture est abîmée :\nseule sa grille est chargée.", true},
      {"no grid left", "partie-tavelo 1\r\n" + good.substr(0, 700),
       "La partie gardée à la dernière fermeture est abîmée :\nelle ne contient plus de grille "
       "lisible.",
       false},
  };
  for (const auto& c : cases) {
    fs::remove_all(StateDir());
    fs::create_directories(StateDir());
    std::ofstream(SavedGamePath(), std::ios::binary) << c.text;

    TestProgram next;
    Autosave a;
    a.enable();
    EXPECT_FALSE(a.restoreAtStart(next.p)) << c.name;
    const std::string aside = OnlyFileStartingWith("partie-abimee-");
    ASSERT_FALSE(aside.empty()) << c.name;
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.name;
    EXPECT_FALSE(fs::exists(SavedGamePath())) << c.name;
    ASSERT_FALSE(next.screen.messages.empty()) << c.name;
    EXPECT_EQ(next.screen.messages[0], std::string(c.start) +
                                           "\n\nLe fichier abîmé est mis de côté sous le nom :\n" +
                                           aside)
        << c.name;
    EXPECT_EQ(next.givens(), c.grid ? puzzle : std::string(256, '0'))
        << c.name;

    // The first change writes a new game; the damaged file stays as it was.
    SetPencilMarkMode(next.p, true);
    next.type(static_cast<int>(puzzle.find('0')), "7");
    a.tick(next.p, 1, false);
    EXPECT_TRUE(fs::exists(SavedGamePath())) << c.name;
    std::ifstream again(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), c.text) << c.name;
  }
}

}  // namespace
}  // namespace tavelo
