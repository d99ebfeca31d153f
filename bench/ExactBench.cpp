// The exact solution counter side by side with other searches, on every grid of the project's
// hard sets (bench/data/) and of the public corpus (found beside the checkout or named by
// TAVELO_CORPUS_DIR): the same search without its look-ahead (CountInFixedOrder, the counter of
// earlier versions), the plain dancing-links search of the tests, and the SAT solver CaDiCaL
// on the grid written as clauses (encode, solve, add the clause that forbids the solution found,
// solve again: the proof that there is no other). Per file: the median and the largest CPU time
// of each, the median and the largest of the per-grid ratio ours / CaDiCaL, and how many grids
// the counter was the slower on. Every count is checked (one solution, the stored one) and the
// run stops with an error otherwise. Then the CPU time of a hint, over every hint asked and
// applied from the start of a few corpus puzzles, and of the player's hint on the same puzzles
// and on our hard set, with the presses it takes.
//
// In process, CaDiCaL is its library (libcadical-dev, when the build found it), fed the clauses
// through its interface: no parsing. With --processes, whole programs side by side as well:
// "tavelo-cli count GRID" against two runs of the "cadical" program on a DIMACS file (process
// start and parsing included), CPU time of the children. bench/exact-bench.sh installs both
// packages (for this benchmark only) and runs it on a Release build.
//
//   build/bench/tavelo-exact-bench [--no-dlx] [--no-plain] [--no-cadical] [--processes]
//                                  [--grids] [--only NAME] [--no-hints]
//
// --grids prints a line per grid; --only keeps the files whose name holds NAME.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "bench/SatEncoding.h"
#include "model/GridOperations.h"
#include "solver/ExactSolver.h"
#include "solver/Hint.h"
#include "tests/support/ExactCover.h"
#include "tests/support/TestProgram.h"

#ifdef TAVELO_HAVE_CADICAL
#include <cadical.hpp>
#endif

extern char** environ;

namespace {

using tavelo::bench::CpuSeconds;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}
double Max(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

struct GridSet {
  std::string name;  // as printed
  std::string puzzles, solutions;  // paths
};

std::vector<GridSet> SetsIn(const std::string& dir, const std::string& prefix) {
  std::vector<GridSet> sets;
  if (dir.empty() || !std::filesystem::is_directory(dir)) return sets;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".solutions.txt";
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      const std::string base = name.substr(0, name.size() - suffix.size());
      sets.push_back({prefix + base, dir + "/" + base + ".txt", dir + "/" + name});
    }
  }
  std::sort(sets.begin(), sets.end(), [](const GridSet& a, const GridSet& b) { return a.name < b.name; });
  return sets;
}

// CPU seconds of the children waited for so far.
double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs a program with its standard output in a file; its exit status.
int Run(const std::vector<std::string>& args, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The solution in a SAT solver's "v" lines.
std::string SolutionOfWitness(const std::string& text) {
  std::string solution(256, '0');
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream literals(line.substr(2));
    for (int l; literals >> l;)
      if (l > 0 && l <= 4096) solution[(l - 1) / 16] = "123456789ABCDEFG"[(l - 1) % 16];
  }
  return solution;
}

struct Outside {
  std::string cli;      // tavelo-cli
  std::string scratch;  // a folder for the DIMACS files and outputs
};

// "tavelo-cli count GRID", whole process: CPU seconds, or a negative number on a wrong answer.
double CliCount(const Outside& o, const std::string& puzzle) {
  const std::string out = o.scratch + "/count.out";
  const double t = ChildrenCpuSeconds();
  const int status = Run({o.cli, "count", puzzle}, out);
  const double spent = ChildrenCpuSeconds() - t;
  return status == 0 && ReadAll(out) == "1\n" ? spent : -1.0;
}

// Two runs of the cadical program: the grid, then the grid with its solution forbidden. CPU
// seconds of both, or a negative number when the answers are not "one solution, this one".
double CadicalProcesses(const Outside& o, const std::string& puzzle, const std::string& solution) {
  std::vector<int> clauses = tavelo::bench::SatClauses(puzzle);
  const std::string cnf = o.scratch + "/grid.cnf", out = o.scratch + "/cadical.out";
  std::ofstream(cnf) << tavelo::bench::SatDimacs(clauses);
  double t = ChildrenCpuSeconds();
  const int first = Run({"cadical", "-q", cnf}, out);
  double spent = ChildrenCpuSeconds() - t;
  if (first != 10 || SolutionOfWitness(ReadAll(out)) != solution) return -1.0;
  const std::vector<int> blocking = tavelo::bench::SatBlockingClause(solution);
  clauses.insert(clauses.end(), blocking.begin(), blocking.end());
  std::ofstream(cnf) << tavelo::bench::SatDimacs(clauses);
  t = ChildrenCpuSeconds();
  const int second = Run({"cadical", "-q", "-n", cnf}, out);
  spent += ChildrenCpuSeconds() - t;
  return second == 20 ? spent : -1.0;
}

#ifdef TAVELO_HAVE_CADICAL
// The library fed the clauses (prepared beforehand), solved, the solution forbidden, solved
// again: CPU seconds, or a negative number when the answers are not "one solution, this one".
double CadicalInProcess(const std::vector<int>& clauses, const std::string& solution) {
  const double t = CpuSeconds();
  CaDiCaL::Solver solver;
  solver.set("quiet", 1);
  for (int l : clauses) solver.add(l);
  if (solver.solve() != 10) return -1.0;
  std::vector<int> blocking;
  for (int cell = 0; cell < 256; ++cell)
    for (int k = 0; k < 16; ++k)
      if (solver.val(tavelo::bench::SatVariable(cell, k)) > 0) blocking.push_back(-tavelo::bench::SatVariable(cell, k));
  for (int l : blocking) solver.add(l);
  solver.add(0);
  const bool other = solver.solve() != 20;
  const double spent = CpuSeconds() - t;
  if (other || tavelo::bench::SatBlockingClause(solution) != (blocking.push_back(0), blocking)) return -1.0;
  return spent;
}
#endif

struct Column {
  std::vector<double> ms;
  void add(double seconds) { ms.push_back(seconds * 1e3); }
};

// Median and largest of ours / theirs, grid by grid, and how many grids ours was the slower on.
struct Ratios {
  double median = 0, max = 0;
  int slower = 0;
};
Ratios RatiosOf(const std::vector<double>& ours, const std::vector<double>& theirs) {
  std::vector<double> r;
  Ratios out;
  for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i) {
    r.push_back(ours[i] / std::max(theirs[i], 1e-6));
    if (ours[i] > theirs[i]) ++out.slower;
  }
  out.median = Median(r);
  out.max = Max(r);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool dlx = true, fixedOrder = true, cadical = true, processes = false, perGrid = false, hints = true;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-dlx") dlx = false;
    else if (a == "--no-plain") fixedOrder = false;
    else if (a == "--no-cadical") cadical = false;
    else if (a == "--processes") processes = true;
    else if (a == "--grids") perGrid = true;
    else if (a == "--no-hints") hints = false;
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: tavelo-exact-bench [--no-dlx] [--no-plain] [--no-cadical] [--processes] "
                   "[--grids] [--only NAME] [--no-hints]\n");
      return 2;
    }
  }
#ifndef TAVELO_HAVE_CADICAL
  if (cadical) std::fprintf(stderr, "built without libcadical: no CaDiCaL in process (bench/exact-bench.sh)\n");
  [[maybe_unused]] const bool inProcess = false;
#else
  const bool inProcess = cadical;
#endif
  Outside outside;
  if (processes) {
    outside.cli = (std::filesystem::path(argv[0]).parent_path() / ".." / "cli" / "tavelo-cli").string();
    if (!std::filesystem::exists(outside.cli)) {
      std::fprintf(stderr, "--processes needs %s\n", outside.cli.c_str());
      return 1;
    }
    char scratch[] = "/tmp/tavelo-exact-bench-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    outside.scratch = scratch;
  }

  const std::string corpus = std::getenv("TAVELO_CORPUS_DIR") ? std::getenv("TAVELO_CORPUS_DIR")
                                                              : tavelo::testing::PublicCorpusDir();
  std::vector<GridSet> sets = SetsIn(std::string(TAVELO_SOURCE_DIR) + "/bench/data", "own/");
  for (GridSet& s : SetsIn(corpus, "")) sets.push_back(s);
  if (corpus.empty()) std::fprintf(stderr, "no public corpus (TAVELO_CORPUS_DIR): the project's sets only\n");
  std::erase_if(sets, [&](const GridSet& s) { return s.name.find(only) == std::string::npos; });

  std::printf("CPU ms per grid, count up to 2. guesses, trials: the counter's, in all; plain: the same\n"
              "search without look-ahead; ratio: ours / CaDiCaL grid by grid; slower: grids where ours took longer\n");
  std::printf("%-24s %5s %8s %8s %7s %8s | %8s %8s | %8s %8s | %8s %8s %7s %7s %6s\n", "file", "grids",
              "median", "max", "guesses", "trials", "plain", "pl. max", "DLX med", "DLX max",
              "SAT med", "SAT max", "ratio", "r max", "slower");
  Column allOurs, allPlain, allDlx, allSat, allCli, allSatProcess;
  std::vector<std::string> processLines;
  for (const GridSet& set : sets) {
    const auto puzzles = tavelo::testing::ReadLines(set.puzzles);
    const auto solutions = tavelo::testing::ReadLines(set.solutions);
    Column ours, plain, theirs, sat, cli, satProcess;
    std::uint64_t guesses = 0, trials = 0;
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size(); ++i) {
      const std::string puzzle = puzzles[i].substr(0, 256), solution = solutions[i].substr(0, 256);
      double t = CpuSeconds();
      const tavelo::ExactResult r = tavelo::CountSolutions(puzzle);
      ours.add(CpuSeconds() - t);
      guesses += r.nodes;
      trials += r.trials;
      if (r.count != 1 || r.first != solution) {
        std::fprintf(stderr, "%s line %zu: %d solutions, or not the stored one\n", set.name.c_str(),
                     i + 1, r.count);
        return 1;
      }
      if (fixedOrder) {
        t = CpuSeconds();
        const tavelo::ExactResult f = tavelo::CountInFixedOrder(puzzle);
        plain.add(CpuSeconds() - t);
        if (f.count != 1 || f.first != solution) return 1;
      }
      if (dlx) {
        t = CpuSeconds();
        const int n = tavelo::testing::CountSolutions(puzzle);
        theirs.add(CpuSeconds() - t);
        if (n != 1) return 1;
      }
#ifdef TAVELO_HAVE_CADICAL
      if (inProcess) {
        const std::vector<int> clauses = tavelo::bench::SatClauses(puzzle);
        const double spent = CadicalInProcess(clauses, solution);
        if (spent < 0) {
          std::fprintf(stderr, "%s line %zu: CaDiCaL disagrees\n", set.name.c_str(), i + 1);
          return 1;
        }
        sat.add(spent);
      }
#endif
      if (processes) {
        const double mine = CliCount(outside, puzzle), other = CadicalProcesses(outside, puzzle, solution);
        if (mine < 0 || other < 0) {
          std::fprintf(stderr, "%s line %zu: a program disagrees (%s)\n", set.name.c_str(), i + 1,
                       mine < 0 ? "tavelo-cli count" : "cadical");
          return 1;
        }
        cli.add(mine);
        satProcess.add(other);
      }
      if (perGrid)
        std::printf("  %s:%zu ours %.3f ms (%llu guesses)%s%s\n", set.name.c_str(), i + 1, ours.ms.back(),
                    static_cast<unsigned long long>(r.nodes),
                    sat.ms.empty() ? "" : (" CaDiCaL " + std::to_string(sat.ms.back()) + " ms").c_str(),
                    cli.ms.empty() ? ""
                                   : (" processes " + std::to_string(cli.ms.back()) + " / " +
                                      std::to_string(satProcess.ms.back()) + " ms")
                                         .c_str());
    }
    const Ratios ratios = RatiosOf(ours.ms, sat.ms);
    std::printf("%-24s %5zu %8.3f %8.3f %7llu %8llu | %8.3f %8.3f | %8.3f %8.3f | %8.3f %8.3f %7.3f %7.3f %6d\n",
                set.name.c_str(), ours.ms.size(), Median(ours.ms), Max(ours.ms),
                static_cast<unsigned long long>(guesses), static_cast<unsigned long long>(trials),
                Median(plain.ms), Max(plain.ms), Median(theirs.ms), Max(theirs.ms), Median(sat.ms),
                Max(sat.ms), ratios.median, ratios.max, ratios.slower);
    if (processes) {
      const Ratios p = RatiosOf(cli.ms, satProcess.ms);
      char line[256];
      std::snprintf(line, sizeof line, "%-24s %5zu %8.3f %8.3f | %8.3f %8.3f %7.3f %7.3f %6d\n",
                    set.name.c_str(), cli.ms.size(), Median(cli.ms), Max(cli.ms), Median(satProcess.ms),
                    Max(satProcess.ms), p.median, p.max, p.slower);
      processLines.push_back(line);
    }
    const bool own = set.name.rfind("own/", 0) == 0;
    if (!own) {
      allOurs.ms.insert(allOurs.ms.end(), ours.ms.begin(), ours.ms.end());
      allPlain.ms.insert(allPlain.ms.end(), plain.ms.begin(), plain.ms.end());
      allDlx.ms.insert(allDlx.ms.end(), theirs.ms.begin(), theirs.ms.end());
      allSat.ms.insert(allSat.ms.end(), sat.ms.begin(), sat.ms.end());
      allCli.ms.insert(allCli.ms.end(), cli.ms.begin(), cli.ms.end());
      allSatProcess.ms.insert(allSatProcess.ms.end(), satProcess.ms.begin(), satProcess.ms.end());
    }
  }
  if (!allOurs.ms.empty()) {
    const Ratios ratios = RatiosOf(allOurs.ms, allSat.ms);
    std::printf("%-24s %5zu %8.3f %8.3f %7s %8s | %8.3f %8.3f | %8.3f %8.3f | %8.3f %8.3f %7.3f %7.3f %6d\n",
                "corpus, all", allOurs.ms.size(), Median(allOurs.ms), Max(allOurs.ms), "", "",
                Median(allPlain.ms), Max(allPlain.ms), Median(allDlx.ms), Max(allDlx.ms),
                Median(allSat.ms), Max(allSat.ms), ratios.median, ratios.max, ratios.slower);
  }
  if (processes) {
    std::printf("\nwhole processes, CPU ms: tavelo-cli count GRID against two runs of cadical\n");
    std::printf("%-24s %5s %8s %8s | %8s %8s %7s %7s %6s\n", "file", "grids", "cli med", "cli max",
                "SAT med", "SAT max", "ratio", "r max", "slower");
    for (const std::string& line : processLines) std::fputs(line.c_str(), stdout);
    if (!allCli.ms.empty()) {
      const Ratios p = RatiosOf(allCli.ms, allSatProcess.ms);
      std::printf("%-24s %5zu %8.3f %8.3f | %8.3f %8.3f %7.3f %7.3f %6d\n", "corpus, all",
                  allCli.ms.size(), Median(allCli.ms), Max(allCli.ms), Median(allSatProcess.ms),
                  Max(allSatProcess.ms), p.median, p.max, p.slower);
    }
    std::filesystem::remove_all(outside.scratch);
  }

  if (!hints || corpus.empty()) return 0;
  // Hints: every hint asked and applied from the start of the first ten puzzles of a file.
  std::printf("\n%-22s %6s %11s %11s\n", "hints", "hints", "median ms", "max ms");
  for (const char* name : {"janko-basic", "goomii-basic", "goomii-advanced", "goomii-extreme"}) {
    const auto puzzles = tavelo::testing::ReadLines(corpus + "/" + name + ".txt");
    const auto solutions = tavelo::testing::ReadLines(corpus + "/" + std::string(name) + ".solutions.txt");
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
  // The player's hint (FindPlayerHint, the window's and tavelo-cli hint's): every hint asked and
  // applied, the steps at a glance it makes first included, from the start of the same puzzles
  // and of our hard set, until the ten and the second ladder have nothing; presses counted as
  // the window counts them (one more for a hint that makes steps at a glance first).
  std::printf("\n%-22s %6s %11s %11s %8s %8s\n", "player's hints", "hints", "median ms", "max ms",
              "presses", "past 1st");
  const std::string hardSet = std::string(TAVELO_SOURCE_DIR) + "/bench/data/hard-dfs";
  for (const std::string& path :
       {corpus + "/janko-basic", corpus + "/goomii-basic", corpus + "/goomii-advanced",
        corpus + "/goomii-extreme", hardSet}) {
    const auto puzzles = tavelo::testing::ReadLines(path + ".txt");
    const auto solutions = tavelo::testing::ReadLines(path + ".solutions.txt");
    std::vector<double> times, pastSingles;
    int presses = 0;
    for (std::size_t i = 0; i < puzzles.size() && i < solutions.size() && i < 10; ++i) {
      tavelo::PlayerPosition position{puzzles[i].substr(0, 256), std::string(256, '0'), {}};
      const std::string solution = solutions[i].substr(0, 256);
      int press = 0;
      bool past = false;
      for (;;) {
        const double t = CpuSeconds();
        const tavelo::Hint h = tavelo::FindPlayerHint(position, solution, true);
        times.push_back((CpuSeconds() - t) * 1e3);
        if (h.kind != tavelo::Hint::Kind::Step) break;
        const bool folded = !h.foldedPlaced.empty() || !h.foldedRemovals.empty();
        if (!past && h.technique != tavelo::kSimpleElimination &&
            h.technique != tavelo::kIsolatedCandidates) {
          past = true;
          pastSingles.push_back(press + (folded ? 1 : 0) + 1);
        }
        press += (folded ? 1 : 0) + 4;
        for (const auto& [cell, symbol] : h.foldedPlaced) position.entries[cell] = symbol;
        for (const auto& [cell, symbol] : h.placed) position.entries[cell] = symbol;
        for (const auto& [cell, symbol] : h.removals)
          position.removed[cell] |= tavelo::SymbolBit(symbol);
      }
      presses += press;
    }
    std::printf("%-22s %6zu %11.3f %11.3f %8d %8.0f\n",
                std::filesystem::path(path).filename().c_str(), times.size(), Median(times),
                Max(times), presses, pastSingles.empty() ? 0.0 : Max(pastSingles));
  }
  return 0;
}
