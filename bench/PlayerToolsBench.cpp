// The player's tools, on the headless screen: what "Placer les évidences" and a finished grid's
// record cost.
//   singles/N      the singles of the givens of a grid (FindSingles alone): 0 our grid of 110
//                  givens, 1 our hard grid
//   evidences      the whole handler on that first grid, the singles placed and taken back
//   file-*         the records' file at its bounds (1000 grids, 64 in progress) written out
//                  and read back
//   finish/N       a grid's finish recorded into that file in a state folder of /tmp: the
//                  band graded, the file read, changed and replaced (synced to disk); 0 our
//                  solution less one cell (level 1), 1 our hard grid (beyond a guess)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/shell/Undo.h"
#include "board/Evidences.h"
#include "board/HintHandlers.h"
#include "files/Autosave.h"
#include "files/Statistics.h"
#include "solver/ExactSolver.h"
#include "solver/Singles.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;

std::string Grid(int n) {
  return n == 0 ? testing::OwnGrid("own-givens110.txt", 0) : testing::OwnGrid("own-hard.txt", 0);
}

void BM_Singles(benchmark::State& state) {
  const std::string puzzle = Grid(static_cast<int>(state.range(0)));
  const std::string solution = CountSolutions(puzzle).first;
  const PlayerPosition position{puzzle, std::string(256, '0'), {}, {}};
  std::size_t placed = 0;
  for (auto _ : state) {
    const Singles s = FindSingles(position, solution);
    placed = s.placed.size();
    benchmark::DoNotOptimize(placed);
  }
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_Singles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Evidences(benchmark::State& state) {
  testing::TestProgram t;
  History history;
  t.load(Grid(0));
  KnownSolutionCount(t.p);
  for (auto _ : state) {
    RunAsStep(t.p, history, [&] { EvidencesClick(t.p); });
    AnnulerClick(t.p, history);
  }
}
BENCHMARK(BM_Evidences)->Unit(benchmark::kMicrosecond);

Statistics Full() {
  Statistics s;
  for (std::size_t i = 0; i < kKeptGrids; ++i)
    s.add({"20250312-140500", static_cast<Band>(i % kBandCount), static_cast<long>(100 + i),
           {.hints = static_cast<int>(i % 3)}});
  for (std::size_t i = 0; i < kKeptInProgress; ++i) {
    std::string givens = Grid(0);
    givens[i] = givens[i] == '0' ? '1' : '0';
    s.addHelp(givens, {.hints = 1});
  }
  return s;
}

void BM_FileWrite(benchmark::State& state) {
  const Statistics s = Full();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = FormatStatistics(s).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FileWrite)->Name("file-write")->Unit(benchmark::kMicrosecond);

void BM_FileRead(benchmark::State& state) {
  const std::string text = FormatStatistics(Full());
  for (auto _ : state) benchmark::DoNotOptimize(ParseStatistics(text));
}
BENCHMARK(BM_FileRead)->Name("file-read")->Unit(benchmark::kMicrosecond);

void BM_Finish(benchmark::State& state) {
  char pattern[] = "/tmp/tavelo-bench-records-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("XDG_STATE_HOME", dir.c_str(), 1);
  MakeDirs(StateDir());
  std::ofstream(StatisticsPath()) << FormatStatistics(Full());
  // 0: our solution less one cell; 1: our hard grid played to its last cell. The last symbol is
  // typed again at each turn.
  const std::string puzzle = state.range(0) == 0 ? [] {
    std::string p = testing::PatternSolution();
    p[0] = '0';
    return p;
  }() : Grid(1);
  const std::string solution = CountSolutions(puzzle).first;
  testing::TestProgram t;
  Records records;
  records.enable();
  t.p.records = &records;
  t.load(puzzle);
  const int last = static_cast<int>(puzzle.find('0'));
  for (int i = last + 1; i < kCells; ++i)
    if (puzzle[i] == '0') t.type(i, std::string(1, solution[i]));
  for (auto _ : state) {
    state.PauseTiming();
    t.type(last, "");
    records.boardRestarted(t.p);
    state.ResumeTiming();
    t.type(last, std::string(1, solution[last]));
  }
  state.counters["report_ok"] = t.screen.messages.back().rfind("Bravo !", 0) == 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Finish)->Name("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
