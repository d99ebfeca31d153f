// Grids that need their level: for each target and a series of seeds, the CPU time of one
// grid, the full solutions the search went through, the givens left, and a judgement of every
// grid — one solution (an independent exact cover), "Info grille" finishes it without
// guessing and reports what the target asks for, the lesser techniques cannot finish it, the
// givens stand symmetrically when asked. With --series, a series made on one thread and then
// on two, for the speed-up.
//
//   tavelo-exact-level-bench [--seeds N] [--first S] [--targets I,II,IV,pairs,...] [--symmetry S]
//   tavelo-exact-level-bench --series COUNT [--targets IV]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "files/FileHandlers.h"
#include "generator/ExactLevel.h"
#include "generator/Series.h"
#include "board/SolveHandlers.h"
#include "tests/support/ExactCover.h"

namespace {

using namespace tavelo;
using bench::CpuSeconds;

// The target keeps the name as typed in --targets, so that the tables and fault lines print it
// back unchanged.
struct NamedTarget {
  std::string name;
  ExactTarget target;
};

// Splits the list at commas and tries each name in turn: "I" to "IV" become LevelTarget(n, true),
// "min5" and "min6" become MinLevelTarget, "plainN" becomes LevelTarget(N, false) (so "plain3"
// gives LevelTarget(3, false)), and anything else is looked up as a technique name for
// NeedsTarget. An unknown name, or an empty one from ",,", ends the program with status 2, as a
// usage error does.
std::vector<NamedTarget> ParseTargets(const std::string& list) {
  std::vector<NamedTarget> targets;
  std::stringstream in(list);
  std::string name;
  while (std::getline(in, name, ',')) {
    if (name == "I") targets.push_back({name, LevelTarget(1, true)});
    else if (name == "II") targets.push_back({name, LevelTarget(2, true)});
    else if (name == "III") targets.push_back({name, LevelTarget(3, true)});
    else if (name == "IV") targets.push_back({name, LevelTarget(4, true)});
    else if (name == "min5") targets.push_back({name, MinLevelTarget(5)});
    else if (name == "min6") targets.push_back({name, MinLevelTarget(6)});
    else if (name.rfind("plain", 0) == 0) targets.push_back({name, LevelTarget(std::atoi(name.c_str() + 5), false)});
    else if (const auto t = TechniqueByName(name)) targets.push_back({name, NeedsTarget(*t)});
    else {
      std::fprintf(stderr, "unknown target %s\n", name.c_str());
      std::exit(2);
    }
  }
  return targets;
}

// Counts every character that is not '0'; a grid line with 90 filled cells gives 90.
int Givens(const std::string& g) {
  return static_cast<int>(std::count_if(g.begin(), g.end(), [](char c) { return c != '0'; }));
}

// What is wrong with a grid, or empty.
std::string Judge(ExactGenerator& engine, const std::string& grid, const ExactTarget& target,
                  Symmetry symmetry) {
  // Returns the first fault found, in this order: solution count by the independent exact cover,
  // symmetry, whether the lesser techniques already finish it, then what "Info grille" reports.
  if (testing::CountSolutions(grid) != 1) return "not one solution";
  if (!IsSymmetric(grid, symmetry)) return "not symmetric";
  if (target.lesser && engine.finishes(grid, target.lesser)) return "level not needed";
  // A fresh headless program per grid, so nothing left by an earlier judgement can change what
  // "Info grille" reports.
  HeadlessScreen screen;
  Program p{screen};
  GridSymbols cells{};
  // The grid line writes an empty cell as '0', while LoadGrid takes '\0' for an empty cell.
  for (int i = 0; i < kCells; ++i) cells[i] = grid[i] == '0' ? '\0' : grid[i];
  LoadGrid(p, cells);
  InfoClick(p);
  const State& s = p.state;
  if (!s.GridComplete || s.GuessStage) return "Info grille does not finish it";
  // A target whose reported mask is zero asks for no technique, so it passes this check at once.
  // Otherwise at least one of the first ten TechniquesUsed flags named by the mask must be set.
  bool reported = target.reported == 0;
  for (int k = 0; k < 10; ++k)
    if ((target.reported & (1u << k)) && s.TechniquesUsed[k]) reported = true;
  if (!reported) return "technique not reported";
  // The reported difficulty must fall within the target's range, bounds included.
  if (s.DifficultyLevel < target.minReportedLevel || s.DifficultyLevel > target.maxReportedLevel)
    return "reported level " + std::to_string(s.DifficultyLevel);
  return {};
}

// With an even count it takes the mean of the two middle values: {1, 2, 3, 4} gives 2.5. An empty
// list gives 0.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The first field of /proc/loadavg, the one-minute load average. It stays empty when the file
// cannot be read.
std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string a;
  in >> a;
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  int seeds = 50, first = 1, series = 0;
  std::string targetList = "I,II,III,IV";
  Symmetry symmetry = Symmetry::None;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // When an option is the last argument, this returns an empty string, so a numeric option then
    // reads as 0.
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--seeds") seeds = std::atoi(next().c_str());
    else if (a == "--first") first = std::atoi(next().c_str());
    else if (a == "--targets") targetList = next();
    else if (a == "--series") series = std::atoi(next().c_str());
    else if (a == "--symmetry") symmetry = SymmetryByName(next()).value_or(Symmetry::None);
    else {
      std::fprintf(stderr, "usage: tavelo-exact-level-bench [--seeds N] [--first S] [--targets LIST] [--symmetry S] [--series COUNT]\n");
      return 2;
    }
  }
  const std::vector<NamedTarget> targets = ParseTargets(targetList);

  // Series mode makes the same series twice per target, with one job and then with two, from the
  // same first seed. The arrays are indexed by the job count, so index 0 stays unused.
  if (series > 0) {
    for (const NamedTarget& t : targets) {
      // Each grid gets its own generator. The progress callback returns false once stop is set,
      // which is how a running search is told to give up.
      GridMaker make = [&](std::uint64_t seed, const std::atomic<bool>& stop) {
        ExactGenerator engine;
        return engine.make(t.target, symmetry, seed, [&](const ExactProgress&) { return !stop; });
      };
      double wall[3] = {}, cpu[3] = {};
      std::vector<std::string> made[3];
      for (int jobs : {1, 2}) {
        std::atomic<bool> stop{false};
        // The load before and after is printed so that a busy machine can be told apart from a
        // slow run.
        const std::string before = Load();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        made[jobs] = MakeSeries(series, jobs, static_cast<std::uint64_t>(first), make, stop);
        cpu[jobs] = CpuSeconds() - c0;
        wall[jobs] = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        std::printf("%s series of %d, --jobs %d: wall %.2f s, CPU %.2f s (load %s -> %s)\n",
                    t.name.c_str(), series, jobs, wall[jobs], cpu[jobs], before.c_str(), Load().c_str());
      }
      // The two series must be equal whatever the number of jobs. The speed-up is one-job wall
      // time over two-job wall time.
      std::printf("%s: same series with 1 and 2 jobs: %s; wall speed-up %.2f; CPU per grid %.3f s and %.3f s\n",
                  t.name.c_str(), made[1] == made[2] ? "yes" : "NO", wall[1] / wall[2],
                  cpu[1] / series, cpu[2] / series);
    }
    return 0;
  }

  std::printf("| target | median CPU per grid | mean | slowest | attempts: median (max) | givens: median (min-max) | faults |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  int faults = 0;
  for (const NamedTarget& t : targets) {
    std::vector<double> times, attempts, givens;
    int bad = 0;
    // One generator is reused for every judgement, kept apart from the engine being timed.
    ExactGenerator judge;
    for (int seed = first; seed < first + seeds; ++seed) {
      // A new engine per seed, so the CPU time and lastAttempts belong to this grid alone.
      ExactGenerator engine;
      const double c0 = CpuSeconds();
      const auto grid = engine.make(t.target, symmetry, static_cast<std::uint64_t>(seed));
      times.push_back(CpuSeconds() - c0);
      attempts.push_back(engine.lastAttempts());
      givens.push_back(Givens(*grid));
      const std::string fault = Judge(judge, *grid, t.target, symmetry);
      if (!fault.empty()) {
        ++bad;
        std::fprintf(stderr, "%s seed %d: %s\n%s\n", t.name.c_str(), seed, fault.c_str(), grid->c_str());
      }
    }
    double mean = 0;
    for (double x : times) mean += x;
    mean /= static_cast<double>(times.size());
    std::printf("| %s | %.3f s | %.3f s | %.3f s | %.0f (%.0f) | %.0f (%.0f-%.0f) | %d |\n", t.name.c_str(),
                Median(times), mean, *std::max_element(times.begin(), times.end()), Median(attempts),
                *std::max_element(attempts.begin(), attempts.end()), Median(givens),
                *std::min_element(givens.begin(), givens.end()),
                *std::max_element(givens.begin(), givens.end()), bad);
    // Each row is flushed as soon as its target is done, because slow targets can take a long
    // time.
    std::fflush(stdout);
    faults += bad;
  }
  // The exit status is 1 when any grid failed its judgement, so a script can notice.
  return faults ? 1 : 0;
}
