// The cost of taking the whole board and of putting it back (one of each per undo entry), on
// the headless screen: a board in the middle of a game, with pencil marks and a guess-stage
// snapshot. The window's side is in RefreshBoardBench.

#include <benchmark/benchmark.h>

#include "board/BoardView.h"
#include "model/BoardState.h"
#include "board/SolveHandlers.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;

// A game under way: a grid the guess stage solves, then taken back to its givens with a few
// pencil marks typed in.
struct Game {
  testing::TestProgram t;
  BoardState solved, started;
  Game() {
    t.load(testing::OwnGrid("own-givens100.txt", 5));
    SolveToEnd(t.p);
    solved = Capture(t.p);
    t.load(testing::OwnGrid("own-givens100.txt", 5));
    SetChoix(t.p, kChoixSolving);
    for (int i = 0; i < kCells; i += 7)
      if (!t.p.grand.WorkGrid[i].value) t.screen.cell(i).setText("13AF");
    started = Capture(t.p);
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_Capture(benchmark::State& state) {
  Game& g = TheGame();
  BoardState s;
  for (auto _ : state) {
    Capture(g.t.p, s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMicrosecond);

void BM_CaptureNewValue(benchmark::State& state) {
  Game& g = TheGame();
  for (auto _ : state) {
    BoardState s = Capture(g.t.p);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_CaptureNewValue)->Unit(benchmark::kMicrosecond);

// Back and forth between a game just started and the solved board: every view changes.
void BM_RestoreEveryCellChanges(benchmark::State& state) {
  Game& g = TheGame();
  bool solved = false;
  for (auto _ : state) {
    solved = !solved;
    Restore(g.t.p, solved ? g.solved : g.started);
  }
}
BENCHMARK(BM_RestoreEveryCellChanges)->Unit(benchmark::kMicrosecond);

void BM_RestoreNothingChanges(benchmark::State& state) {
  Game& g = TheGame();
  Restore(g.t.p, g.started);
  for (auto _ : state) Restore(g.t.p, g.started);
}
BENCHMARK(BM_RestoreNothingChanges)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
