// Engine time of the solver, as the command-line tool spends it, on a headless screen:
//
//   info/FILE    load a grid and run "Info grille" (tavelo-cli info), one puzzle per iteration
//   solve/FILE   load a grid and run "Résoudre" (tavelo-cli solve)
//   guess/...    one grid whose cascade gets stuck, solved through the guess stage
//   public/FILE  every puzzle of a public corpus file, when the corpus is there
//
// FILE is a file of tests/grids (the project's own puzzles) or of the public corpus, whose
// folder is found beside the checkout or named by TAVELO_CORPUS_DIR. Every solve is checked:
// a finished grid must be the puzzle's solution, and the benchmark stops with an error
// otherwise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/StepHandlers.h"
#include "files/FileHandlers.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;
using tavelo::testing::TestProgram;

struct Puzzle {
  GridSymbols cells;
  std::string line;
  std::string solution;
};

std::vector<Puzzle> Puzzles(const std::vector<std::string>& lines,
                            const std::vector<std::string>& solutions) {
  std::vector<Puzzle> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const GridRead read = ParseGridLine(lines[i]);
    if (!read.cells) continue;
    std::string solution = i < solutions.size() ? solutions[i] : std::string();
    if (solution.empty()) {
      const auto found = testing::FirstSolution(lines[i]);
      if (found) solution = *found;
    }
    out.push_back({*read.cells, lines[i], solution});
  }
  return out;
}

// False when the board holds a finished grid that is not the solution.
bool Sound(const TestProgram& t, const Puzzle& puzzle) {
  const std::string grid = t.grid();
  return grid.find('0') != std::string::npos || grid == puzzle.solution;
}

// Cascade: "Résoudre" alone, the loading of the grid (which also counts its solutions for the
// line under the tabs) left out of the time.
enum class Run { Info, Solve, Cascade };

// One iteration solves every puzzle of the list once, so that every result is checked; the
// counter per_puzzle gives the mean time of one puzzle.
void SolveEach(benchmark::State& state, const std::vector<Puzzle>& puzzles, Run run) {
  auto t = std::make_unique<TestProgram>();
  std::int64_t finished = 0;
  for (auto _ : state) {
    finished = 0;
    for (const Puzzle& puzzle : puzzles) {
      if (run == Run::Cascade) state.PauseTiming();
      LoadGrid(t->p, puzzle.cells);
      if (run == Run::Cascade) state.ResumeTiming();
      if (run == Run::Info) {
        InfoClick(t->p);
      } else {
        SolveToEnd(t->p);
      }
      // "Info grille" puts the givens back when the techniques finished the grid; otherwise
      // the grid it leaves is judged like a solve's.
      if (!Sound(*t, puzzle)) {
        state.SkipWithError(("wrong grid for " + puzzle.line).c_str());
        return;
      }
      finished += t->p.state.GridComplete;
      t->screen.messages.clear();
    }
  }
  const double n = static_cast<double>(puzzles.size());
  state.counters["puzzles"] = n;
  state.counters["finished"] = static_cast<double>(finished);
  state.counters["per_puzzle"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// How many guesses the driver tries before one lets the cascade finish the grid.
int TriesOf(const Puzzle& puzzle) {
  TestProgram t;
  LoadGrid(t.p, puzzle.cells);
  SolveToEnd(t.p);  // leaves the stuck state in the snapshot
  TestProgram u;
  LoadGrid(u.p, puzzle.cells);
  int tries = 0;
  for (int k = 1; k <= 15; ++k) {
    for (int i = 0; i < kCells; ++i) {
      const Cell& c = t.p.grand.SnapshotGrid[i];
      if (c.candidateCount < k || c.candidateCount == 1) continue;
      ++tries;
      for (int j = 0; j < kCells; ++j) {
        const Cell& from = t.p.grand.SnapshotGrid[j];
        Cell& to = u.p.grand.WorkGrid[j];
        to.value = from.value;
        to.candidates = from.candidates;
        to.candidateCount = from.candidateCount;
        to.candidateString = from.candidateString;
      }
      Cell& g = u.p.grand.WorkGrid[i];
      const char guess = c.candidates[k - 1];
      g.value = guess;
      g.candidates[0] = guess;
      g.candidateCount = 1;
      g.candidateString.assign(guess);
      u.p.state.StopSearch = false;
      if (RunTechniquesToEnd(SolvingOf(u.p), CurrentLimit(u.p)) && AreValuesConsistent(u.p)) return tries;
    }
  }
  return tries;
}

std::string CorpusDir() {
  if (const char* dir = std::getenv("TAVELO_CORPUS_DIR"); dir && *dir) return dir;
  return testing::PublicCorpusDir();
}

void RegisterFile(const std::string& label, std::vector<Puzzle> puzzles) {
  if (puzzles.empty()) return;
  auto shared = std::make_shared<std::vector<Puzzle>>(std::move(puzzles));
  benchmark::RegisterBenchmark(("info/" + label).c_str(), [shared](benchmark::State& s) {
    SolveEach(s, *shared, Run::Info);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("solve/" + label).c_str(), [shared](benchmark::State& s) {
    SolveEach(s, *shared, Run::Solve);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("cascade/" + label).c_str(), [shared](benchmark::State& s) {
    SolveEach(s, *shared, Run::Cascade);
  })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  const std::string grids = std::string(TAVELO_SOURCE_DIR) + "/tests/grids";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(grids))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) RegisterFile(file, Puzzles(testing::OwnGrids(file), {}));

  // Single grids: the one of 110 givens whose cascade needs the uniqueness rule and triples,
  // and grids whose cascade is stuck, solved through the guess stage.
  struct Single {
    const char* label;
    const char* file;
    int line;
  };
  for (const Single& g : {Single{"hard-techniques", "own-givens110.txt", 0},
                          Single{"guess-stage", "own-givens100.txt", 5},
                          Single{"guess-stage-long", "own-givens100.txt", 3}}) {
    auto puzzle = std::make_shared<std::vector<Puzzle>>(
        Puzzles({testing::OwnGrid(g.file, g.line)}, {}));
    const bool guess = std::string(g.label).starts_with("guess");
    const int tries = guess ? TriesOf(puzzle->front()) : 0;
    const std::string name = std::string(g.label) + "/" + g.file + ":" + std::to_string(g.line);
    for (Run run : {Run::Info, Run::Solve}) {
      benchmark::RegisterBenchmark(
          ((run == Run::Info ? "info/" : "solve/") + name).c_str(),
          [puzzle, run, tries](benchmark::State& s) {
            SolveEach(s, *puzzle, run);
            if (tries) s.counters["tries"] = tries;
          })
          ->Unit(benchmark::kMicrosecond);
    }
  }

  if (const std::string dir = CorpusDir(); !dir.empty()) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".txt") && !name.ends_with(".solutions.txt")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string stem = name.substr(0, name.size() - 4);
      auto puzzles = Puzzles(testing::ReadLines(dir + "/" + name),
                             testing::ReadLines(dir + "/" + stem + ".solutions.txt"));
      auto shared = std::make_shared<std::vector<Puzzle>>(std::move(puzzles));
      if (shared->empty()) continue;
      benchmark::RegisterBenchmark(("public/" + stem).c_str(), [shared](benchmark::State& s) {
        SolveEach(s, *shared, Run::Solve);
      })->Unit(benchmark::kMicrosecond);
    }
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
