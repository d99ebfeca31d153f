// The exact solution counter against a plain dancing-links search, on every puzzle of the public
// corpus (found beside the checkout or named by TAVELO_CORPUS_DIR): per file, the median and the
// largest CPU time of a count up to 2, and the guesses the counter made. Every count is checked:
// one solution, the stored one; the run stops with an error otherwise. Then the CPU time of a
// hint, over every hint asked and applied from the start of a few puzzles.
//
//   build/bench/tavelo-exact-bench [--no-dlx]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "model/GridOperations.h"
#include "solver/ExactSolver.h"
#include "solver/Hint.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

namespace {

using tavelo::bench::CpuSeconds;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}
double Max(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

int main(int argc, char** argv) {
  const bool dlx = !(argc > 1 && std::string(argv[1]) == "--no-dlx");
  std::string dir = std::getenv("TAVELO_CORPUS_DIR") ? std::getenv("TAVELO_CORPUS_DIR")
                                                     : tavelo::testing::PublicCorpusDir();
  if (dir.empty() || !std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "no public corpus: set TAVELO_CORPUS_DIR\n");
    return 1;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".solutions.txt";
    if (name.size() > suffix.size() && name.ends_with(suffix))
      names.push_back(name.substr(0, name.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  std::printf("%-22s %5s %11s %11s %9s %11s %11s\n", "file", "grids", "median ms", "max ms",
              "guesses", "DLX median", "DLX max");
  std::vector<double> all, allDlx;
  for (const std::string& name : names) {
    const auto puzzles = tavelo::testing::ReadLines(dir + "/" + name + ".txt");
    const auto solutions = tavelo::testing::ReadLines(dir + "/" + name + ".solutions.txt");
    std::vector<double> ours, theirs;
    std::uint64_t guesses = 0;
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size(); ++i) {
      const std::string puzzle = puzzles[i].substr(0, 256);
      double t = CpuSeconds();
      const tavelo::ExactResult r = tavelo::CountSolutions(puzzle);
      ours.push_back((CpuSeconds() - t) * 1e3);
      guesses += r.nodes;
      if (r.count != 1 || r.first != solutions[i].substr(0, 256)) {
        std::fprintf(stderr, "%s line %zu: %d solutions, or not the stored one\n", name.c_str(),
                     i + 1, r.count);
        return 1;
      }
      if (dlx) {
        t = CpuSeconds();
        const int n = tavelo::testing::CountSolutions(puzzle);
        theirs.push_back((CpuSeconds() - t) * 1e3);
        if (n != 1) return 1;
      }
    }
    all.insert(all.end(), ours.begin(), ours.end());
    allDlx.insert(allDlx.end(), theirs.begin(), theirs.end());
    std::printf("%-22s %5zu %11.3f %11.3f %9llu %11.3f %11.3f\n", name.c_str(), ours.size(),
                Median(ours), Max(ours), static_cast<unsigned long long>(guesses), Median(theirs),
                Max(theirs));
  }
  std::printf("%-22s %5zu %11.3f %11.3f %9s %11.3f %11.3f\n", "all", all.size(), Median(all),
              Max(all), "", Median(allDlx), Max(allDlx));

  // Hints: every hint asked and applied from the start of the first ten puzzles of a file.
  std::printf("\n%-22s %6s %11s %11s\n", "hints", "hints", "median ms", "max ms");
  for (const char* name : {"janko-basic", "goomii-basic", "goomii-advanced", "goomii-extreme"}) {
    const auto puzzles = tavelo::testing::ReadLines(dir + "/" + name + ".txt");
    const auto solutions = tavelo::testing::ReadLines(dir + "/" + std::string(name) + ".solutions.txt");
    std::vector<double> times;
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size() && i < 10; ++i) {
      tavelo::PlayerPosition position{puzzles[i].substr(0, 256), std::string(256, '0'), {}};
      const std::string solution = solutions[i].substr(0, 256);
      for (;;) {
        const double t = CpuSeconds();
        const tavelo::Hint h = tavelo::FindHint(position, solution);
        times.push_back((CpuSeconds() - t) * 1e3);
        if (h.kind != tavelo::Hint::Kind::Step) break;
        for (const auto& [cell, symbol] : h.placed) position.entries[cell] = symbol;
        for (const auto& [cell, symbol] : h.removals)
          position.removed[cell] |= tavelo::SymbolBit(symbol);
      }
    }
    std::printf("%-22s %6zu %11.3f %11.3f\n", name, times.size(), Median(times), Max(times));
  }
  return 0;
}
