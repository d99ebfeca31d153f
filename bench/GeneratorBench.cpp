// Speed and yield of the automatic generator, level by level: for a series of seeds, the CPU
// time of one "Générateur automatique de grille" run on the headless screen, the givens the
// new grid keeps and the number of times the run paused (at each, the window may end a stretch
// and repaint). With --check, every grid is also judged: one solution (exact
// cover), finished at its level, and no given the level can do without.
//
//   tavelo-generator-bench [--seeds N] [--first S] [--levels 1234] [--check]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/Fabrication.h"
#include "bench/CpuTime.h"
#include "generator/Generator.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "tests/support/ExactCover.h"
#include "view/HeadlessScreen.h"

namespace {

using namespace tavelo;

using bench::CpuSeconds;

struct Session {
  HeadlessScreen screen;
  Program p{screen};
  explicit Session(int level) {
    BringTabToFront(p, kTabFabrication);
    SetNivFab(p, level - 1);
  }
  std::string givens() const {
    return GridLine(p.grand.ThirdGrid);
  }
};

// Finished at the level in construction mode, as the generator judges it.
bool SolvesAtLevel(Session& s, const std::string& puzzle, int skip) {
  for (int i = 0; i < kCells; ++i) s.p.grand.ThirdGrid[i].value = i == skip || puzzle[i] == '0' ? '\0' : puzzle[i];
  State& st = s.p.state;
  st.AllTechniques = false;
  VoirClick(s.p);
  SolveToEnd(s.p);
  st.AllTechniques = true;
  return st.GridComplete && !st.StopSearch && AreValuesConsistent(s.p) &&
         !st.TechniquesUsed[kUniquenessRule];
}

// What is wrong with a generated grid, or empty.
std::string Judge(const std::string& puzzle, int level) {
  if (tavelo::testing::CountSolutions(puzzle) != 1) return "not one solution";
  Session s(level);
  if (!SolvesAtLevel(s, puzzle, -1)) return "not finished at its level";
  for (int i = 0; i < kCells; ++i)
    if (puzzle[i] != '0' && SolvesAtLevel(s, puzzle, i)) return "useless given at " + std::to_string(i);
  return {};
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 25;
  std::uint64_t first = 1;
  std::string levels = "1234";
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seeds" && i + 1 < argc) {
      seeds = std::atoi(argv[++i]);
    } else if (a == "--first" && i + 1 < argc) {
      first = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--levels" && i + 1 < argc) {
      levels = argv[++i];
    } else if (a == "--check") {
      check = true;
    } else {
      std::fprintf(stderr, "usage: %s [--seeds N] [--first S] [--levels 1234] [--check]\n", argv[0]);
      return 2;
    }
  }
  if (seeds < 1) seeds = 1;

  std::printf("seeds %llu to %llu\n", static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(first + seeds - 1));
  std::printf("%-6s %12s %10s %10s %8s %8s %8s %8s%s\n", "level", "median CPU", "mean", "max",
              "givens", "min", "max", "pumps", check ? "  faults" : "");
  int faults = 0;
  for (char l : levels) {
    const int level = l - '0';
    if (level < 1 || level > 4) continue;
    std::vector<double> times;
    std::vector<int> givens, pumps;
    int levelFaults = 0;
    for (int k = 0; k < seeds; ++k) {
      const std::uint64_t seed = first + static_cast<std::uint64_t>(k);
      Session s(level);
      GeneratorRandom random(seed);
      const double start = CpuSeconds();
      AutoClick(s.p, random, [&] { s.screen.processEvents(); });
      times.push_back(CpuSeconds() - start);
      const std::string puzzle = s.givens();
      givens.push_back(static_cast<int>(std::count_if(puzzle.begin(), puzzle.end(), [](char c) { return c != '0'; })));
      pumps.push_back(s.screen.processEventsCount);
      if (check) {
        const std::string fault = Judge(puzzle, level);
        if (!fault.empty()) {
          ++levelFaults;
          std::fprintf(stderr, "level %d seed %llu: %s\n%s\n", level,
                       static_cast<unsigned long long>(seed), fault.c_str(), puzzle.c_str());
        }
      }
    }
    double mean = 0;
    for (double t : times) mean += t;
    mean /= static_cast<double>(times.size());
    std::printf("%-6d %11.3fs %9.3fs %9.3fs %8d %8d %8d %8d", level, Median(times), mean,
                *std::max_element(times.begin(), times.end()), Median(givens),
                *std::min_element(givens.begin(), givens.end()),
                *std::max_element(givens.begin(), givens.end()), Median(pumps));
    if (check) std::printf("  %6d", levelFaults);
    std::printf("\n");
    std::fflush(stdout);
    faults += levelFaults;
  }
  return faults ? 1 : 0;
}
