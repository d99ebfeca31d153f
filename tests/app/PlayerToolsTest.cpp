// The player's tools on the headless screen, with the shell's undo as the window wires it: the
// records of finished grids (kept in a state folder of the test's own) and "Placer les
// évidences".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/shell/Shell.h"
#include "app/shell/Undo.h"
#include "board/BoardView.h"
#include "board/Clock.h"
#include "board/Evidences.h"
#include "board/Fabrication.h"
#include "board/HintHandlers.h"
#include "board/PencilMarks.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "files/Autosave.h"
#include "files/Statistics.h"
#include "model/BoardState.h"
#include "model/Modes.h"
#include "solver/ExactSolver.h"
#include "solver/Singles.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::OwnGrid;
using testing::TestProgram;

// A state folder of the test's own, as XDG_STATE_HOME names it.
class OwnStateFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable string
  // passed by data(). The previous XDG_STATE_HOME is kept so the destructor can put it back. The
  // new value names an "etat" subfolder that this constructor does not create.
  OwnStateFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-records-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved_ = old;
    setenv("XDG_STATE_HOME", (dir_ / "etat").c_str(), 1);
  }
  // Restores the environment as it was, unsetting the variable when it had no value before. It
  // then deletes the whole temporary tree, including the records and any set-aside files.
  ~OwnStateFolder() {
    if (saved_) {
      setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_;
  // Empty when XDG_STATE_HOME was unset, which the destructor must tell apart from a variable set
  // to an empty string.
  std::optional<std::string> saved_;
};

// A window as the program runs it: the program, its history and its records.
struct Window {
  // The program is pointed at this Window's own records member, so the Window must stay where it
  // is while the program uses it. With keepsRecords false the records are never enabled, which the
  // "WithoutRecords" case relies on.
  explicit Window(bool keepsRecords = true) {
    if (keepsRecords) records.enable();
    t.p.records = &records;
  }
  // The grid opened, a step of the history as "Charger une grille" is.
  void open(const std::string& puzzle) {
    // Wrapping the load in RunAsStep makes the opening one step of the history, so a later undo
    // stops at the grid as opened.
    RunAsStep(t.p, history, [&] { t.load(puzzle); });
  }
  // A symbol typed in a cell, with the history told of its key.
  void type(int cell, char symbol) {
    // The key-down and key-up calls bracket the typing so the history takes the typed symbol as
    // the step of that key.
    EntryKeyDown(t.p, history);
    t.type(cell, std::string(1, symbol));
    EntryKeyUp(t.p, history);
  }
  // The platform clock counts in days, so seconds are divided by 86400: 120 seconds move it on by
  // about 0.00139 of a day.
  void seconds(double s) { t.platform.now += s / 86400.0; }

  TestProgram t;
  History history;
  Records records;
};

class PlayerRecords : public ::testing::Test {
 public:  // the table of finishes below works on it
  // Our solution less three cells: a grid of the first level, finished in three symbols.
  static constexpr int kOpen[] = {0, 37, 200};
  // Only the three cells of kOpen are set to '0', so typing their solution symbols finishes the
  // grid.
  std::string Puzzle() const {
    std::string puzzle = solution;
    for (int cell : kOpen) puzzle[cell] = '0';
    return puzzle;
  }
  // Opens the grid, starts the clock from zero, and types the three symbols `s` seconds later.
  void finish(Window& w, double s) {
    w.open(Puzzle());
    w.seconds(1);
    if (w.t.p.state.ClockRunning) DepartClick(w.t.p);
    DepartClick(w.t.p);
    w.seconds(s);
    for (int cell : kOpen) w.type(cell, solution[cell]);
  }
  // Reads the whole statistics file. If it does not parse, the failure prints the text and an
  // empty Statistics is returned, so the caller's own checks fail instead of the test stopping.
  static Statistics Kept() {
    std::ifstream in(StatisticsPath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<Statistics> s = ParseStatistics(text);
    EXPECT_TRUE(s) << text;
    return s.value_or(Statistics{});
  }

  // Declared first so that XDG_STATE_HOME points at the test's folder before any Window in a test
  // body writes a record. The variable is restored only after those Windows are gone.
  OwnStateFolder folder;
  const std::string solution = testing::PatternSolution();
};

// The three finishes take 120 s (a first best), 200 s (slower, so only "Bravo !") and 90 s (a new
// best naming the previous 120 s). The totals then hold three grids and a best of 90.
TEST_F(PlayerRecords, AFinishedGridIsKeptWithItsTimeAndTheReportSaysANewBest) {
  Window w;
  finish(w, 120);
  EXPECT_EQ(w.t.screen.messages.back(), "Bravo !\n\nNouveau meilleur temps (Niveau 1) : 00:02:00");
  finish(w, 200);
  EXPECT_EQ(w.t.screen.messages.back(), "Bravo !");
  finish(w, 90);
  EXPECT_EQ(w.t.screen.messages.back(),
            "Bravo !\n\nNouveau meilleur temps (Niveau 1) : 00:01:30\nLe précédent : 00:02:00");
  const Statistics s = Kept();
  ASSERT_EQ(s.grids.size(), 3u);
  EXPECT_EQ(s.grids[1].band, Band::Level1);
  EXPECT_EQ(s.grids[1].seconds, 200);
  EXPECT_EQ(s.grids[1].help, HelpTally{});
  EXPECT_EQ(s.totals[static_cast<int>(Band::Level1)], (BandTotals{3, 90}));

  // A clock left stopped gives no time, and no best.
  w.open(Puzzle());
  // The previous finish left the clock running, so this Départ stops it. The grid is then finished
  // with no time, which is kept as -1 seconds.
  DepartClick(w.t.p);
  ASSERT_FALSE(w.t.p.state.ClockRunning);
  for (int cell : kOpen) w.type(cell, solution[cell]);
  EXPECT_EQ(w.t.screen.messages.back(), "Bravo !");
  EXPECT_EQ(Kept().grids.back().seconds, -1);

  // "Refaire", and the grid played again: a new game.
  RunAsStep(w.t.p, w.history, [&] { RefaireClick(w.t.p); });
  // Typing the three cells again after "Refaire" is a new game, so a fifth grid is kept alongside
  // the four before it.
  for (int cell : kOpen) w.type(cell, solution[cell]);
  EXPECT_EQ(Kept().grids.size(), 5u);
}

// Annuler is pressed twice. The first press only takes away the hint's colours and is not counted;
// the second takes back the typed symbol and counts one undo. With any help at all, the 60 seconds
// are kept but the level's best stays at -1.
TEST_F(PlayerRecords, HelpIsCountedAndKeepsTheTimeOutOfTheBest) {
  Window w;
  w.open(Puzzle());
  DepartClick(w.t.p);
  IndiceClick(w.t.p);    // a hint
  VerifierClick(w.t.p);  // a check
  w.type(kOpen[0], solution[kOpen[0]]);
  AnnulerClick(w.t.p, w.history);  // the hint's colours taken away: no undo
  AnnulerClick(w.t.p, w.history);  // the symbol taken back: an undo
  ASSERT_EQ(w.t.grid(), Puzzle());
  w.seconds(60);
  for (int cell : kOpen) w.type(cell, solution[cell]);
  EXPECT_EQ(w.t.screen.messages.back(), "Bravo !");
  const Statistics s = Kept();
  ASSERT_EQ(s.grids.size(), 1u);
  EXPECT_EQ(s.grids[0].help, (HelpTally{.hints = 1, .checks = 1, .undos = 1}));
  EXPECT_EQ(s.grids[0].seconds, 60);
  EXPECT_EQ(s.totals[static_cast<int>(Band::Level1)].best, -1);
  // Once the grid is finished, its help no longer sits among the grids in progress.
  EXPECT_TRUE(s.inProgress.empty());
}

// The first window writes its hint at the autosave's tick and is then dropped without a close; its
// second press repeats the same hint and adds nothing. The second window adds a check at its
// close. The third window, on the same puzzle, finishes with both kept as the help of that one
// game.
TEST_F(PlayerRecords, HelpOnAGridInProgressSurvivesAClosedOrKilledWindow) {
  {
    Window first;
    first.open(Puzzle());
    IndiceClick(first.t.p);
    first.records.tick(first.t.p);  // the autosave's tick; the window then goes without a close
    IndiceClick(first.t.p);         // the hint's next press: the same hint
  }
  {
    Window second;
    second.open(Puzzle());
    VerifierClick(second.t.p);
    second.records.tick(second.t.p);  // the close
  }
  Window third;
  finish(third, 30);
  EXPECT_EQ(third.t.screen.messages.back(), "Bravo !");
  EXPECT_EQ(Kept().grids.back().help, (HelpTally{.hints = 1, .checks = 1}));
}

// Either way the program fills the grid itself, so there is no "Bravo" and no record. Once undone
// and finished by the player, the grid is counted with solutionShown set and no best. `kept` grows
// by one per pass because both passes share the fixture's state folder.
TEST_F(PlayerRecords, AGridTheProgramFinishedIsNotCountedAndItsSolutionIsSeen) {
  const std::pair<const char*, std::function<void(Program&)>> helps[] = {
      {"Résoudre", [](Program& p) { Go(p); }},
      {"the solution shown", [](Program& p) { ShowSolution(p); }},
  };
  std::size_t kept = 0;
  for (const auto& [name, help] : helps) {
    SCOPED_TRACE(name);
    Window w;
    w.open(Puzzle());
    RunAsStep(w.t.p, w.history, [&] { help(w.t.p); });
    EXPECT_EQ(w.t.grid(), solution);
    for (const std::string& m : w.t.screen.messages) EXPECT_EQ(m.find("Bravo"), std::string::npos);
    // The statistics file may not exist yet, so a missing file counts as no grids.
    EXPECT_EQ(fs::exists(StatisticsPath()) ? Kept().grids.size() : 0, kept);

    // Taken back, and the grid finished by the player: counted, with the solution seen.
    AnnulerClick(w.t.p, w.history);
    ASSERT_EQ(w.t.grid(), Puzzle());
    DepartClick(w.t.p);
    w.seconds(10);
    for (int cell : kOpen) w.type(cell, solution[cell]);
    EXPECT_EQ(w.t.screen.messages.back(), "Bravo !");
    const Statistics s = Kept();
    ASSERT_EQ(s.grids.size(), ++kept);
    EXPECT_TRUE(s.grids.back().help.solutionShown);
    EXPECT_EQ(s.totals[static_cast<int>(Band::Level1)].best, -1);
  }
}

// Finishes that are no new game of the player's: "Bravo !" as ever, nothing counted.
struct NotCounted {
  // Becomes the instance's name through the generator given to the instantiation.
  const char* name;
  bool keepsRecords;
  // Runs after the grid is opened and before the three symbols are typed; it may itself finish the
  // grid once.
  std::function<void(PlayerRecords&, Window&)> before;
};

class FinishNotCounted : public PlayerRecords, public ::testing::WithParamInterface<NotCounted> {};

// The count is taken after `before` runs, so a finish it made itself is already included. Only the
// typing that follows must leave the count where it stands.
TEST_P(FinishNotCounted, LeavesTheReportAndTheRecordsAlone) {
  Window w(GetParam().keepsRecords);
  w.open(Puzzle());
  GetParam().before(*this, w);
  const std::size_t kept = fs::exists(StatisticsPath()) ? Kept().grids.size() : 0;
  for (int cell : kOpen) w.type(cell, solution[cell]);
  EXPECT_EQ(w.t.screen.messages.back(), "Bravo !");
  EXPECT_EQ(fs::exists(StatisticsPath()) ? Kept().grids.size() : 0, kept);
}

// Three cases: records never enabled, the choice set to setup, and the same grid finished a second
// time.
INSTANTIATE_TEST_SUITE_P(
    Finishes, FinishNotCounted,
    ::testing::Values(NotCounted{"WithoutRecords", false, [](PlayerRecords&, Window&) {}},
                      NotCounted{"WhileSettingUp", true,
                                 [](PlayerRecords&, Window& w) { SetChoix(w.t.p, kChoixSetup); }},
                      // The last symbol erased and typed again over the finished grid, the clock
                      // restarted meanwhile: the same game.
                      NotCounted{"TheSameFinishAgain", true,
                                 [](PlayerRecords& r, Window& w) {
                                   // This Départ must start the clock, since the first finish
                                   // below must report a new best, which needs a time.
                                   DepartClick(w.t.p);
                                   for (int cell : r.kOpen) w.type(cell, r.solution[cell]);
                                   // rfind from position 0 can only match at the start, so this is
                                   // a prefix check.
                                   ASSERT_EQ(
                                       w.t.screen.messages.back().rfind("Bravo !\n\nNouveau", 0),
                                       0u);
                                   // Typing '0' erases the last open cell, so the test body's
                                   // typing completes the grid again.
                                   w.type(r.kOpen[2], '0');
                                   // Stopping and starting the clock gives a fresh timed run, yet
                                   // the refinish that follows must still not count as a new game.
                                   DepartClick(w.t.p);
                                   DepartClick(w.t.p);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Both windows share the one statistics file in the test's folder. b's 80 s is compared with a's
// 100 s, and a's later 300 s is added to the records rather than written over b's, so three grids
// are kept.
TEST_F(PlayerRecords, TwoWindowsAddToTheSameRecords) {
  Window a, b;
  finish(a, 100);
  finish(b, 80);
  EXPECT_EQ(b.t.screen.messages.back(),
            "Bravo !\n\nNouveau meilleur temps (Niveau 1) : 00:01:20\nLe précédent : 00:01:40");
  finish(a, 300);
  EXPECT_EQ(Kept().grids.size(), 3u);
}

TEST_F(PlayerRecords, ADamagedFileIsSetAsideWithAMessageAndTheRecordsStartAgain) {
  // The state folder is made here since the fixture only names it. The file written is cut off
  // after its first level line.
  ASSERT_TRUE(MakeDirs(StateDir()));
  { std::ofstream(StatisticsPath()) << "statistiques-tavelo 1\nniveau n1 3 60\n"; }  // cut
  Window w;
  finish(w, 75);
  // The finish shows the damaged-file notice just before "Bravo !". The records start again, so 75
  // s is a best with no previous one and a single grid is kept.
  const auto& m = w.t.screen.messages;
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[m.size() - 2].rfind("Les statistiques gardées sont abîmées : elles repartent de "
                                  "zéro.\n\nLe fichier abîmé est mis de côté sous le nom :\n" +
                                      StateDir() + "/statistiques-abimees-",
                                  0),
            0u)
      << m[m.size() - 2];
  EXPECT_EQ(m.back(), "Bravo !\n\nNouveau meilleur temps (Niveau 1) : 00:01:15");
  // Counts the set-aside files: exactly one must exist, holding the damaged text byte for byte.
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(StateDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("statistiques-abimees-", 0) != 0) continue;
    ++aside;
    std::ifstream in(entry.path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "statistiques-tavelo 1\nniveau n1 3 60\n");
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(Kept().grids.size(), 1u);
}

// Two finishes of 100 s and 200 s give a median of 150 s, shown as 00:02:30. The hint on the grid
// opened after them is written as help in progress when the sheet is asked for, so the sheet
// matches what StatisticsSheet makes of the file.
TEST_F(PlayerRecords, StatistiquesShowsTheSheetOfTheRecordsAndTheHelpNotWrittenYet) {
  Window w;
  finish(w, 100);
  finish(w, 200);
  w.open(Puzzle());
  IndiceClick(w.t.p);
  w.records.StatistiquesClick(w.t.p);
  ASSERT_EQ(w.t.screen.sheets.size(), 1u);
  Statistics s = Kept();
  EXPECT_EQ(s.inProgress.size(), 1u);  // the hint, written for the sheet
  EXPECT_EQ(w.t.screen.sheets[0].sections, StatisticsSheet(s).sections);
  ASSERT_EQ(w.t.screen.sheets[0].sections.size(), 1u);
  EXPECT_EQ(w.t.screen.sheets[0].sections[0].lines[2], "Temps médian sans aide : 00:02:30");
}

// "Placer les évidences".
class PlacingSingles : public ::testing::Test {
 protected:
  // Opening through the Window makes the load a history step, so an undo in these tests stops at
  // the puzzle as opened.
  void SetUp() override { w.open(puzzle); }
  void place() {
    RunAsStep(w.t.p, w.history, [&] { EvidencesClick(w.t.p); });
  }
  // Declared before the Window so the state folder is set before the Window exists and restored
  // after it is gone.
  OwnStateFolder folder;
  Window w;
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  // The singles are checked against the first solution CountSolutions returns.
  const std::string solution = CountSolutions(puzzle).first;
};

TEST_F(PlacingSingles, EverySingleAtOnceAsOneStepSaidOnTheLine) {
  Program& p = w.t.p;
  // FindSingles gets the puzzle and 256 '0' as its second string. More than one cell must be
  // placed, so that placing them all at once is really tested.
  const Singles expected = FindSingles({puzzle, std::string(256, '0'), {}, {}}, solution);
  ASSERT_GT(expected.placed.size(), 1u);
  const BoardState before = Capture(p);
  const std::size_t steps = w.history.size();
  place();
  for (const auto& [cell, symbol] : expected.placed) {
    EXPECT_EQ(w.t.grid()[cell], symbol);
    EXPECT_EQ(ViewOf(p, cell).text(), std::string(1, symbol));
    EXPECT_EQ(LookOf(p, cell).ink, Ink::Hint);
  }
  std::string grid = puzzle;
  for (const auto& [cell, symbol] : expected.placed) grid[cell] = symbol;
  EXPECT_EQ(w.t.grid(), grid);
  EXPECT_EQ(w.t.screen.text(Ctl::Indication), SinglesText(expected));
  EXPECT_TRUE(w.t.screen.visible(Ctl::Indication));
  EXPECT_TRUE(w.t.screen.messages.empty() ||
              w.t.screen.messages.back().find("Bravo") == std::string::npos);
  // The whole placement adds exactly one step, so the single undo that follows must restore the
  // board captured before it.
  EXPECT_EQ(w.history.size(), steps + 1);
  AnnulerClick(p, w.history);
  EXPECT_EQ(Capture(p), before);
  // Counted as a hint.
  w.records.tick(p);
  // The tick writes the help of the grid in progress, where the placement counts as one hint;
  // at(0) throws if no grid is in progress.
  EXPECT_EQ(ParseStatistics([&] {
              std::ifstream in(StatisticsPath());
              return std::string(std::istreambuf_iterator<char>(in), {});
            }())
                ->inProgress.at(0)
                .help.hints,
            1);
}

// Every cell still empty after the placement must keep showing pencil marks, none of them a symbol
// a peer now holds. Skipping peer == i keeps a cell from being checked against itself.
TEST_F(PlacingSingles, TheSmallPrintLosesWhatTheyTakeAndStaysThePlayers) {
  Program& p = w.t.p;
  FillPencilMarks(p);
  place();
  int narrowed = 0;
  for (int i = 0; i < kCells; ++i) {
    if (Work(p)[i].value) continue;
    ASSERT_TRUE(ShowsPencilMarks(p, i)) << "cell " << i;
    for (int peer : Work(p)[i].peers) {
      if (peer == i || !Work(p)[peer].value) continue;
      EXPECT_EQ(ViewOf(p, i).text().find(Work(p)[peer].value), std::string::npos)
          << "cell " << i << " still shows " << Work(p)[peer].value;
    }
    ++narrowed;
  }
  EXPECT_GT(narrowed, 0);
}

TEST_F(PlacingSingles, AWrongSymbolIsNeverBuiltOnTheCheckIsOffered) {
  Program& p = w.t.p;
  // An open cell, and a symbol no peer holds that is not the solution's.
  auto wrongFor = [&](int cell) -> char {
    // Tries the sixteen symbols in order, skipping the solution's, and returns the first one that
    // no given among the cell's peers holds. It returns 0 when every other symbol is taken.
    for (char s : std::string_view("123456789ABCDEFG")) {
      if (s == solution[cell]) continue;
      bool seen = false;
      // Only givens are looked at, so the symbol chosen clashes with no given and is wrong only
      // against the solution.
      for (int peer : Work(p)[cell].peers) seen = seen || (peer != cell && puzzle[peer] == s);
      if (!seen) return s;
    }
    return 0;
  };
  // Moves to the first open cell for which such a wrong symbol exists.
  int cell = 0;
  while (cell < kCells && (puzzle[cell] != '0' || !wrongFor(cell))) ++cell;
  ASSERT_LT(cell, kCells);
  w.type(cell, wrongFor(cell));
  const BoardState before = Capture(p);
  // The queued yes accepts the check that is offered, which reports one wrong cell and shades it.
  w.t.screen.yesNoAnswers = {true};
  place();
  ASSERT_GE(w.t.screen.messages.size(), 2u);
  EXPECT_EQ(w.t.screen.messages[w.t.screen.messages.size() - 2],
            std::string(kHintWrong) + "\n\n" + kMsgOfferCheck);
  EXPECT_EQ(w.t.screen.messages.back(), "1 case fausse");
  EXPECT_EQ(LookOf(p, cell).shade, Shade::Wrong);
  // No cell's value changes: with a wrong symbol on the board, nothing is placed.
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(Work(p)[i].value, before.work[i].value);
}

// On the Fabrication tab the tool does nothing: the board stays as captured and no message is
// added.
TEST_F(PlacingSingles, NothingOnTheFabricationTab) {
  Program& p = w.t.p;
  MenuUserSwitch(p, kTabFabrication);
  ASSERT_TRUE(p.state.FabricationShown);
  const BoardState before = Capture(p);
  const std::size_t messages = w.t.screen.messages.size();
  place();
  EXPECT_EQ(Capture(p), before);
  EXPECT_EQ(w.t.screen.messages.size(), messages);
}

}  // namespace
}  // namespace tavelo
