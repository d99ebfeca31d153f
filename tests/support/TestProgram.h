#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"
#include "solver/Driver.h"
#include "solver/StepRun.h"
#include "view/HeadlessScreen.h"
#include "view/Keys.h"

namespace tavelo {

// What the window's shell does after a handler that may have left a solve waiting at a step:
// while it waits, the player's doings in the pause (screen.onWait; none: the solve is left
// waiting for the test to look at), then the solve goes on if they released it. The outcome of
// the solve when it ended, `outcome` otherwise.
Outcome SettleSolve(Program& p, HeadlessScreen& screen, Outcome outcome);

// "Résoudre" on a program whose screen is headless, followed as the shell follows it (see
// SettleSolve).
Outcome Go(Program& p);

// A technique's or the cascade's run on a program whose screen is headless, each of its steps
// shown and waited for as "Résoudre" shows them (see SettleSolve): its result.
bool Follow(Program& p, Steps run);

// What the window's loop does while a long run (the generator's, a download's) is under way:
// a turn of the headless screen's loop (its onProcessEvents), then the next stretch.
void SettleLongRuns(Program& p, HeadlessScreen& screen);

}  // namespace tavelo

namespace tavelo::testing {

// A machine whose clock the test sets, and which records what it was asked to open.
class FakePlatform final : public Platform {
 public:
  double now = 0.5;  // noon
  std::vector<int> sleeps;
  std::vector<std::string> opened;
  bool openWorks = true;  // what the desktop's opener answers
  double timeOfDay() const override { return now; }
  void sleepMs(int ms) override { sleeps.push_back(ms); }
  bool openExternal(std::string_view target) override {
    opened.emplace_back(target);
    return openWorks;
  }
};

// The program on a headless screen and a fake machine.
struct TestProgram {
  HeadlessScreen screen;
  FakePlatform platform;
  Program p{screen, platform};

  // Loads a 256-character line (0 or . for an empty cell) as "Charger une grille" does,
  // without its information run.
  void load(std::string_view line);
  // The values of WorkGrid, 0 for an empty cell.
  std::string grid() const;
  // The givens, 0 for an empty cell.
  std::string givens() const;
  // Selects step-by-step solving as a user's click on PaP does.
  void selectStepByStep();
  // Every wait of a shown step is answered at once, as if "Suite" were pressed.
  void answerSuiteAtOnce();
  // A user's key stroke in a cell: key down, the view edits its text, key up.
  void press(int cell, int key, std::string_view textAfter, ShiftState shift = {});
  // Types a text into a cell, replacing what it showed (empty: erases it).
  void type(int cell, std::string_view text);
  // What runs at each pause of a long run followed at once: a turn of the screen's loop.
  std::function<void()> turns() {
    return [this] { screen.processEvents(); };
  }
};




// The key code of the key that types a symbol character.
int KeyOf(char c);

// Gives a cell exactly these candidates (count, list and string in step); one candidate makes
// it solved with that value, none leaves it empty and open.
void SetCandidates(Program& p, int cell, std::string_view candidates);
// Makes a cell solved with the symbol.
void SetValue(Program& p, int cell, char symbol);

// A valid solution grid, from the shifted pattern: 256 symbols.
std::string PatternSolution();

// A test grid of the project's own, from tests/grids: line n (0-based) of the named file.
std::string OwnGrid(const std::string& file, int line);
// Every line of a file of tests/grids.
std::vector<std::string> OwnGrids(const std::string& file);
// The folder of the public corpus (TAVELO_CORPUS_DIR, or beside the checkout), or empty.
std::string PublicCorpusDir();
// The lines of a text file (empty when it cannot be read).
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace tavelo::testing
