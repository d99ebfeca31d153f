// A window's autosave without the window, as a process of its own, for the tests that race
// real processes on one state folder (XDG_STATE_HOME).
//
//   tavelo-autosave-probe GRID MOVES
//
// GRID is a line of 256 characters loaded as the run's puzzle, or "-" to start as a window
// started without a grid does (the saved game brought back). The probe says "pret <slot>" (and
// after "-", the board's givens and the start's messages), then waits for "go" on its standard
// input; it then makes MOVES changes of the board (a pencil mark "1" in each empty cell in
// turn), each followed by the timer's tick, saying "ecrit <n>" after each; MOVES = 0 goes on
// until the process is killed. Then it says "fait <slot>", waits for "fin", and closes as the
// window does.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "files/Autosave.h"
#include "model/Modes.h"
#include "tests/support/TestProgram.h"

namespace {

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = '|';
  return text;
}

bool Wait(const std::string& word) {
  std::string line;
  while (std::getline(std::cin, line))
    if (line == word) return true;
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavelo-autosave-probe GRILLE|- COUPS\n");
    return 2;
  }
  using namespace tavelo;
  const std::string grid = argv[1];
  const long moves = std::stol(argv[2]);
  testing::TestProgram t;
  Autosave autosave;
  autosave.enable();
  if (grid == "-") {
    const bool restored = autosave.restoreAtStart(t.p);
    std::cout << "pret " << autosave.slot() << "\nrestaure " << restored << "\ndonnees "
              << t.givens() << "\n";
    for (const std::string& m : t.screen.messages) std::cout << "message " << OneLine(m) << "\n";
  } else {
    t.load(grid);
    std::cout << "pret " << autosave.slot() << "\n";
  }
  std::cout << "attend" << std::endl;
  if (!Wait("go")) return 1;

  SetPencilMarkMode(t.p, true);
  std::vector<int> empty;
  for (int i = 0; i < kCells; ++i)
    if (t.grid()[i] == '0') empty.push_back(i);
  if (empty.empty()) return 1;
  std::uint64_t changes = 0;
  for (long n = 0; moves == 0 || n < moves; ++n) {
    // Each move marks the next empty cell; once all are marked, the marks turn 2, then 1...
    const std::size_t round = static_cast<std::size_t>(n) / empty.size();
    t.type(empty[static_cast<std::size_t>(n) % empty.size()], round % 2 ? "2" : "1");
    autosave.tick(t.p, ++changes, false);
    std::cout << "ecrit " << n + 1 << std::endl;
  }
  std::cout << "fait " << autosave.slot() << std::endl;
  if (!Wait("fin")) return 1;
  autosave.atClose(t.p, changes);
  return 0;
}
