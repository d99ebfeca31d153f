#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/Clock.h"
#include "board/BoardView.h"
#include "files/FileHandlers.h"
#include "files/GameFile.h"
#include "board/SolveHandlers.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::OwnGrid;
using testing::TestProgram;

constexpr double kSecond = 1.0 / 86400.0;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A reader of the plain format as its description has it: 256 lines, each read into a buffer
// of five bytes and taken as its first word; nothing after them is looked at.
std::string PlainReader(const std::string& text) {
  std::istringstream in(text);
  std::string cells;
  for (int i = 0; i < 256; ++i) {
    std::string line;
    std::getline(in, line);
    char buffer[5] = {};
    std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
    char word[5] = {};
    std::sscanf(buffer, "%4s", word);
    cells += word;
  }
  return cells;
}

class GameFiles : public ::testing::Test {
 protected:
  GameFiles() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-game-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~GameFiles() override { fs::remove_all(dir); }
  std::string file(const std::string& name) const { return (dir / name).string(); }

  // A game in the middle of play: a puzzle, three of its cells solved by the player, pencil
  // marks in two more, and the clock running for 1 h 02 min 05 s.
  void playSomeMoves() {
    t.load(puzzle);
    Go(p);
    solution = t.grid();
    t.load(puzzle);
    ui.messages.clear();
    int typed = 0;
    for (int i = 0; i < kCells && typed < 5; ++i) {
      if (puzzle[i] != '0') continue;
      if (typed < 3) {
        t.type(i, std::string(1, solution[i]));
        played.push_back(i);
      } else {
        SetPencilMarkMode(p, true);
        t.type(i, typed == 3 ? "3A" : "7");
        SetPencilMarkMode(p, false);
        marked.push_back(i);
      }
      ++typed;
    }
    t.platform.now = 0.5;
    DepartClick(p);
    t.platform.now = 0.5 + 3725 * kSecond;
  }

  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  fs::path dir;
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  std::string solution;
  std::vector<int> played, marked;
};

TEST_F(GameFiles, ASavedGameComesBackAsItWasWithItsClockPaused) {
  playSomeMoves();
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
  const Game before = CaptureGame(p);
  EXPECT_EQ(before.clock, Game::Clock::Running);
  EXPECT_EQ(before.clockSeconds, 3725);
  EXPECT_EQ(before.marks[marked[0]], "3A");
  EXPECT_EQ(before.played[played[0]], solution[played[0]]);

  ui.saveAnswers.push_back(file("partie"));
  SauveClick(p);
  EffaceClick(p);
  t.platform.now = 0.75;
  ui.openAnswers.push_back(file("partie.tvl16"));
  OuvreClick(p);

  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();  // no information run
  EXPECT_EQ(t.givens(), puzzle);
  Game after = CaptureGame(p);
  EXPECT_EQ(after.clock, Game::Clock::Paused);
  after.clock = Game::Clock::Running;
  EXPECT_EQ(after, before);
  for (int i : played) {
    EXPECT_EQ(ui.cell(i).textColor(), clRed);
    EXPECT_EQ(ui.cell(i).fontSize(), ValueFontSize);
    EXPECT_EQ(p.grand.WorkGrid[i].candidateCount, 1);
  }
  for (int i : marked) {
    EXPECT_EQ(ui.cell(i).fontSize(), CandidateFontSize);
    EXPECT_EQ(p.grand.WorkGrid[i].value, 0);
  }
  EXPECT_EQ(ui.text(Ctl::Temps), "01:02:05");
  EXPECT_TRUE(ui.checked(Ctl::Repos));
  EXPECT_FALSE(ui.enabled(Ctl::Timer));
  EXPECT_EQ(ui.itemIndex(Ctl::Choix), kChoixSolving);

  // Taking the pause off goes on from the time the game was saved with.
  t.platform.now += 10 * kSecond;
  ui.setChecked(Ctl::Repos, false);
  ReposClick(p);
  t.platform.now += 5 * kSecond;
  TimerTimer(p);
  EXPECT_EQ(ui.text(Ctl::Temps), "01:02:10");
}

TEST_F(GameFiles, AReaderOfThePlainFormatReadsTheGridOfTheBoard) {
  playSomeMoves();
  ui.saveAnswers.push_back(file("partie.tvl16"));
  SauveClick(p);
  const std::string text = ReadAll(file("partie.tvl16"));
  EXPECT_EQ(text.substr(0, 768), FormatGridFile(CurrentGrid(p)));
  EXPECT_EQ(PlainReader(text), t.grid());
  const GridRead ours = ParseGridFile(text);
  ASSERT_TRUE(ours.cells);
  EXPECT_EQ(*ours.cells, CurrentGrid(p));
}

TEST_F(GameFiles, TheSectionIsWrittenAsTheReadmeDescribesIt) {
  Game g;
  g.givens[0] = '5';
  g.played[1] = 'C';
  g.marks[2] = "19G";
  g.candidates[3] = "2b";
  g.choix = 1;
  g.candidat = true;
  g.clockSeconds = 754;
  g.clock = Game::Clock::Paused;
  const std::string text = FormatGameFile(g);
  std::string givens(256, '0'), player(256, '0');
  givens[0] = '5';
  player[1] = 'C';
  const std::string section =
      "partie-tavelo 1\r\ndonnees " + givens + "\r\njoueur " + player +
      "\r\ncrayon 3 19G\r\ncandidats 4 2b\r\nmode 1 1\r\nchrono 754 pause\r\n";
  ASSERT_EQ(text.substr(768, section.size()), section);
  EXPECT_EQ(text.substr(768 + section.size()), "fin 6e04a78b\r\n");
  const GameRead back = ParseGameFile(text);
  ASSERT_TRUE(back.game);
  EXPECT_EQ(*back.game, g);

  // Files written by another program from this description (the fuzzer's seeds, their checksum
  // from zlib), in CR LF and in LF alone, are sound games.
  for (const char* name : {"game-crlf.tvl16", "game-lf.tvl16"}) {
    const GameRead seed =
        ParseGameFile(ReadAll(std::string(TAVELO_SOURCE_DIR) + "/tests/fuzz/corpus/grid/" + name));
    ASSERT_TRUE(seed.game) << name;
    EXPECT_EQ(seed.game->clockSeconds, 3725) << name;
    EXPECT_EQ(std::count_if(seed.game->marks.begin(), seed.game->marks.end(),
                            [](const std::string& m) { return !m.empty(); }),
              2)
        << name;
  }
}

TEST_F(GameFiles, ACutOrDamagedSectionIsIgnoredWithAMessageAndTheGridStillOpens) {
  playSomeMoves();
  const std::string good = FormatGameFile(CaptureGame(p));
  const std::size_t section = 768;
  const std::size_t fin = good.rfind("fin ");
  auto with = [&](std::size_t at, const std::string& replacement, std::size_t length) {
    return std::string(good).replace(at, length, replacement);
  };
  const struct {
    const char* name;
    std::string text;
  } damaged[] = {
      {"cut after its first line", good.substr(0, section + 17)},
      {"cut in the middle of a line", good.substr(0, section + 100)},
      {"cut before its last line", good.substr(0, fin)},
      {"cut inside its last line", good.substr(0, fin + 6)},
      {"a pencil mark changed", with(good.find("crayon") + 7, "9", 1)},
      {"a given changed", with(section + 17 + 8 + 5, "X", 1)},
      {"a wrong checksum", with(fin + 4, "00000000", 8)},
      {"an unknown line", with(fin, "autre 1\r\n", 0)},
      {"a grid that is not the section's", with(0, puzzle[0] == '1' ? "2" : "1", 1)},
  };
  for (const auto& d : damaged) {
    const GameRead r = ParseGameFile(d.text);
    ASSERT_TRUE(r.grid.cells) << d.name;
    EXPECT_FALSE(r.game) << d.name;
    EXPECT_TRUE(r.damagedSection) << d.name;
  }

  // Opened, the damaged file says so and opens its 256 lines as a plain grid does.
  const std::string cut = good.substr(0, fin);
  WriteAll(file("abime.tvl16"), cut);
  ui.messages.clear();
  OpenGridFile(p, file("abime.tvl16"));
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0], kMsgDamagedGame);
  EXPECT_EQ(ui.messages[1].rfind("Méthodes utilisées", 0), 0u);  // the information run
  EXPECT_EQ(t.givens(), PlainReader(cut));

  // Without a section, or with something after the grid that is no section: as ever.
  for (const std::string& plain : {good.substr(0, section), good.substr(0, section) + "\r\n\r\n",
                                   good.substr(0, section) + "note de l'auteur\r\n"}) {
    const GameRead r = ParseGameFile(plain);
    EXPECT_FALSE(r.game);
    EXPECT_FALSE(r.damagedSection);
  }
}

TEST_F(GameFiles, AGameOnTheSetupModeAndAStoppedClockComeBackSo) {
  // Symbols typed in the setup mode are the player's, not givens.
  t.type(0, "5");
  t.type(17, "A");
  const Game before = CaptureGame(p);
  EXPECT_EQ(before.choix, kChoixSetup);
  EXPECT_EQ(before.played[17], 'A');
  EXPECT_EQ(before.clock, Game::Clock::Stopped);
  ASSERT_TRUE(WriteGameFile(file("g.tvl16"), before, nullptr));
  EffaceClick(p);
  OpenGridFile(p, file("g.tvl16"));
  EXPECT_EQ(CaptureGame(p), before);
  EXPECT_EQ(ui.text(Ctl::Temps), "00:00:00");
  EXPECT_FALSE(ui.checked(Ctl::Repos));
}

// A section whose checksum is right but which holds what no board can: the player's symbol or
// pencil marks over a given (the window would draw a red 5 over the given 7, or hide the given
// under marks), or pencil marks over a symbol.
TEST_F(GameFiles, ASectionHoldingWhatNoBoardCanIsDamaged) {
  playSomeMoves();
  const Game good = CaptureGame(p);
  const int given = static_cast<int>(puzzle.find_first_not_of('0'));
  const char other = good.givens[given] == '5' ? '7' : '5';

  // What the board shows is always a game the reader takes back: a given or a symbol whose view
  // was left with small print is saved as the symbol alone.
  for (int cell : {given, played[0]}) {
    ShowText(p, cell, "12");
    SetPrint(p, cell, Print::Small);
  }
  const Game captured = CaptureGame(p);
  EXPECT_TRUE(captured.marks[given].empty());
  EXPECT_TRUE(captured.marks[played[0]].empty());
  const GameRead back = ParseGameFile(FormatGameFile(captured));
  ASSERT_TRUE(back.game);
  EXPECT_EQ(*back.game, captured);

  const struct {
    const char* name;
    void (*spoil)(Game&, int given, char other, int played);
  } cases[] = {
      {"a player's symbol on a given",
       [](Game& g, int cell, char symbol, int) { g.played[cell] = symbol; }},
      {"pencil marks on a given", [](Game& g, int cell, char, int) { g.marks[cell] = "12"; }},
      {"pencil marks on a player's symbol",
       [](Game& g, int, char, int played) { g.marks[played] = "9"; }},
      {"the logic's candidates on a given",
       [](Game& g, int cell, char, int) { g.candidates[cell] = "12"; }},
      {"pencil marks and candidates in one cell",
       [](Game& g, int, char, int) {
         for (int i = 0; i < 256; ++i)
           if (!g.marks[i].empty()) g.candidates[i] = "12";
       }},
  };
  for (const auto& c : cases) {
    Game g = good;
    c.spoil(g, given, other, played[0]);
    const std::string text = FormatGameFile(g);
    const GameRead r = ParseGameFile(text);
    ASSERT_TRUE(r.grid.cells) << c.name;
    EXPECT_FALSE(r.game) << c.name;
    EXPECT_TRUE(r.damagedSection) << c.name;
    WriteAll(file("abime.tvl16"), text);
    ui.messages.clear();
    OpenGridFile(p, file("abime.tvl16"));
    ASSERT_FALSE(ui.messages.empty()) << c.name;
    EXPECT_EQ(ui.messages[0], kMsgDamagedGame) << c.name;
  }
}

// A clock of 24 hours or more keeps its hours: shown, saved and read back as they are.
TEST_F(GameFiles, AClockOfADayOrMoreKeepsItsHours) {
  playSomeMoves();
  const struct {
    int seconds;
    const char* shown;
  } clocks[] = {
      {24 * 3600, "24:00:00"},
      {100 * 3600, "100:00:00"},
      {111 * 3600 + 6 * 60 + 40, "111:06:40"},
      {static_cast<int>(kMaxClockSeconds), "9999:59:59"},
  };
  for (const auto& c : clocks) {
    Game g = CaptureGame(p);
    g.clock = Game::Clock::Paused;
    g.clockSeconds = c.seconds;
    ASSERT_TRUE(WriteGameFile(file("long.tvl16"), g, nullptr));
    EffaceClick(p);
    ui.messages.clear();
    OpenGridFile(p, file("long.tvl16"));
    EXPECT_TRUE(ui.messages.empty()) << c.shown;
    EXPECT_EQ(ui.text(Ctl::Temps), c.shown);
    EXPECT_EQ(CaptureGame(p).clockSeconds, c.seconds) << c.shown;
  }
  // Past its last hour the clock stays there; a file beyond it is no game of ours.
  t.platform.now += 10 * kSecond;
  ui.setChecked(Ctl::Repos, false);
  ReposClick(p);
  t.platform.now += 5 * kSecond;
  TimerTimer(p);
  EXPECT_EQ(ui.text(Ctl::Temps), "9999:59:59");
  EXPECT_EQ(CaptureGame(p).clockSeconds, kMaxClockSeconds);
  std::string beyond = FormatGameFile(CaptureGame(p));
  const std::size_t chrono = beyond.find("chrono ");
  beyond.replace(chrono, beyond.find(' ', chrono + 7) - chrono, "chrono 36000000");
  EXPECT_FALSE(ParseGameFile(beyond).game);

  // A game saved at 100 hours and played a second more.
  Game g = CaptureGame(p);
  g.clockSeconds = 100 * 3600;
  ASSERT_TRUE(WriteGameFile(file("long.tvl16"), g, nullptr));
  OpenGridFile(p, file("long.tvl16"));
  ui.setChecked(Ctl::Repos, false);
  ReposClick(p);
  t.platform.now += kSecond;
  TimerTimer(p);
  EXPECT_EQ(ui.text(Ctl::Temps), "100:00:01");
  EXPECT_EQ(CaptureGame(p).clockSeconds, 100 * 3600 + 1);
}

}  // namespace
}  // namespace tavelo
