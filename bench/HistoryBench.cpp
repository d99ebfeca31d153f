// Undo and redo: what a step costs to record, to undo and to keep, on the headless screen.
//   entry      one symbol typed into a cell (from its key's press to its release)
//   solve      "Résoudre" on a game under way, then "Refaire": two whole-board steps
//   undo-redo  one entry undone and done again
// The counter bytes_per_step is the memory the history keeps per step (the cells a step
// changed, before and after, and its controls).

#include <benchmark/benchmark.h>

#include "app/shell/Undo.h"
#include "model/BoardState.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;

struct Game {
  testing::TestProgram t;
  History history;
  std::string puzzle = testing::OwnGrid("own-givens125.txt", 0);
  std::vector<int> empty;
  Game() {
    t.load(puzzle);
    for (int i = 0; i < kCells; ++i)
      if (puzzle[i] == '0') empty.push_back(i);
  }
  void entry(int cell, std::string_view text) {
    EntryKeyDown(t.p, history);
    t.type(cell, text);
    EntryKeyUp(t.p, history);
  }
};

void BM_Entry(benchmark::State& state) {
  Game g;
  std::size_t n = 0;
  for (auto _ : state) {
    // Pencil marks, so that no entry is refused and every one is a step.
    g.entry(g.empty[n % g.empty.size()], n % 2 ? "12" : "3A");
    ++n;
  }
  state.counters["bytes_per_step"] =
      static_cast<double>(g.history.bytes()) / static_cast<double>(g.history.size());
  state.counters["steps_kept"] = static_cast<double>(g.history.size());
}
BENCHMARK(BM_Entry)->Unit(benchmark::kMicrosecond);

void BM_SolveAndRefaire(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    RunAsStep(g.t.p, g.history, [&] { GoClick(g.t.p); });
    RunAsStep(g.t.p, g.history, [&] { RefaireClick(g.t.p); });
  }
  state.counters["bytes_per_step"] =
      static_cast<double>(g.history.bytes()) / static_cast<double>(g.history.size());
  state.counters["steps_kept"] = static_cast<double>(g.history.size());
  state.counters["history_MB"] = static_cast<double>(g.history.bytes()) / (1 << 20);
}
BENCHMARK(BM_SolveAndRefaire)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
  Game g;
  g.entry(g.empty[0], "5C");
  for (auto _ : state) {
    g.history.undo(g.t.p);
    g.history.redo(g.t.p);
  }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

// The history full: a thousand entries.
void BM_ThousandEntries(benchmark::State& state) {
  for (auto _ : state) {
    Game g;
    for (int n = 0; n < 1000; ++n) g.entry(g.empty[n % g.empty.size()], n % 2 ? "12" : "3A");
    state.counters["history_KB"] = static_cast<double>(g.history.bytes()) / 1024.0;
  }
}
BENCHMARK(BM_ThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
