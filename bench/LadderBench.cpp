// The explanation of whole puzzles by the cascade and the second ladder, on every puzzle of the
// public corpus (found beside the checkout or named by TAVELO_CORPUS_DIR) and of our own grids:
// per file, the puzzles finished without a guess, the CPU time of a whole explanation (median,
// slowest), the ratings' bands and the techniques that rate the most puzzles. Every step is
// checked: its placements and removals against the stored solution, its chains link by link
// (tests/solver/ChainCheck.h); a fault stops the run with an error.
//
//   build-rel/bench/tavelo-ladder-bench [--files SUBSTRING] [--hints] [--minus-one]
//
// --hints: on the minimal puzzles, at every position of the explanation where the cascade is
// stuck, the CPU time of the ladder's next step alone, as a hint asks for it (nothing kept from
// the steps before). --minus-one: the minimal puzzles with one given taken away (several
// solutions; no uniqueness): the explanation must never end on a finished grid.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "solver/ExactSolver.h"
#include "solver/Explain.h"
#include "tests/solver/ChainCheck.h"
#include "tests/support/TestProgram.h"

namespace {

using namespace tavelo;
using tavelo::bench::CpuSeconds;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}
double Max(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// Replays the explanation, checking every step; false at the first fault (said on stderr).
bool Check(const std::string& where, const std::string& puzzle, const Explanation& e,
           const std::string& solution) {
  Position p = Position::FromText(puzzle);
  for (std::size_t i = 0; i < e.steps.size(); ++i) {
    const Step& s = e.steps[i];
    std::string fault = testing::CheckStep(p, s);
    for (const Candidate& c : s.placements)
      if (SymbolChar(c.symbol) != solution[c.cell]) fault = "a wrong placement";
    for (const Candidate& c : s.removals)
      if (SymbolChar(c.symbol) == solution[c.cell]) fault = "the solution's symbol removed";
    if (!fault.empty()) {
      std::fprintf(stderr, "%s, step %zu: %s\n  %s\n", where.c_str(), i + 1, fault.c_str(),
                   Describe(s).c_str());
      return false;
    }
    Apply(s, p);
  }
  return true;
}

constexpr const char* kBands[] = {"Facile", "Moyen", "Difficile", "Très difficile", "Expert",
                                  "Diabolique"};

struct Puzzle {
  std::string file, puzzle, solution;
  int line;
};

}  // namespace

int main(int argc, char** argv) {
  std::string only;
  bool hints = false, minusOne = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--files" && i + 1 < argc) only = argv[++i];
    else if (a == "--hints") hints = true;
    else if (a == "--minus-one") minusOne = true;
    else {
      std::fprintf(stderr, "usage: %s [--files SUBSTRING] [--hints] [--minus-one]\n", argv[0]);
      return 2;
    }
  }
  std::vector<Puzzle> grids;
  const std::string dir = testing::PublicCorpusDir();
  if (!dir.empty()) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".solutions.txt")) names.push_back(name.substr(0, name.size() - 14));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const auto puzzles = testing::ReadLines(dir + "/" + name + ".txt");
      const auto solutions = testing::ReadLines(dir + "/" + name + ".solutions.txt");
      for (std::size_t i = 0; i < puzzles.size() && i < solutions.size(); ++i)
        grids.push_back({name, puzzles[i].substr(0, 256), solutions[i].substr(0, 256), int(i) + 1});
    }
  } else {
    std::fprintf(stderr, "no public corpus (TAVELO_CORPUS_DIR): our own grids only\n");
  }
  for (const char* file : {"own-givens200.txt", "own-givens160.txt", "own-givens140.txt",
                           "own-givens125.txt", "own-givens115.txt", "own-givens110.txt",
                           "own-givens100.txt", "own-givens0.txt"}) {
    const auto puzzles = testing::OwnGrids(file);
    for (std::size_t i = 0; i < puzzles.size(); ++i)
      grids.push_back({std::string(file).substr(0, std::string(file).size() - 4), puzzles[i],
                       CountSolutions(puzzles[i]).first, int(i) + 1});
  }
  if (!only.empty())
    grids.erase(std::remove_if(grids.begin(), grids.end(),
                               [&](const Puzzle& g) { return g.file.find(only) == std::string::npos; }),
                grids.end());

  std::printf("%-22s %5s %8s %10s %10s  %-48s %s\n", "file", "grids", "finished", "median s",
              "max s", "bands (Fa Mo Di TD Ex Dia)", "most frequent hardest technique");
  std::vector<double> minimal;
  std::map<std::string, int> hardestAll;
  int faults = 0;
  for (std::size_t start = 0; start < grids.size();) {
    std::size_t end = start;
    while (end < grids.size() && grids[end].file == grids[start].file) ++end;
    std::vector<double> times;
    int finished = 0;
    int bands[6] = {};
    std::map<std::string, int> hardest;
    for (std::size_t g = start; g < end; ++g) {
      const Puzzle& grid = grids[g];
      const double t = CpuSeconds();
      const ExactResult exact = CountSolutions(grid.puzzle);
      ExplainOptions options;
      options.uniqueness = exact.count == 1;
      const Explanation e = Explain(Position::FromText(grid.puzzle), options);
      times.push_back(CpuSeconds() - t);
      const std::string where = grid.file + " line " + std::to_string(grid.line);
      if (!Check(where, grid.puzzle, e, grid.solution)) ++faults;
      if (e.finished && e.end.text() == grid.solution) {
        ++finished;
        const std::string_view band = RatingBand(e.rating);
        for (int b = 0; b < 6; ++b) bands[b] += band == kBands[b];
        ++hardest[std::string(TechName(*e.hardest))];
        ++hardestAll[std::string(TechName(*e.hardest))];
      } else {
        std::fprintf(stderr, "%s: not finished\n", where.c_str());
      }
      if (grid.file.starts_with("minimal")) minimal.push_back(times.back());
    }
    std::string top;
    int topCount = 0;
    for (const auto& [name, n] : hardest)
      if (n > topCount) top = name, topCount = n;
    char bandText[64];
    std::snprintf(bandText, sizeof bandText, "%d %d %d %d %d %d", bands[0], bands[1], bands[2],
                  bands[3], bands[4], bands[5]);
    std::printf("%-22s %5zu %8d %10.3f %10.3f  %-48s %s (%d)\n", grids[start].file.c_str(),
                end - start, finished, Median(times), Max(times), bandText, top.c_str(), topCount);
    std::fflush(stdout);
    start = end;
  }
  if (!minimal.empty())
    std::printf("minimal puzzles: %zu, explanation CPU median %.3f s, slowest %.3f s\n",
                minimal.size(), Median(minimal), Max(minimal));
  std::printf("hardest technique over all grids:\n");
  for (const auto& [name, n] : hardestAll) std::printf("  %4d  %s\n", n, name.c_str());

  if (hints) {
    // The ladder's step alone, where the cascade stops, along each minimal explanation.
    std::vector<double> times;
    for (const Puzzle& grid : grids) {
      if (!grid.file.starts_with("minimal")) continue;
      ExplainOptions options;
      options.uniqueness = true;
      const Explanation e = Explain(Position::FromText(grid.puzzle), options);
      Position p = Position::FromText(grid.puzzle);
      for (const Step& s : e.steps) {
        if (s.sentence.empty()) {
          Step found;
          const double t = CpuSeconds();
          FindLadderStep(p, LadderOptions{true}, found);
          times.push_back(CpuSeconds() - t);
        }
        Apply(s, p);
      }
    }
    std::printf("hints from the second ladder on the minimal puzzles: %zu, CPU median %.3f s, "
                "slowest %.3f s\n", times.size(), Median(times), Max(times));
  }

  if (minusOne) {
    int never = 0, tried = 0;
    std::vector<double> times;
    for (const Puzzle& grid : grids) {
      if (!grid.file.starts_with("minimal") && grid.file != "own-givens0") continue;
      std::string puzzle = grid.puzzle;
      puzzle[puzzle.find_first_not_of("0.")] = '0';
      if (CountSolutions(puzzle).count < 2) continue;  // cannot happen for a minimal puzzle
      ++tried;
      const double t = CpuSeconds();
      const Explanation e = Explain(Position::FromText(puzzle), ExplainOptions{});
      times.push_back(CpuSeconds() - t);
      if (!Check(grid.file + " minus one", puzzle, e, grid.solution)) ++faults;
      if (e.finished) {
        std::fprintf(stderr, "%s line %d minus one: claims a finished grid\n", grid.file.c_str(), grid.line);
        ++faults;
      } else {
        ++never;
      }
    }
    std::printf("minimal puzzles less one given: %d, never finished: %d, CPU median %.3f s, "
                "slowest %.3f s\n", tried, never, Median(times), Max(times));
  }
  std::printf("faults: %d\n", faults);
  return faults ? 1 : 0;
}
