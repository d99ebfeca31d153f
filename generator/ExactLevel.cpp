/*
 * Makes 16×16 grids that need a given technique or level. RandomSolution draws a full grid from a
 * seeded engine. search() then empties cells one orbit at a time, keeping each removal only while
 * finishes() still solves the grid with the target's allowed techniques. It also notes when the
 * lesser set stops being enough, and at the end accepts() demands a single counted solution and
 * the grade the target asks for. finishes() and accepts() reuse the generator's own Program,
 * reloading its board on each call, so one generator runs one search at a time.
 */
#include "board/StepHandlers.h"
#include "ExactLevel.h"

#include <array>
#include <random>
#include <utility>

#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "solver/ExactSolver.h"
#include "solver/Techniques.h"

namespace tavelo {

namespace {

constexpr TechniqueSet kGroupOne = Bit(kSimpleElimination) | Bit(kIsolatedCandidates);
constexpr TechniqueSet kPairsGroup = Bit(kNakedPairs) | Bit(kAlignedPairs);
// Every technique whose deductions hold whatever the number of solutions.
constexpr TechniqueSet kSound = ((1u << 10) - 1) & ~Bit(kUniquenessRule);
constexpr TechniqueSet kQuadruplets = Bit(kNakedQuadruplets) | Bit(kHiddenQuadruplets);

// Enough for the counter to settle any grid the techniques finish; a grid it cannot settle
// within that is not taken.
constexpr std::uint64_t kCountNodes = 200000;
// Completing random regions into a solution almost never needs many guesses; when it does,
// other regions are drawn.
constexpr std::uint64_t kFillNodes = 4000;

// Draws from the seed alone, the same on every machine: the engine's own sequence, and
// numbers below n taken from it without any library distribution.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}
  // n must not be zero. The raw 64-bit output is taken modulo n, so below(1) is always 0.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  template <class T>
  void shuffle(std::vector<T>& v) {
    // Fisher–Yates from the end: slot i-1 swaps with a draw in [0, i). Vectors of size 0 or 1 are
    // left as they are.
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
  }
  template <class T, std::size_t N>
  void shuffle(std::array<T, N>& v) {
    for (std::size_t i = N; i > 1; --i) std::swap(v[i - 1], v[below(i)]);
  }

 private:
  std::mt19937_64 engine_;
};

// A complete grid drawn at random: the four regions of the diagonal, which share no unit,
// filled with random orders of the symbols and completed by the exact counter; then the
// symbols renamed, and rows and columns shuffled within their bands and the bands themselves,
// which keep it a solution.
std::string RandomSolution(Draws& draws) {
  // Each pass either returns a solution or, when the fill gives up, draws new diagonal regions.
  for (;;) {
    std::string grid(kCells, '0');
    for (int region : {0, 5, 10, 15}) {
      std::array<char, 16> symbols;
      for (int k = 0; k < 16; ++k) symbols[k] = SymbolAlphabet[k];
      draws.shuffle(symbols);
      for (int pos = 0; pos < 16; ++pos)
        grid[UnitCell(UnitKind::Region, region, pos)] = symbols[pos];
    }
    // With a limit of one solution and a kFillNodes budget, any count other than one, or a first
    // grid that is not full length, counts as a failed fill.
    const ExactResult filled = CountInFixedOrder(grid, 1, {}, kFillNodes);
    if (filled.count != 1 || filled.first.size() != kCells) continue;

    std::array<char, 16> rename;
    for (int k = 0; k < 16; ++k) rename[k] = SymbolAlphabet[k];
    // rename[k] is the new symbol for symbol index k+1, since IndexOfSymbol gives 1 to 16 for
    // symbols.
    draws.shuffle(rename);
    auto order = [&] {
      std::array<int, 4> bands{0, 1, 2, 3};
      draws.shuffle(bands);
      std::array<int, 16> lines{};
      for (int b = 0; b < 4; ++b) {
        std::array<int, 4> within{0, 1, 2, 3};
        draws.shuffle(within);
        for (int k = 0; k < 4; ++k) lines[4 * b + k] = 4 * bands[b] + within[k];
      }
      return lines;
    };
    const std::array<int, 16> rows = order();
    const std::array<int, 16> columns = order();
    std::string solution(kCells, '0');
    // Output cell (r, c) takes the filled cell at (rows[r], columns[c]), renamed.
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        solution[CellIndex(r, c)] =
            rename[IndexOfSymbol(filled.first[CellIndex(rows[r], columns[c])]) - 1];
    return solution;
  }
}

}  // namespace

// A fresh Draws for each call, so equal seeds give equal solutions.
std::string RandomSolutionGrid(std::uint64_t seed) {
  Draws draws(seed);
  return RandomSolution(draws);
}

// For levels 4 and above, a non-exact target allows every sound technique, and an exact one is
// MinLevelTarget(3). Non-exact levels 2 and 3 share the same allowed set.
ExactTarget LevelTarget(int level, bool exact) {
  ExactTarget t;
  switch (level) {
    case 1:
      t.allowed = Bit(kSimpleElimination);
      if (exact) t.maxReportedLevel = 1;
      break;
    case 2:
    case 3:
      t.allowed = kGroupOne;
      if (exact && level == 2) {
        t.lesser = Bit(kSimpleElimination);
        t.reported = Bit(kIsolatedCandidates);
        t.minReportedLevel = t.maxReportedLevel = 2;
      } else if (exact) {
        t.allowed = kGroupOne | kPairsGroup;
        t.lesser = kGroupOne;
        t.reported = kPairsGroup;
        t.minReportedLevel = 3;
        t.maxReportedLevel = 4;
      }
      break;
    default:
      t.allowed = kSound;
      if (exact) t = MinLevelTarget(3);
      break;
  }
  return t;
}

// Allows every sound technique with an index up to the given one. For example, index 3 gives bits
// 0 to 3 and lesser gives bits 0 to 2. reported makes accepts() check that the grade actually used
// the technique.
ExactTarget NeedsTarget(Technique technique) {
  ExactTarget t;
  t.allowed = 0;
  for (int k = 0; k <= technique; ++k) t.allowed |= 1u << k;
  t.allowed &= kSound;
  t.lesser = t.allowed & ~Bit(technique);
  t.reported = Bit(technique);
  return t;
}

// The lesser set is every sound technique that raises the level to less than `level`, so the grid
// must need one that raises it at least that far.
ExactTarget MinLevelTarget(int level) {
  ExactTarget t;
  t.allowed = kSound;
  t.lesser = 0;
  for (int k = 0; k < kTechniqueCount; ++k)
    if (LevelRaised(static_cast<Technique>(k)) < level && (kSound & (1u << k))) t.lesser |= 1u << k;
  t.minReportedLevel = level;
  return t;
}

const std::vector<TechniqueName>& TechniqueNames() {
  // Built once on first use. Simple elimination has no name here, so --needs cannot ask for it.
  static const std::vector<TechniqueName> names = {
      {"isolated", kIsolatedCandidates},
      {"pairs", kNakedPairs},
      {"aligned-pairs", kAlignedPairs},
      {"hidden-pairs", kHiddenPairs},
      {"triples", kNakedTriples},
      {"hidden-triples", kHiddenTriples},
      {"quadruplets", kNakedQuadruplets},
      {"hidden-quadruplets", kHiddenQuadruplets},
  };
  return names;
}

std::optional<Technique> TechniqueByName(std::string_view name) {
  for (const TechniqueName& n : TechniqueNames())
    if (name == n.name) return n.technique;
  return std::nullopt;
}

std::optional<Symmetry> SymmetryByName(std::string_view name) {
  if (name == "none") return Symmetry::None;
  if (name == "central") return Symmetry::Central;
  if (name == "mirror") return Symmetry::Mirror;
  return std::nullopt;
}

// Every cell lands in exactly one orbit: a cell whose twin comes earlier was already paired there.
// With 16 columns no cell is its own twin, so Central and Mirror give 128 pairs; for example,
// Central pairs cell 0 with 255. None gives 256 single cells.
std::vector<std::vector<int>> SymmetryOrbits(Symmetry symmetry) {
  std::vector<std::vector<int>> orbits;
  for (int i = 0; i < kCells; ++i) {
    const int r = i / 16, c = i % 16;
    int twin = i;
    if (symmetry == Symmetry::Central) twin = CellIndex(15 - r, 15 - c);
    if (symmetry == Symmetry::Mirror) twin = CellIndex(r, 15 - c);
    if (twin < i) continue;
    if (twin == i)
      orbits.push_back({i});
    else
      orbits.push_back({i, twin});
  }
  return orbits;
}

bool IsSymmetric(std::string_view grid, Symmetry symmetry) {
  if (grid.size() != kCells) return false;
  // Any character that is not a symbol counts as empty, so '0' and '.' read alike.
  auto given = [&](int i) { return IndexOfSymbol(grid[i]) != 0; };
  for (const std::vector<int>& orbit : SymmetryOrbits(symmetry))
    for (int i : orbit)
      if (given(i) != given(orbit.front())) return false;
  return true;
}

ExactGenerator::ExactGenerator() = default;

// A missing or non-symbol character becomes an empty cell with all 16 candidates before
// ResetCandidates recomputes them.
void ExactGenerator::load(std::string_view grid) {
  Grid& g = Work(program_);
  for (int i = 0; i < kCells; ++i) {
    const char symbol = i < static_cast<int>(grid.size()) && IndexOfSymbol(grid[i]) ? grid[i] : 0;
    if (symbol) {
      PlaceSymbol(g[i], symbol);
    } else {
      g[i].value = 0;
      g[i].candidateCount = 16;
    }
  }
  ResetCandidates(program_);
}

bool ExactGenerator::cascade(TechniqueSet allowed) {
  // The stop flag is cleared so that one left from an earlier run cannot cut this cascade short.
  program_.state.StopSearch = false;
  return RunTechniquesToEnd(SolvingOf(program_), CascadeLimit{.techniques = allowed});
}

bool ExactGenerator::finishes(std::string_view grid, TechniqueSet allowed) {
  load(grid);
  // Simple elimination is always added, so a lesser set of 0 still eliminates.
  return cascade(allowed | Bit(kSimpleElimination));
}

bool ExactGenerator::accepts(std::string_view grid, const ExactTarget& target) {
  // Asking for up to two solutions is enough to tell one from several. Running out of kCountNodes
  // also rejects the grid.
  const ExactResult count = CountSolutions(grid, 2, {}, kCountNodes);
  if (count.stopped || count.count != 1) return false;

  const Outcome outcome = Grade(grid);
  if (outcome.ending != Ending::Finished || outcome.guessed) return false;
  // With no reported demand, this holds at once. Otherwise it needs any one of the techniques to
  // appear in the grade.
  bool reported = target.reported == 0;
  for (int k = 0; k < kTechniqueCount; ++k)
    if ((target.reported & (1u << k)) && outcome.techniques[k]) reported = true;
  return reported && outcome.level >= target.minReportedLevel &&
         outcome.level <= target.maxReportedLevel;
}

// The run goes until it returns a grid. Only keepGoing can end it early, and without one make()
// waits for a grid.
std::optional<std::string> ExactGenerator::make(
    const ExactTarget& target, Symmetry symmetry, std::uint64_t seed,
    const std::function<bool(const ExactProgress&)>& keepGoing) {
  ExactProgress progress;
  StepRun<std::optional<std::string>> run = search(target, symmetry, seed, progress);
  while (run.resume())
    if (keepGoing && !keepGoing(progress)) return std::nullopt;
  return std::move(run.result());
}

// The target is taken by value so the coroutine frame keeps its own copy, but progress is a
// reference, so it must outlive the run.
StepRun<std::optional<std::string>> ExactGenerator::search(ExactTarget target, Symmetry symmetry,
                                                           std::uint64_t seed,
                                                           ExactProgress& progress) {
  Draws draws(seed);
  progress = ExactProgress{};
  std::vector<std::vector<int>> orbits = SymmetryOrbits(symmetry);
  lastAttempts_ = 0;

  for (;;) {
    ++progress.attempt;
    lastAttempts_ = progress.attempt;
    std::string grid = RandomSolution(draws);
    progress.givens = kCells;
    co_yield WaitHere{};
    // The orbits are reshuffled for each attempt, so each solution is thinned in a new order.
    draws.shuffle(orbits);
    // Without a lesser set, the grid needs nothing more. Otherwise this turns true at the first
    // kept removal after which the lesser set fails, and is not retested until the end.
    bool needed = target.lesser == 0;
    for (const std::vector<int>& orbit : orbits) {
      // Two slots, the largest orbit SymmetryOrbits makes.
      std::array<char, 2> kept{};
      for (std::size_t k = 0; k < orbit.size(); ++k) {
        kept[k] = grid[orbit[k]];
        grid[orbit[k]] = '0';
      }
      if (finishes(grid, target.allowed)) {
        progress.givens -= static_cast<int>(orbit.size());
        if (!needed && !finishes(grid, target.lesser)) needed = true;
      } else {
        // The removal left the grid beyond the allowed techniques, so the orbit's symbols go back.
        for (std::size_t k = 0; k < orbit.size(); ++k) grid[orbit[k]] = kept[k];
      }
      co_yield WaitHere{};
    }
    // The lesser techniques are judged again on the grid as it ends: a set without the
    // smaller sets (quadruplets without triples) can see what more givens hid from it, a
    // hidden quadruplet that a given turned into a hidden triple.
    if (needed && (target.lesser == 0 || !finishes(grid, target.lesser)) && accepts(grid, target))
      co_return grid;
  }
}

}  // namespace tavelo
