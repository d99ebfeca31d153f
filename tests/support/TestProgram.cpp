/*
 * Drives the program in tests the way the window's shell would, without a real window. SettleSolve
 * and SettleLongRuns repeat the waiting turns of a solve or a long run, and Go and Follow start a
 * solve and then settle it. TestProgram sends clicks and key strokes through the same handlers a
 * user triggers. The free helpers set candidates, build a pattern grid and read test grids from
 * the source tree or the public corpus.
 */
#include "TestProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "board/LongRun.h"
#include "board/CellEntry.h"
#include "files/FileHandlers.h"
#include "board/SolveHandlers.h"
#include "board/SolveRun.h"
#include "board/StepHandlers.h"

namespace tavelo {

Outcome SettleSolve(Program& p, HeadlessScreen& screen, Outcome outcome) {
  long waits = 0;
  // The loop stops once the solve no longer waits, or at once when the screen has no onWait,
  // leaving the solve waiting for the test to look at.
  while (SolveWaiting(p) && screen.onWait) {
    screen.onWait();
    if (p.state.HoldStep) {
      // Nothing released the step: the player does something else in the pause.
      if (++waits > 1000000) {
        std::fputs("SettleSolve: a shown step waits and nothing releases it\n", stderr);
        std::abort();
      }
      continue;
    }
    waits = 0;
    // Once the step is released the counter restarts and the solve goes on; its outcome replaces
    // the one passed in.
    outcome = GoOnWithSolve(p);
  }
  return outcome;
}

Outcome Go(Program& p) {
  const Outcome outcome = GoClick(p);
  // Only a headless screen is settled; on any other screen the click's outcome is returned as it
  // stands.
  auto* screen = dynamic_cast<HeadlessScreen*>(&p.screen);
  return screen ? SettleSolve(p, *screen, outcome) : outcome;
}

namespace {

// Wraps a Steps run as a solve: the run's bool goes into the caller's result and the solve ends
// with a default Outcome.
StepRun<Outcome> AsSolve(Steps run, bool& result) {
  result = co_await std::move(run);
  co_return Outcome{};
}

}  // namespace

bool Follow(Program& p, Steps run) {
  bool result = false;
  // dynamic_cast to a reference throws std::bad_cast when the screen is not headless.
  SettleSolve(p, dynamic_cast<HeadlessScreen&>(p.screen), StartSolve(p, AsSolve(std::move(run), result)));
  return result;
}

void SettleLongRuns(Program& p, HeadlessScreen& screen) {
  // Each turn runs the screen's loop once before the next stretch, until no long run waits.
  while (LongRunWaiting(p)) {
    screen.processEvents();
    GoOnWithLongRun(p);
  }
}

}  // namespace tavelo

namespace tavelo::testing {

void TestProgram::load(std::string_view line) {
  const GridRead read = ParseGridLine(line);
  // A bad line throws with the parser's own error message.
  if (!read.cells) throw std::invalid_argument(read.error);
  LoadGrid(p, *read.cells);
}

std::string TestProgram::grid() const {
  std::string g;
  // Empty cells (value '\0') come out as '0', so the string has one character per cell.
  for (const Cell& c : p.grand.WorkGrid) g += c.value ? c.value : '0';
  return g;
}

std::string TestProgram::givens() const {
  std::string g;
  for (const Cell& c : p.grand.ThirdGrid) g += c.value ? c.value : '0';
  return g;
}

void TestProgram::selectStepByStep() {
  // The boxes are set first, as a click would leave them, and then the same handler runs.
  screen.setChecked(Ctl::Direct, false);
  screen.setChecked(Ctl::PaP, true);
  PaPClick(p);
}

void TestProgram::answerSuiteAtOnce() {
  screen.onWait = [this] { SuivantClick(p); };
}


// The order follows a real key stroke: key down, the view's text changes, the typed handler, key
// up.
void TestProgram::press(int cell, int key, std::string_view textAfter, ShiftState shift) {
  CellKeyDown(p, cell, key, shift);
  screen.cell(cell).setText(textAfter);
  CellTyped(p, cell, textAfter);
  CellKeyUp(p, cell, key, shift);
}

void TestProgram::type(int cell, std::string_view text) {
  // The key pressed is the one for the last character, so "1A" presses KeyOf('A'); an empty text
  // presses Backspace.
  press(cell, text.empty() ? Key::Backspace : KeyOf(text.back()), text);
}

int KeyOf(char c) {
  // Lower and upper case give the same key, since both count from Key::A; anything outside letters
  // and digits gives Key::Unknown.
  if (c >= 'a' && c <= 'z') return Key::A + (c - 'a');
  if (c >= 'A' && c <= 'Z') return Key::A + (c - 'A');
  if (c >= '0' && c <= '9') return Key::Digit0 + (c - '0');
  return Key::Unknown;
}

void SetCandidates(Program& p, int cell, std::string_view candidates) {
  Cell& c = p.grand.WorkGrid[cell];
  c.candidateString = candidates;
  // No candidates means all 16 are open; only the first 16 characters go into the array, and a
  // value is set only for exactly one candidate.
  c.candidateCount = candidates.empty() ? 16 : static_cast<int>(candidates.size());
  for (std::size_t j = 0; j < candidates.size() && j < 16; ++j) c.candidates[j] = candidates[j];
  c.value = candidates.size() == 1 ? candidates[0] : '\0';
}

void SetValue(Program& p, int cell, char symbol) { SetCandidates(p, cell, std::string_view(&symbol, 1)); }

std::string PatternSolution() {
  std::string g;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) g += SymbolAlphabet[(4 * (r % 4) + r / 4 + c) % 16];
  return g;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  // Trailing CR and spaces are stripped so CRLF files read like LF ones, and blank lines are
  // dropped; an unreadable file gives an empty list.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> OwnGrids(const std::string& file) {
  auto lines = ReadLines(std::string(TAVELO_SOURCE_DIR) + "/tests/grids/" + file);
  // An empty or missing file is an error here, not an empty list.
  if (lines.empty()) throw std::runtime_error("no test grids in " + file);
  return lines;
}

// at() throws std::out_of_range for a line past the end.
std::string OwnGrid(const std::string& file, int line) { return OwnGrids(file).at(line); }

std::string PublicCorpusDir() {
  // A worktree beside the checkout names the folder instead.
  if (const char* named = std::getenv("TAVELO_CORPUS_DIR"); named && std::filesystem::is_directory(named))
    return named;
  // Reached when the variable is unset or names no directory; the folder beside the checkout is
  // tried next, and empty means neither exists.
  const std::filesystem::path dir =
      std::filesystem::path(TAVELO_SOURCE_DIR) / ".." / "shared" / "corpus";
  return std::filesystem::is_directory(dir) ? dir.lexically_normal().string() : std::string();
}

}  // namespace tavelo::testing
