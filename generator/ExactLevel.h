#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"
#include "model/State.h"
#include "solver/StepRun.h"
#include "view/HeadlessScreen.h"

namespace tavelo {

// Grids that need their level: the automatic generator only makes sure the chosen level
// finishes a grid, not that anything less would not; here a grid is accepted only when the
// techniques it is meant to teach cannot be done without.

// Bits of TechniquesUsed indices.
using TechniqueSet = std::uint32_t;
inline constexpr TechniqueSet Bit(Technique t) { return 1u << t; }

// What a generated grid must be.
struct ExactTarget {
  // The techniques that must finish the grid. Never the uniqueness rule: it presumes the one
  // solution that the grid still has to prove.
  TechniqueSet allowed = Bit(kSimpleElimination);
  // The grid must not be finished by these alone (0: no such demand).
  TechniqueSet lesser = 0;
  // What "Info grille" must then report: at least one of these techniques (0: no demand) and a
  // level within the bounds.
  TechniqueSet reported = 0;
  int minReportedLevel = 1;
  int maxReportedLevel = 6;
};

// The level of NivFab (1 to 4). Not exact, the level only has to finish the grid, as the
// Fabrication tab's generator makes sure of. Exact: level I is simple elimination; level II
// needs isolated candidates; level III needs the pairs' group (pairs or aligned pairs) and
// nothing beyond it; level IV needs a technique of the pairs' group or beyond, and "Info
// grille" reports a level of 3 or more.
ExactTarget LevelTarget(int level, bool exact);
// A grid that teaches one technique: finished by the cascade up to it, not without it.
ExactTarget NeedsTarget(Technique t);
// "Info grille" reports at least this level (3 to 6): the grid cannot be finished without a
// technique that raises the level that far.
ExactTarget MinLevelTarget(int level);

// The names --needs takes, with the techniques they stand for.
struct TechniqueName {
  const char* name;
  Technique technique;
};
const std::vector<TechniqueName>& TechniqueNames();
std::optional<Technique> TechniqueByName(std::string_view name);

// Which cells go together when givens are taken away.
enum class Symmetry { None, Central, Mirror };
std::optional<Symmetry> SymmetryByName(std::string_view name);  // none, central, mirror
// The cells, grouped into the sets that are kept or removed together, in cell order.
std::vector<std::vector<int>> SymmetryOrbits(Symmetry symmetry);
// True when the givens (256 characters, '0' or '.' for an empty cell) stand symmetrically.
bool IsSymmetric(std::string_view grid, Symmetry symmetry);

// A complete random solution, the generator's starting point, drawn from the seed alone (the
// same on every machine).
std::string RandomSolutionGrid(std::uint64_t seed);

// How far a search has got, for a progress display.
struct ExactProgress {
  int attempt = 0;  // full solutions tried so far, from 1
  int givens = 0;   // givens left in the grid being thinned
};

// Makes grids for a target on an engine of its own (a program on a headless screen), so that
// several can run at once on separate threads and none touches the window's board.
//
// A search: a complete random solution, then its givens taken away (a symmetric set at a time)
// in random order, each removal kept only if the allowed techniques still finish the grid —
// which proves the solution unique at the same time. Removals almost always make the grid
// harder, so once the lesser techniques can no longer finish it they seldom can again: the
// thinning goes on to a grid from which no given can be taken, which then needs its level
// (judged once more at the end: a set such as quadruplets without triples can see what more
// givens hid from it), or the attempt starts again from another solution. A grid is accepted
// only if the exact counter finds one solution and "Info grille" reports what the target asks
// for.
class ExactGenerator {
 public:
  ExactGenerator();
  ExactGenerator(const ExactGenerator&) = delete;
  ExactGenerator& operator=(const ExactGenerator&) = delete;

  // One grid as 256 characters ('0' for an empty cell); nullopt when keepGoing said no.
  // keepGoing is asked often (about every removal), with how far the search has got.
  std::optional<std::string> make(const ExactTarget& target, Symmetry symmetry, std::uint64_t seed,
                                  const std::function<bool(const ExactProgress&)>& keepGoing = {});
  // The same search as a run that pauses where make() asks keepGoing, `progress` telling how
  // far it has got: a window takes it up again from its own event loop, or drops it.
  StepRun<std::optional<std::string>> search(ExactTarget target, Symmetry symmetry,
                                             std::uint64_t seed, ExactProgress& progress);

  // True when the techniques of the set finish the grid, without guessing (256 characters).
  bool finishes(std::string_view grid, TechniqueSet allowed);
  // True when the grid has one solution and "Info grille" finishes it reporting what the
  // target asks for.
  bool accepts(std::string_view grid, const ExactTarget& target);

  // Attempts (full solutions) the last make() needed.
  int lastAttempts() const { return lastAttempts_; }

 private:
  bool cascade(TechniqueSet allowed);
  void load(std::string_view grid);

  HeadlessScreen screen_;
  Program program_{screen_};
  int lastAttempts_ = 0;
};

}  // namespace tavelo
